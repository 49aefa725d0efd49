/*
 * Carries out the console actions that reach across windows: opening the options, showing the
 * version text and closing the program. The first two disable the panel before their call and
 * enable it again after. Closing asks first, and a refusal returns before anything has been
 * cleared, closed or saved.
 */
#include "operations/ConsoleCommands.h"

#include <QDialog>
#include "controls/ChimeiCtl_DX.h"
#include "data/AppInfo.h"
#include "data/RunState.h"
#include "operations/StopDisplay.h"
#include "operations/mdlIniIoEx.h"
#include "operations/mdlK_Tape.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/SoundPlayer.h"
#include "windows/Companion.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QCloseEvent>

namespace zarumina {

void ConsoleCommands::Command4_Click() {
    panel_.setEnabled(false);
    console_.setEnabled(false);
    optionsWindow_.exec();
    panel_.setEnabled(true);
    console_.setEnabled(true);
    // Accepted options set new line colours, which erase the stop name. The result of exec() is
    // not looked at, so the redraw also follows a cancelled window.
    redrawStopName(panel_, state_);
}

void ConsoleCommands::Command8_Click() {
    const QString crlf = QStringLiteral("\r\n");
    // The year in the text is the clock's current one, so it changes with the date.
    const QString text =
        QStringLiteral("機種：") + modelName_ + crlf + QStringLiteral("バージョン：") +
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision) +
        QStringLiteral("  ServiceRelease 1") + crlf + crlf +
        QStringLiteral("運賃表示器シミュレーター") + crlf +
        QStringLiteral("Copyright (C) ザルミナ開発チーム ") +
        QString::number(clock_.now().date().year()) + crlf;
    panel_.setEnabled(false);
    companion_.Call_dlg110(&console_, 1, text);
    panel_.setEnabled(true);
}

bool ConsoleCommands::Form_QueryUnload(QCloseEvent* event) {
    if (messages_.show(&console_, QStringLiteral("ザルミナを終了しますか？"),
                       QStringLiteral("ザルミナの終了確認"), MsgButtons::YesNo,
                       MsgIcon::Question) != MsgResult::Yes) {
        event->ignore();
        return false;
    }
    QString empty;
    panel_.stopNameLine().SetChimei(empty);
    panel_.DeleteRgn();
    // The key masks belong to their widgets; nothing to release here.
    sound_.CloseAllSounds();
    tape_.ReleaseSpeechEngine();
    settings_.SaveSettings();
    event->accept();
    return true;
}

}  // namespace zarumina
