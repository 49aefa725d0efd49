/*
 * Passes the request to Qt's static save dialog, which blocks until the user chooses or cancels.
 */
#include "platform/SaveFileDialog.h"

#include <QFileDialog>

namespace zarumina {

QString QtSaveFileDialog::saveFileName(QWidget* owner, const QString& title,
                                       const QString& suggested, const QString& filter) {
    return QFileDialog::getSaveFileName(owner, title, suggested, filter);
}

}  // namespace zarumina
