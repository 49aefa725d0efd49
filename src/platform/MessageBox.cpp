/*
 * Builds a message box for each call, blocks in its event loop until it is answered, and maps the
 * button to a MsgResult.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace zarumina {

MsgResult QtMessageBox::show(QWidget* owner, const QString& text, const QString& title,
                             MsgButtons buttons, MsgIcon icon) {
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
        case MsgIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
    }
    if (buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter answers Yes unless the user moves to the other button.
        box.setDefaultButton(QMessageBox::Yes);
        // Whatever is not Yes counts as No, which includes closing the box with Escape.
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

}  // namespace zarumina
