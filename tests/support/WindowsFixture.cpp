/*
 * Builds the windows over the fakes and the options, which are declared before them and so exist
 * first, then loads the console before showing it.
 */
#include "support/WindowsFixture.h"

#include <QGuiApplication>
#include <QScreen>

namespace zarumina::test {

WindowsFixture::WindowsFixture()
    : panel_(sleeper, clock, companion),
      optionsWindow_(options_, clock, companion, sound, folders, customColors),
      console_(options_, sound) {
    panel_.move(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    console_.Form_Load();
    console_.show();
    panel_.show();
}

}  // namespace zarumina::test
