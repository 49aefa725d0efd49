#include "platform/MessageBox.h"

#include <QMessageBox>

#include "platform/WindowOps.h"

namespace zarumina {

namespace {

// A box that asks is modal: minimised, it would leave the windows behind it taking no
// input with nothing on screen to answer, so it is offered only its close button.
class AskingBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        offerNoMinimiseOrMaximise(*this);
        QMessageBox::showEvent(e);
    }
};

}  // namespace

MsgResult QtMessageBox::show(QWidget* owner, const QString& text, const QString& title,
                             MsgButtons buttons, MsgIcon icon) {
    AskingBox box(owner);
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
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? MsgResult::Yes : MsgResult::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgResult::Ok;
}

}  // namespace zarumina
