#include "windows/Companion.h"

#include "controls/TicketDrawing.h"
#include "windows/DateDialog.h"
#include "windows/DigitSettingsDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace zarumina {

// "Pictures" with "*.bmp; *.dib" becomes "Pictures (*.bmp *.dib)". A run of separators counts as
// one, and empty parts are skipped. Without a description the patterns themselves are shown, so
// that the entry has a text.
QString nameFilterOf(const FileKind& kind) {
    static const QRegularExpression kSeparators(QStringLiteral("[;\\s]+"));
    const QStringList patterns = kind.pattern.split(kSeparators, Qt::SkipEmptyParts);
    const QString shown = kind.description.isEmpty() ? patterns.join(u' ') : kind.description;
    return shown + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

namespace {

// A dialog of Qt's own widgets: the same on every desktop, and a test can answer it.
QFileDialog::Options ownDialog() { return QFileDialog::DontUseNativeDialog; }

QString firstSelected(const QFileDialog& dialog) {
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

int32_t Companion::Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                               int16_t& fillZero) {
    return runDigitSettingsDialog(owner, keta, zeroMode, shift, fillZero);
}

void Companion::Call_dlg110(QWidget* owner, int32_t, const QString& text) {
    QMessageBox box(owner);
    box.setText(text);
    box.exec();
}

int32_t Companion::Call_dlg111(QWidget* owner, DialogDate& date) {
    // A zeroed record makes an invalid QDate, which the dialog replaces by today.
    DateDialog dialog(owner, QDate(date.Year, date.Month, date.Day));
    if (dialog.exec() != QDialog::Accepted) return 0;
    const QDate chosen = dialog.selectedDate();
    // Clearing the whole record sets the time fields to 0, so nothing of the incoming record is
    // mixed with the chosen day.
    date = DialogDate{};
    date.Year = static_cast<int16_t>(chosen.year());
    date.Month = static_cast<int16_t>(chosen.month());
    // Qt counts Monday 1 to Sunday 7; the remainder turns 7 into 0 and leaves the other days as
    // they are.
    date.DayOfWeek = static_cast<int16_t>(chosen.dayOfWeek() % 7);  // Sunday 0
    date.Day = static_cast<int16_t>(chosen.day());
    return 1;
}

QString Companion::ZrwFileDlg(QWidget* owner, const std::vector<FileKind>& kinds,
                              const QString& startFolder, const QString& title) {
    QFileDialog dialog(owner, title, startFolder);
    // The filter list shows each kind's description alone, as the caller wrote it.
    dialog.setOptions(ownDialog() | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const FileKind& kind : kinds) filters << nameFilterOf(kind);
    // With no kinds given, the dialog keeps its own default filter.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    // Sound and picture files come with names in any case ("CHIME.WAV", "Panel.Bmp").
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted) return {};
    return firstSelected(dialog);
}

QString Companion::ZrwFolderDlg(QWidget* owner, const QString& prompt, const QString& startFolder) {
    QFileDialog dialog(owner, prompt, startFolder);
    dialog.setOptions(ownDialog() | QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted) return {};
    return firstSelected(dialog);
}

int32_t Companion::ZrwChooseColor(QWidget* owner, Bgr& colour, CustomColorTable& custom) {
    // Qt keeps the custom colours of its dialog for the whole process. The table is the
    // only store of them: it is written into Qt's places before each dialog and read
    // back after it, so nothing of one run's colours lingers anywhere else. A place the
    // user left alone keeps its table value bit for bit.
    const int places = std::min<int>(QColorDialog::customCount(), 16);
    // Remembers what was put into each place, so that the read-back can tell the user's changes
    // from untouched places.
    std::array<QRgb, 16> given{};
    for (int i = 0; i < places; ++i) {
        const QColor c = toQColor(static_cast<Bgr>(custom[static_cast<size_t>(i)]));
        given[static_cast<size_t>(i)] = c.rgb();
        QColorDialog::setCustomColor(i, c);
    }

    QColorDialog dialog(toQColor(colour), owner);
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    const bool taken = dialog.exec() == QDialog::Accepted;

    for (int i = 0; i < places; ++i) {
        const QColor now = QColorDialog::customColor(i);
        // Both sides have been through the same conversion to QRgb, so a difference means that the
        // place was changed in the dialog.
        if (now.rgb() != given[static_cast<size_t>(i)])
            custom[static_cast<size_t>(i)] = static_cast<int32_t>(toBgr(now));
    }
    // This test must stay below the read-back: a cancelled dialog still hands back its custom
    // colours and leaves only colour alone.
    if (!taken) return 0;
    colour = toBgr(dialog.selectedColor());
    return 1;
}

const TicketPluginRead& Companion::plugin(const QString& path) { return plugins_.load(path); }

int32_t Companion::Zrv_GetPlgInfo(const QString& pluginFile, PluginInfo& info) {
    const TicketPluginRead& r = plugin(pluginFile);
    if (!r.ok()) return 0;
    // Reached only after ok(), so the plugin pointer may be followed; on failure info is not
    // written.
    info = r.plugin->info;
    return 1;
}

void Companion::Zrv_SetPlgComment(const QString& pluginFile, QString& comment) {
    const TicketPluginRead& r = plugin(pluginFile);
    comment = r.ok() ? r.plugin->comment : QString();
}

void Companion::Zrv_SetCorpAddList(const QString& pluginFile, QComboBox* list) {
    if (!list) return;
    const TicketPluginRead& r = plugin(pluginFile);
    if (!r.ok()) return;
    // The index is saved before the items are added. For an empty list it is -1, and setting that
    // again clears the selection.
    const int selected = list->currentIndex();
    list->addItems(r.plugin->companies);
    list->setCurrentIndex(selected);  // adding to an empty list would select the first
}

void Companion::Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target, QString& stopName,
                                 QString& dateText, const QString& timeText, int32_t routeNumber,
                                 int16_t ticketNumber, int16_t row, int16_t companyIndex) {
    if (!target) return;
    const TicketPluginRead& r = plugin(pluginFile);
    if (!r.ok()) return;
    TicketValues v;
    v.stopName = stopName;
    v.date = dateText;
    v.time = timeText;
    v.route = routeNumber;
    v.ticket = ticketNumber;
    v.row = row;
    v.company = companyIndex;
    // The painter is a local, so painting on target has ended by the time the method returns.
    QPainter p(target);
    drawTicket(p, *r.plugin, v);
}

}  // namespace zarumina
