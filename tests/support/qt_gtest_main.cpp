// Test main: a QApplication on the offscreen platform with the system's font substitutions,
// SDL's dummy audio driver, and a configuration folder of the tests' own, so that what Qt's dialogs
// remember (recent folders, custom colours) never lands in the user's.
#include "platform/Fonts.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    // Headless unless told otherwise: no window on the desktop, no sound from the speakers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    qputenv("XDG_CONFIG_HOME", ZARUMINA_TEST_CONFIG_DIR);
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    zarumina::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
