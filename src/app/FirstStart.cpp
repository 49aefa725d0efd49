#include "app/FirstStart.h"

#include "data/SettingsFile.h"
#include "platform/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QSaveFile>

namespace zarumina {

namespace pixels {
// desktop/icons/zarumina-48.png and -128.png
extern const Pixels icon48;
extern const Pixels icon128;
}  // namespace pixels

QIcon programIcon() {
    // Every size given here is sent with each window to the X server; the menus and
    // launchers take the installed icons, up to 256 pixels and the SVG.
    QIcon icon;
    for (const Pixels* size : {&pixels::icon48, &pixels::icon128})
        icon.addPixmap(QPixmap::fromImage(carriedPicture(*size, QImage::Format_ARGB32)));
    return icon;
}

void setDesktopIdentity() { QGuiApplication::setDesktopFileName(QStringLiteral(ZARUMINA_APP_ID)); }

void setWindowIcons() { QGuiApplication::setWindowIcon(programIcon()); }

QString installedDemoFolder(const QString& programPath) {
    const QString demo = QDir::cleanPath(
        QFileInfo(programPath).absoluteDir().filePath(QStringLiteral(ZARUMINA_INSTALLED_DEMO)));
    return QFileInfo(demo).isDir() ? demo : QString();
}

namespace {

// A path of the demo settings as it reads from anywhere: relative ones counted from the
// demo folder, "." the folder itself.
void anchor(QString& path, const QDir& demo) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return;
    path = QDir::cleanPath(demo.absoluteFilePath(path));
}

}  // namespace

bool startFromDemoSettings(const QString& settingsPath, const QString& demoFolder) {
    if (demoFolder.isEmpty()) return false;
    const QFileInfo target(settingsPath);
    if (target.exists() || target.isSymLink()) return false;
    QFile demoFile(QDir(demoFolder).filePath(QStringLiteral("demo-settings.in4")));
    if (!demoFile.open(QIODevice::ReadOnly)) return false;
    const auto read = readSettings(demoFile).value;
    if (!read || read->firstMissingField != 0) return false;

    SettingsFile s = read->settings;
    const QDir demo(demoFolder);
    anchor(s.Folders.FareFolder, demo);
    anchor(s.Folders.BroadcastFolder, demo);
    for (QString& p : s.Panel.PictureFiles) anchor(p, demo);
    for (QString& p : s.Sound.Sounds) anchor(p, demo);
    anchor(s.Preview.PluginFile, demo);
    // The file holds its texts in Shift-JIS; a demo folder whose path it cannot hold
    // keeps the demo's relative paths (the menu entry starts the program in that folder).
    auto bytes = encodeSettings(s);
    if (!bytes || decodeSettings(*bytes).settings != s) {
        if (!demoFile.seek(0)) return false;
        bytes = demoFile.readAll();
    }

    if (!QDir().mkpath(target.absolutePath())) return false;
    QSaveFile out(settingsPath);
    return out.open(QIODevice::WriteOnly) && out.write(*bytes) == bytes->size() && out.commit();
}

}  // namespace zarumina
