/*
 * Hands the folder to the desktop as a file: URL and returns its answer.
 */
#include "platform/FolderOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace zarumina {

bool DesktopFolderOpener::openFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace zarumina
