#include "operations/StartUp.h"

#include "data/AppInfo.h"
#include "data/Options.h"
#include "operations/mdlIniIoEx.h"
#include "operations/mdlK_Tape.h"
#include "operations/mdlModel_000.h"
#include "platform/Timing.h"
#include "platform/WindowOps.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QGuiApplication>
#include <QScreen>

namespace zarumina {

void StartUp::Form_Load() {
    // Panel at the top-left corner, console at the bottom-right corner of the screen's
    // area that the desktop's panels and docks leave free, so neither starts under them.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Asked now, read when the console shows: the window manager answers meanwhile.
    const FrameMarginsRequest consoleFrame(console_);
    // Meanwhile the panel's own window is made, unmapped, in its corner: made before it is
    // placed, it would be left for the window manager to place.
    panel_.move(screen.topLeft());
    panel_.winId();
    mdlModel_000::ClearFareCells(panel_);
    // The options load (their lists get their entries) before the defaults are written.
    options_.Form_Load(clock_.now().date());
    mdlModel_000::SetDefaultOptions(panel_, options_, apply_);

    frmCtl_Load();
    const std::optional<QMargins> frame = consoleFrame.answer();
    if (frame) {
        // The window manager has told the frame it will add: the console shows in its
        // corner at once, and nothing waits for the frame to appear.
        const QSize outer = console_.size().grownBy(*frame);
        console_.setGeometry(QRect(QPoint(screen.right() + 1 - outer.width() + frame->left(),
                                          screen.bottom() + 1 - outer.height() + frame->top()),
                                   console_.size()));
    }
    console_.show();
    console_.raise();
    if (!frame) waitForFrame(console_);
    if (!frame)
        console_.move(screen.right() + 1 - console_.frameGeometry().width(),
                      screen.bottom() + 1 - console_.frameGeometry().height());

    panel_.shapeOutline();
    settings_.LoadSettings();
    panel_.show();
    panel_.update();
}

void StartUp::frmCtl_Load() {
    panel_.setWindowTitle(kApplicationTitle + QStringLiteral(" - 型番:") + modelName_);
    console_.Form_Load();
    tape_.StartSpeechEngine();
}

}  // namespace zarumina
