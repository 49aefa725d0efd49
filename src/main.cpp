// zarumina: the fare display of a route bus, its console and its options.
#include "Zarumina.h"
#include "companion/Companion.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    zarumina::installFontSubstitutions();

    zarumina::QtMessageBox messages;
    zarumina::RealSleeper sleeper;
    zarumina::SystemClock clock;
    zarumina::NullSoundPlayer sound;
    zarumina::NullBroadcast broadcast;
    zarumina::Companion companion;
    zarumina::Services services{&messages, &sleeper, &clock, &sound, &broadcast, &companion};

    zarumina::Zarumina run(services, QCoreApplication::applicationFilePath());
    run.start();
    return QApplication::exec();
}
