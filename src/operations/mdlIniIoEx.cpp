#include "operations/mdlIniIoEx.h"

#include "controls/ChimeiCtl_DX.h"
#include "controls/K_Degit.h"
#include "data/AppInfo.h"
#include "data/Options.h"
#include "data/RunState.h"
#include "data/SettingsFile.h"
#include "operations/ApplyOptions.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/OutputFile.h"
#include "windows/Form1.h"
#include "windows/frmCtl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace zarumina {
namespace {

constexpr int kPathNotFound = 76;
constexpr int kDiskFull = 61;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

Failure notRegular(const QString& path) {
    return {kPathFileAccessError,
            QStringLiteral("%1 は通常のファイルではありません。").arg(shown(path))};
}

// Opens path for reading through the platform's safe open (only a regular file, and never
// waiting on a FIFO) and words what it refuses as this file's messages. nullopt with
// found = false: no file.
std::optional<Failure> openSettings(QFile& file, const QString& path, bool& found) {
    found = true;
    const OpenResult opened = openRegularFile(file, path);
    switch (opened.failure) {
        case OpenFailure::None:
            return std::nullopt;
        case OpenFailure::Missing:
            found = false;
            return std::nullopt;
        case OpenFailure::Folder:
        case OpenFailure::NotRegular:
            return notRegular(path);
        case OpenFailure::Other:
            break;
    }
    const int e = opened.errnum;
    return Failure{e == EACCES ? kPermissionDenied : kPathFileAccessError,
                   QStringLiteral("%1 を開けません（%2）。")
                       .arg(shown(path), QString::fromLocal8Bit(std::strerror(e)))};
}

Failure writeFailure(const OutputFile& file, const QString& path) {
    const QString why =
        file.errnum() != 0 ? QString::fromLocal8Bit(std::strerror(file.errnum())) : file.failure();
    const QString text = QStringLiteral("%1 に書き込めません（%2）。").arg(shown(path), why);
    switch (file.errnum()) {
        case EACCES:
        case EPERM:
        case EROFS:
            return {kPermissionDenied, text};
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return {kDiskFull, text};
        case ENOENT:
        case ENOTDIR:
            return {kPathNotFound, text};
        default:
            return {kPathFileAccessError, text};
    }
}

// A save killed between writing its temporary file and renaming it leaves the complete
// temporary file; the next save removes it (after a while, so that never one of another
// program saving the same file at this moment).
constexpr qint64 kStaleTemporarySeconds = 60;

}  // namespace

