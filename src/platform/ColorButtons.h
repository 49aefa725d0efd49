#pragma once
// The buttons drawn by the program itself: in a colour of their own, or pressed in
// while checked.
#include "platform/Color.h"

#include <QPushButton>

namespace zarumina {

// A button drawn in its back colour: the colour buttons of the options window, and the
// coloured graphical buttons of the console.
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(const QString& text = {}, QWidget* parent = nullptr);
    Bgr BackColor() const { return back_; }
    void setBackColor(Bgr c);
    Bgr ForeColor() const { return fore_; }
    void setForeColor(Bgr c);

protected:
    // Draws the caption wrapped inside the button, as the narrow console buttons need.
    void paintEvent(QPaintEvent*) override;

private:
    void applyPalette();
    Bgr back_ = 0xE0E0E0;
    Bgr fore_ = 0x000000;
};

// A check box with the look of a push button: it looks pressed in while checked, with a
// face darker than the desktop's, so that its state reads at a glance.
class GraphicalCheckBox : public QPushButton {
    Q_OBJECT
public:
    explicit GraphicalCheckBox(const QString& text = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A colour button of the options window: inside its bevel the face is filled with exactly
// its back colour, so that it shows the colour chosen. (A style shades the button colour
// of an ordinary button: Fusion draws 0x3050D0 as a light coral.)
class ColorSwatchButton : public ColorButton {
    Q_OBJECT
public:
    using ColorButton::ColorButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace zarumina
