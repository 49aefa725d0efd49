#pragma once
// Backlight: each state (OFF, ON1, ON2) has its own panel picture and label colour.

class QWidget;

namespace zarumina {

class Form1;
class Options;
class IMessageBox;

class Backlight {
public:
    // boxOwner: the window over which a picture's error box shows (the console).
    Backlight(Form1& panel, const Options& options, IMessageBox& messages, QWidget& boxOwner)
        : panel_(panel), options_(options), messages_(messages), boxOwner_(boxOwner) {}
    // Applies backlight state Index (0 OFF, 1 ON1, 2 ON2): the built-in picture or, when
    // chosen, the user's picture of that state (an unreadable one leaves the picture and
    // shows an error box); then the state's label colour.
    void Option4_Click(int Index);

private:
    Form1& panel_;
    const Options& options_;
    IMessageBox& messages_;
    QWidget& boxOwner_;
};

}  // namespace zarumina
