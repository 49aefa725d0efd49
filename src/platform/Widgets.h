#pragma once
// Small widgets and helpers for the fixed layouts of the windows.

#include "platform/Color.h"

#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

namespace zarumina {

// Twips of the design (15 twips = 1 pixel) to pixels.
inline constexpr int kTwipsPerPixel = 15;
constexpr int tw(int twips) { return twips / kTwipsPerPixel; }

// A window position stored in twips, as pixels (rounded to the nearest pixel).
QPoint fromTwips(int32_t left, int32_t top);

// Places w at a rectangle given in twips relative to its parent.
void placeTw(QWidget* w, int left, int top, int width, int height);

// A check box's value as the settings store it: 0 off, 1 on, 2 greyed. Setting 2 makes
// the box three-state; any other value than 1 or 2 clears it.
int checkBoxValue(const QCheckBox* box);
void setCheckBoxValue(QCheckBox* box, int v);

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

}  // namespace zarumina
