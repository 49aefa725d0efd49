/*
 * Takes the route and section chosen on the console, loads that route's fares and puts the panel
 * at the starting stop. Command1_Click() builds the file names and hands over to load(), which
 * checks the file step by step, then replaces the shared run state, and last resets the panel.
 * Until that replacement each failure shows a message and returns, so the fares and stop in use
 * stay as they were.
 */
#include "core/RouteSetting.h"

#include "Zarumina.h"
#include "console/frmCtl.h"
#include "core/FareFile.h"
#include "core/RouteRules.h"
#include "options/frmOption.h"
#include "panel/ChimeiCtl_DX.h"
#include "panel/Form1.h"
#include "panel/K_Degit.h"
#include "platform/MessageBox.h"
#include "platform/Timing.h"
#include "sound/Broadcast.h"
#include "sound/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarumina {
namespace {

// Folders end in a separator unless empty, so that "folder + name" is a path; an empty
// folder leaves a bare file name, relative to the working folder.
QString withSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder.append(u'/');
    return folder;
}

QString selectedText(const QListWidget* list) {
    // An item can be current without being selected, so both are tested; a list with no selection
    // adds nothing to the text.
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void message(Zarumina& run, const QString& text) {
    run.messages().show(&run.console(), text, Zarumina::applicationTitle(), MsgButtons::Ok,
                        MsgIcon::None);
}

}  // namespace

void RouteSetting::Command1_Click(int index) {
    frmCtl& ctl = run_.console();
    frmOption& opt = run_.options();

    const QString fareFolder = withSeparator(opt.Text2[0]->text());
    const QString broadcastFolder = withSeparator(opt.Text2[1]->text());
    run_.sound().PlaySoundFile(opt.txtSelectSound[0]->text(), QStringLiteral("S1"), false, 0);

    QString route, section;
    // Index 0 joins the selected texts of the lists in order, so selections "1" and "2" give "12";
    // any other index takes the keypad labels.
    if (index != 0) {
        route = ctl.Label2[0]->text();
        section = ctl.Label2[2]->text();
    } else {
        for (const QListWidget* l : ctl.List2) route += selectedText(l);
        for (const QListWidget* l : ctl.List3) section += selectedText(l);
    }
    const int16_t startSection = startSectionFromText(section);
    const QString baseName = routeFileBaseName(route);

    // Runs before the fare file is looked at, so it happens even when load() then stops with a
    // message.
    run_.broadcast().LoadBroadcastData(broadcastFolder, baseName);
    load(fareFolder + baseName + QStringLiteral(".zfd"), route, startSection);
}

void RouteSetting::load(const QString& path, const QString& route, int16_t startSection) {
    RunState& st = run_.state();
    Form1& panel = run_.panel();
    frmCtl& ctl = run_.console();
    frmOption& opt = run_.options();

    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists()) {
        message(run_, QStringLiteral("指定した系統のデータがありません..."));
        return;
    }
    // Tested before opening, so that a folder gets its own message instead of a general open
    // error.
    if (info.isDir()) {
        message(run_, QStringLiteral("パス名が無効です。（%1 はフォルダーです）").arg(path));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        message(run_, file.error() == QFileDevice::PermissionsError
                          ? QStringLiteral("書き込みできません。アクセスが拒否されました（%1）。").arg(path)
                          : QStringLiteral("ファイルを開けません（%1）：%2").arg(path, file.errorString()));
        return;
    }

    FareFileReader reader(file);
    Failure failure;
    // A file too short to hold its count reads as a count of 0, as bytes past the end of
    // a file read as zeros.
    const std::optional<int16_t> count = reader.readCount(&failure);
    // An end-of-file failure passes through here and is reported below as a route without data;
    // other failures show their own text.
    if (!count && failure.number != kInputPastEndOfFile) {
        file.close();
        message(run_, failure.description);
        return;
    }
    const int n = count.value_or(0);
    if (n == 0) {
        file.close();
        message(run_, QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります..."));
        return;
    }
    // The highest section accepted is one less than the count: with 20 records, 19 passes and 20
    // is refused.
    if (n - 1 < startSection) {
        file.close();
        message(run_, QStringLiteral("指定した区間はデータの数よりも多いです...\r\n"
                                     "  解決法：正しい区間を入力して下さい."));
        return;
    }
    const auto records = reader.readRecords(n, &failure);
    // Closed before the result is checked, so the file is not held open during a message or the
    // wait below.
    file.close();
    if (!records) {
        message(run_, failure.description);
        return;
    }
    // Stored into a fresh table first: a failure (such as a 302nd record) leaves the
    // loaded route as it was.
    auto table = std::make_unique<FareTable>();
    if (auto f = storeFareRecords(*table, *records)) {
        message(run_, f->description);
        return;
    }
    // The run state changes from here on, after the last check that can fail.
    st.Table = std::move(*table);
    st.FareRecordCount = static_cast<int16_t>(n);
    st.RouteNumber = route;
    st.StartSection = startSection;
    // One before the starting section, because the display call at the end adds 1 again: section 3
    // stores 2 here and shows 3.
    st.CurrentStop = static_cast<int16_t>(startSection - 1);

    ChimeiCtl_DX* line = panel.ChimeiCtl;
    // The mode is set to 0 only while the selecting text is put up. The value saved in the console
    // restores it right after, and once more before the first stop is shown.
    ctl.SavedTsugiwaMode = line->TsugiwaMode();
    line->setTsugiwaMode(0);
    QString selecting = QStringLiteral("系統選別中");
    line->SetChimei(selecting);
    line->setTsugiwaMode(ctl.SavedTsugiwaMode);

    // Starts at 1, so Degit[0] is neither reset here nor set to 0 after the wait.
    for (size_t k = 1; k <= 18; ++k) panel.Degit[k]->ResetDegit(true);
    // Pending events get their turn before the three-second wait; the run state already holds the
    // new route by then.
    run_.sleeper().yieldEvents();
    run_.sleeper().sleepMs(3000);
    for (size_t k = 1; k <= 18; ++k) panel.Degit[k]->setValue(0);

    // Reached only after a successful load, so a failed one leaves these controls as they were.
    ctl.Command2[0]->setEnabled(true);
    ctl.Command2[1]->setEnabled(true);
    ctl.Check1->setEnabled(true);
    // Either of the first two options takes today's date from the run's clock; otherwise the text
    // of Label10 is used as it stands.
    ctl.RouteSetDate = (opt.Option4[0]->isChecked() || opt.Option4[1]->isChecked())
                           ? dateMmDdYyyy(run_.clock().now().date())
                           : opt.Label10->text();
    line->setTsugiwaMode(ctl.SavedTsugiwaMode);
    ctl.DispData(static_cast<int16_t>(st.CurrentStop + 1));
}

}  // namespace zarumina
