#pragma once
// Modal message boxes behind an interface, so that tests read the text and answer
// without a window. Every box of the system goes through IMessageBox.

#include <QString>

class QWidget;

namespace zarumina {

enum class MsgButtons { Ok, YesNo };
enum class MsgIcon { None, Question, Critical };
enum class MsgResult { Ok, Yes, No };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows a modal box over owner (may be null) and returns the button pressed.
    virtual MsgResult show(QWidget* owner, const QString& text, const QString& title,
                           MsgButtons buttons, MsgIcon icon) = 0;
};

// The real thing: a QMessageBox, modal to its owner.
class QtMessageBox final : public IMessageBox {
public:
    MsgResult show(QWidget* owner, const QString& text, const QString& title, MsgButtons buttons,
                   MsgIcon icon) override;
};

}  // namespace zarumina
