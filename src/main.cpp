// zarumina: the fare display of a route bus, its console and its options.
#include "Zarumina.h"
#include "companion/Companion.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/AudioMixer.h"
#include "sound/SpeechEngine.h"
#include "sound/mdlK_Tape.h"
#include "sound/mdlSndAPI.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    zarumina::installFontSubstitutions();

    zarumina::QtMessageBox messages;
    zarumina::RealSleeper sleeper;
    zarumina::SystemClock clock;
    zarumina::AudioMixer mixer;  // first, so that it is released last
    zarumina::mdlSndAPI sound(mixer, sleeper);
    zarumina::SpeechEngine speech(mixer);
    zarumina::mdlK_Tape broadcast(speech);
    zarumina::Companion companion;
    zarumina::Services services{&messages, &sleeper, &clock, &sound, &broadcast, &companion};

    zarumina::Zarumina run(services, QCoreApplication::applicationFilePath());
    broadcast.attach(run);
    run.start();
    return QApplication::exec();
}
