#pragma once
// Asking the user where to save a file, behind an interface so that tests never block on
// a dialog.

#include <QString>

class QWidget;

namespace zarumina {

class ISaveFileDialog {
public:
    virtual ~ISaveFileDialog() = default;
    // A save dialog titled title, modal to owner, starting at suggested (a folder and a
    // file name) and offering filter ("PNG画像 (*.png)"). Returns the chosen path; empty
    // when the user cancelled.
    virtual QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};

// Qt's file dialog; it asks before an existing file is replaced.
class QtSaveFileDialog final : public ISaveFileDialog {
public:
    QString saveFileName(QWidget* owner, const QString& title, const QString& suggested,
                         const QString& filter) override;
};

}  // namespace zarumina
