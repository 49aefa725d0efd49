// anchor_click_sound: the least a click to a sound can cost through the program's own mixer,
// the anchor of bench/measure-speech.sh. A window "click anchor" with a button "送り" at
// 10, 10 (100 x 60 pixels) that plays a ready wave (a 440 Hz tone of 300 ms, loud from its
// first milliseconds, loaded before any click) on the speech channel, and a button "■" at
// 120, 10 that stops it. The device is opened at start.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include "data/SoundFiles.h"
#include "sound/AudioMixer.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    zarumina::AudioMixer mixer;
    if (!mixer.open()) return 1;
    mixer.setSound(
        zarumina::AudioMixer::kSpeechChannel,
        mixer.loadWave(zarumina::encodeWave(zarumina::sineTone(440, 300, 44100), 44100)));
    QWidget window;
    window.setWindowTitle(QStringLiteral("click anchor"));
    window.resize(240, 80);
    QPushButton play(QStringLiteral("送り"), &window);
    play.setGeometry(10, 10, 100, 60);
    QPushButton stop(QStringLiteral("■"), &window);
    stop.setGeometry(120, 10, 100, 60);
    QObject::connect(&play, &QPushButton::clicked,
                     [&mixer] { mixer.play(zarumina::AudioMixer::kSpeechChannel); });
    QObject::connect(&stop, &QPushButton::clicked,
                     [&mixer] { mixer.stop(zarumina::AudioMixer::kSpeechChannel); });
    window.show();
    return QApplication::exec();
}
