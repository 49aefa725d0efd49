#pragma once
// Driving the console from the keyboard: a key on the panel or the console presses the
// console's button for it, as a click does.
//
// The keys are shortcuts of the two windows, so they act only while the panel or the
// console is the active window (not while the options window, a dialog or a menu has
// the keyboard), a control that uses a key itself keeps it (a text field or the company
// list, closed or open, every key; a digit list its digits, arrows and pages), and a
// focused button never sees a key that is bound here (Space and Tab are not: they stay
// with the focus). A pressed button that is disabled or in the entry frame behind does
// nothing.

#include "windows/frmCtl.h"

#include <QKeySequence>
#include <QString>

#include <vector>

namespace zarumina {

class Form1;

class KeyboardDriving {
public:
    KeyboardDriving(Form1& panel, frmCtl& console) : panel_(panel), console_(console) {}

    // One key and the button it presses; name is how the tool tips and the key list
    // write the key. A key that repeats while held presses again at each repeat.
    struct Binding {
        QKeySequence key;
        QString name;
        OperatorButton button;
        bool repeats;
    };
    static const std::vector<Binding>& bindings();

    // Makes the keys shortcuts of the panel and the console and names them in the
    // console's tool tips.
    void install();

private:
    Form1& panel_;
    frmCtl& console_;
};

}  // namespace zarumina
