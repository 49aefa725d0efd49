#include "operations/PanelView.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/Options.h"
#include "data/PreferencesFile.h"
#include "data/RunState.h"
#include "operations/ApplyOptions.h"
#include "operations/StopDisplay.h"
#include "platform/MessageBox.h"
#include "platform/SaveFileDialog.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace zarumina {
namespace {

const QString kZoomKey = QStringLiteral("panel/zoom");
const QString kCellsKey = QStringLiteral("panel/cells");
const QString kPageKey = QStringLiteral("panel/pageMilliseconds");

}  // namespace

QString PanelView::preferencesPath(const QString& settingsPath) {
    if (settingsPath.isEmpty()) return {};
    // completeBaseName drops just the last suffix, so "bus.v2.in4" gives "bus.v2-panel.ini" in the
    // same folder.
    const QFileInfo settings(settingsPath);
    return settings.dir().filePath(settings.completeBaseName() + QStringLiteral("-panel.ini"));
}

void PanelView::restore() {
    const PreferencesFile::Values prefs = PreferencesFile::read(preferencesPath_);
    auto number = [&](const QString& key, bool* ok) {
        const auto kept = prefs.find(key);
        *ok = false;
        return kept == prefs.end() ? 0 : kept->second.toInt(ok);
    };
    bool ok = false;
    // The size first: the zoom must fit the panel at its size.
    const int n = number(kCellsKey, &ok);
    if (ok && Form1::isPanelSize(n)) panel_.setCellCount(n);
    const int ms = number(kPageKey, &ok);
    if (ok && isPageInterval(ms)) panel_.setPageInterval(ms);
    const int k = number(kZoomKey, &ok);
    // A zoom kept on a larger screen comes back as large as this one takes.
    if (ok && k >= 1 && k <= Form1::kMaxUserZoom) panel_.setZoom(std::min(k, panel_.largestZoom()));
}

void PanelView::keep(const QString& key, int value) {
    if (preferencesPath_.isEmpty() || access_ == SettingsAccess::ReadOnly) return;
    PreferencesFile::write(preferencesPath_, {{key, QString::number(value)}});
}

void PanelView::setZoom(int k) {
    // A zoom past the screen is refused; a smaller one than now always goes (the screen
    // may have shrunk under a panel that fitted).
    if (panel_.isPanelFullScreen() || k < 1 || (k > panel_.largestZoom() && k >= panel_.zoom()))
        return;
    panel_.setZoom(k);
    keep(kZoomKey, k);
}

void PanelView::setCellCount(int n) {
    if (!Form1::isPanelSize(n)) return;
    panel_.setCellCount(n);
    // A larger panel that no longer fits the screen at its zoom comes down to the largest
    // zoom that fits (kept as the zoom the user has now).
    if (!panel_.isPanelFullScreen() && panel_.zoom() > panel_.largestZoom())
        setZoom(panel_.largestZoom());
    keep(kCellsKey, n);
}

bool PanelView::isPageInterval(int ms) {
    const auto& choices = Form1::pageIntervals();
    return ms == 0 || std::find(choices.begin(), choices.end(), ms) != choices.end();
}

void PanelView::setPageInterval(int ms) {
    if (!isPageInterval(ms)) return;
    panel_.setPageInterval(ms);
    keep(kPageKey, ms);
}

void PanelView::chooseCellCount(int n) {
    const int before = panel_.cellCount();
    setCellCount(n);
    if (console_.displayClearOn()) {
        for (int k = before + 1; k <= panel_.cellCount(); ++k) panel_.fareCell(k).ResetDegit(false);
    } else if (state_.FareRecordCount > 0) {
        stopDisplay_.DispData(static_cast<int16_t>(state_.CurrentStop + 1));
    }
}

void PanelView::choosePageInterval(int ms) {
    setPageInterval(ms);
    if (!console_.displayClearOn() && state_.FareRecordCount > 0)
        stopDisplay_.DispData(static_cast<int16_t>(state_.CurrentStop + 1));
}

void PanelView::showFullScreen(QScreen* screen) { panel_.showFullScreenOn(screen); }

void PanelView::leaveFullScreen() { panel_.leaveFullScreen(); }

void PanelView::applyLedPreset(int preset) {
    const auto& presets = Form1::ledPresets();
    if (preset < 0 || preset >= static_cast<int>(presets.size())) return;
    const Bgr colour = presets[static_cast<size_t>(preset)].colour;
    options_.setDigitColour(2, colour);     // "発光時の文字色："
    options_.setStopNameColour(1, colour);  // the stop name's "文字色："
    options_.setStopNameColour(2, colour);  // "「次は」の文字色："
    apply_.SetProp();
    // The new colours erase the line: the name comes back as the console's "設定..." brings
    // it back after "OK".
    redrawStopName(panel_, state_);
}

void PanelView::setStopNameScroll(int speed, int startWaitMs) {
    ChimeiCtl_DX& line = panel_.stopNameLine();
    line.setSpeed(static_cast<int16_t>(speed));
    line.setScrollStartWait(startWaitMs);
}

void PanelView::copyPicture() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(panel_.snapshot());
}

bool PanelView::savePicture() {
    if (!saveFiles_) return false;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString suggested =
        QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("panel.png"));
    QString path = saveFiles_->saveFileName(&panel_, QStringLiteral("画像を保存"), suggested,
                                            QStringLiteral("PNG画像 (*.png)"));
    if (path.isEmpty()) return false;
    // "stop" becomes "stop.png", while a name that has a suffix, such as "stop.jpg", is kept and
    // still receives PNG data.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    return savePictureTo(path);
}

bool PanelView::savePictureTo(const QString& path) {
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && panel_.snapshot().save(&file, "PNG") && file.commit();
    if (!written) {
        // Read before cancelWriting, which can put its own error text in its place.
        const QString reason = file.errorString();
        file.cancelWriting();
        messages_.show(&panel_,
                       QStringLiteral("画像を保存できませんでした。\r\n\r\n%1\r\n%2")
                           .arg(QDir::toNativeSeparators(path), reason),
                       QStringLiteral("画像を保存"), MsgButtons::Ok, MsgIcon::Critical);
    }
    return written;
}

}  // namespace zarumina
