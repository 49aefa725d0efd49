#include "operations/RouteSetting.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/AppInfo.h"
#include "data/FareFile.h"
#include "data/Options.h"
#include "data/RouteRules.h"
#include "data/RunState.h"
#include "operations/StopDisplay.h"
#include "operations/mdlK_Tape.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/SoundPlayer.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QFile>
#include <QScopeGuard>

#include <cerrno>

namespace zarumina {
RouteSetting::RouteSetting(RunState& state, Form1& panel, frmCtl& console, const Options& options,
                           IMessageBox& messages, ISleeper& sleeper, IClock& clock,
                           ISoundPlayer& sound, mdlK_Tape& tape, StopDisplay& stopDisplay)
    : state_(state),
      panel_(panel),
      console_(console),
      options_(options),
      messages_(messages),
      sleeper_(sleeper),
      clock_(clock),
      sound_(sound),
      tape_(tape),
      stopDisplay_(stopDisplay) {}

void RouteSetting::message(const QString& text) {
    messages_.show(&console_, text, kApplicationTitle, MsgButtons::Ok, MsgIcon::None);
}

void RouteSetting::Command1_Click(int index) {
    ++running_;
    const auto finished = qScopeGuard([this] { --running_; });
    const QString fareFolder = folderWithSeparator(options_.fareFolder());
    const QString broadcastFolder = folderWithSeparator(options_.broadcastFolder());
    sound_.PlaySoundFile(options_.soundFile(0), QStringLiteral("S1"), false, 0);

    const QString route = console_.enteredRoute(index);
    const int16_t startSection = startSectionFromText(console_.enteredSection(index));
    const QString baseName = routeFileBaseName(route);

    tape_.LoadBroadcastData(broadcastFolder, baseName);
    load(fareFolder + baseName + QStringLiteral(".zfd"), route, startSection);
}

void RouteSetting::load(const QString& path, const QString& route, int16_t startSection) {
    RunState& st = state_;
    // Only a regular file is opened: a FIFO or a device named like a route never blocks
    // the program or feeds it without end.
    QFile file;
    const OpenResult opened = openRegularFile(file, path);
    switch (opened.failure) {
        case OpenFailure::None:
            break;
        case OpenFailure::Missing:
            message(QStringLiteral("指定した系統のデータがありません..."));
            return;
        case OpenFailure::Folder:
            message(QStringLiteral("パス名が無効です。（%1 はフォルダーです）").arg(path));
            return;
        default:
            message(opened.errnum == EACCES || opened.errnum == EPERM
                        ? QStringLiteral("書き込みできません。アクセスが拒否されました（%1）。")
                              .arg(path)
                        : QStringLiteral("ファイルを開けません（%1）：%2")
                              .arg(path, opened.description));
            return;
    }

    FareFileReader reader(file);
    // A file too short to hold its count reads as a count of 0, as bytes past the end of
    // a file read as zeros.
    const Read<int16_t> count = reader.readCount();
    if (!count.ok() && count.failure.number != kInputPastEndOfFile) {
        file.close();
        message(count.failure.description);
        return;
    }
    const int n = count.value.value_or(0);
    if (n == 0) {
        file.close();
        message(QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
        return;
    }
    if (n - 1 < startSection) {
        file.close();
        message(
            QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                           "  解決法：正しい区間を入力して下さい."));
        return;
    }
    // Stored into a fresh table first: a failure (a record cut off, a 302nd record)
    // leaves the loaded route as it was. Loading stops at the first record that cannot be
    // stored, so a damaged count costs no more than the table holds.
    auto table = std::make_unique<FareTable>();
    const auto stored = loadFareRecords(reader, n, *table);
    file.close();
    if (stored) {
        message(stored->description);
        return;
    }
    st.Table = std::move(*table);
    st.FareRecordCount = static_cast<int16_t>(n);
    st.RouteNumber = route;
    st.StartSection = startSection;
    st.CurrentStop = static_cast<int16_t>(startSection - 1);

    ChimeiCtl_DX& line = panel_.stopNameLine();
    console_.setSavedTsugiwaMode(line.TsugiwaMode());
    line.setTsugiwaMode(0);
    QString selecting = QStringLiteral("系統選別中");
    line.SetChimei(selecting);
    line.setTsugiwaMode(console_.SavedTsugiwaMode());

    for (int k = 1; k <= panel_.cellCount(); ++k) panel_.fareCell(k).ResetDegit(true);
    sleeper_.yieldEvents();
    sleeper_.sleepMs(3000);
    for (int k = 1; k <= panel_.cellCount(); ++k) panel_.fareCell(k).setValue(0);

    console_.setSteppingEnabled(true);
    console_.setRouteSetDate(options_.printDateMode() != 2 ? dateMmDdYyyy(clock_.now().date())
                                                           : options_.fixedPrintDate());
    line.setTsugiwaMode(console_.SavedTsugiwaMode());
    stopDisplay_.DispData(static_cast<int16_t>(st.CurrentStop + 1));
}

}  // namespace zarumina