QString mdlIniIoEx::defaultLocation(const QString& programPath) {
    const QFileInfo program(programPath);
    const QString name = program.completeBaseName() + QStringLiteral(".in4");
    const QString beside = program.absoluteDir().filePath(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a home to put a configuration folder in, the file goes beside the program.
    if (QFileInfo::exists(beside) || config.isEmpty()) return beside;
    return config + QStringLiteral("/zarumina/") + name;
}

void mdlIniIoEx::report(const Failure& f) {
    messages_.show(&console_,
                   QStringLiteral("エラー Code:%1\r\n内容:%2").arg(f.number).arg(f.description),
                   kApplicationTitle, MsgButtons::Ok, MsgIcon::None);
}

bool mdlIniIoEx::keepAside(const QString& bad) {
    // An earlier ".bad" file (or a link by that name) makes way; anything else there is
    // left alone, and the file is then not kept.
    struct stat st {};
    const QByteArray native = QFile::encodeName(bad);
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    // Moved, not copied: kept whole and at once whatever its size, and the save at the end
    // of the run then writes a new file in its place.
    return ::rename(QFile::encodeName(path_).constData(), native.constData()) == 0;
}

void mdlIniIoEx::LoadSettings() {
    if (path_.isEmpty()) return;
    QFile file;
    bool found = false;
    if (auto failure = openSettings(file, path_, found)) {
        report(*failure);
        return;
    }
    if (!found) return;  // the first start: the defaults stay, nothing is said
    const Read<SettingsRead> reading = readSettings(file);
    if (!reading.ok()) {
        report(reading.failure);
        return;
    }
    const auto& read = reading.value;
    const std::vector<Failure> refused = refusedSettings(read->settings);
    if (!refused.empty()) {
        Failure f = refused.front();
        const QString bad = path_ + QStringLiteral(".bad");
        if (access_ == SettingsAccess::ReadOnly) {
            f.description += QStringLiteral(" 設定ファイルは使われません。");
        } else if (keepAside(bad)) {
            f.description +=
                QStringLiteral(" 設定ファイルは使われず、%1 として残しました。").arg(shown(bad));
        } else {
            keepRefusedFile_ = true;
            f.description += QStringLiteral(
                                 " 設定ファイルは使われず、%1 に残せなかったため"
                                 "終了時にも書き換えません。")
                                 .arg(shown(bad));
        }
        report(f);
        return;
    }
    apply(read->settings);
}

void mdlIniIoEx::apply(const SettingsFile& s) {
    state_.CustomColors = s.CustomColors;

    // The fare cells: their digit settings, and only unlit segments until a route is set.
    // The file keeps 18 cells; a larger panel's cells past 18 take cell 18's.
    for (int k = 1; k <= Form1::kMaxCells; ++k) {
        const CellSettings& c = s.Cells[static_cast<size_t>(std::min(k, kSettingsCellCount) - 1)];
        K_Degit& cell = panel_.fareCell(k);
        cell.setZeroMode(c.ZeroMode);
        cell.setShift(c.Shift);
        cell.setFillZero(c.FillZero);
    }
    const auto& colors = s.Digits.Colors;
    panel_.setDigitColours(static_cast<Bgr>(colors[0]), static_cast<Bgr>(colors[1]),
                           static_cast<Bgr>(colors[2]));
    for (int k = 1; k <= Form1::kMaxCells; ++k) panel_.fareCell(k).setValue(QStringLiteral(" "));

    ChimeiCtl_DX& line = panel_.stopNameLine();
    line.setBackColor(static_cast<Bgr>(s.StopName.BackColor));
    line.setForeColor(static_cast<Bgr>(s.StopName.ForeColor));
    line.setTsugiwaMode(s.StopName.TsugiwaMode);
    line.setTsugiwaColor(static_cast<Bgr>(s.StopName.TsugiwaColor));
    line.setTsugiwaBold(s.StopName.TsugiwaBold != 0);
    line.setTsugiwaFontMode(s.StopName.TsugiwaFontMode);

    options_.SetOptionInfo(s);
    console_.SetCtrlDataInfo(s.Console);
    panel_.SetFormInfo(s.PanelPos);
    apply_.SetProp();
}

SettingsFile mdlIniIoEx::collect() const {
    SettingsFile s;
    for (int k = 1; k <= kSettingsCellCount; ++k) {
        const K_Degit& cell = panel_.fareCell(k);
        s.Cells[static_cast<size_t>(k - 1)] = {cell.Shift(), cell.ZeroMode(), cell.FillZero()};
    }
    options_.GetOptionInfo(s);
    console_.GetCtrlDataInfo(s.Console);
    panel_.GetFormInfo(s.PanelPos);
    s.CustomColors = state_.CustomColors;
    return s;
}

void mdlIniIoEx::SaveSettings() {
    if (path_.isEmpty() || access_ == SettingsAccess::ReadOnly || keepRefusedFile_) return;
    Failure failure;
    const auto bytes = encodeSettings(collect(), &failure);
    if (!bytes) {
        report(failure);
        return;
    }
    // Renaming over a FIFO, a device or a folder would replace it: only a regular file
    // (or none) is written.
    const QFileInfo target(path_);
    if (target.exists() && !target.isFile()) {
        report(notRegular(path_));
        return;
    }
    const QString folder = target.absolutePath();
    if (!QDir().mkpath(folder)) {
        report({kPathNotFound, QStringLiteral("フォルダー %1 を作れません。").arg(shown(folder))});
        return;
    }
    // Written whole to a temporary file beside the old one and renamed over it only when
    // complete: a save that fails or is killed leaves the previous file.
    OutputFile file(path_, OutputFile::Special::Refuse);
    OutputFile::removeStaleTemporaries(
        target.isSymLink() ? target.canonicalFilePath() : target.absoluteFilePath(),
        kStaleTemporarySeconds);
    if (!file.open() || !file.writeAll(*bytes) || !file.commit()) report(writeFailure(file, path_));
}

}  // namespace zarumina
