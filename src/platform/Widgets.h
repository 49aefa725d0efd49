#pragma once
// Small widgets and helpers for the fixed layouts of the windows.

#include "platform/Color.h"
#include "platform/Pixels.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <functional>

namespace zarumina {

// Twips of the design (15 twips = 1 pixel) to pixels.
inline constexpr int kTwipsPerPixel = 15;
constexpr int tw(int twips) { return twips / kTwipsPerPixel; }

// A window position stored in twips, as pixels (rounded to the nearest pixel).
QPoint fromTwips(int32_t left, int32_t top);

// Places w at a rectangle given in twips relative to its parent.
void placeTw(QWidget* w, int left, int top, int width, int height);

// The "OK" (default) and "キャンセル" buttons of one of our dialogs, accepting and
// rejecting it; ok and cancel receive the two buttons.
QDialogButtonBox* okCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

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

// The application's style with a focus frame that shows on any colours: a dotted
// rectangle in the text colour of what has the focus (a check box's caption, a list's
// current item), where the style's own frame is a faint tint. Given to the controls that
// have no drawing of their own.
class FocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit FocusFrameStyle(QObject* owner);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

// A horizontal scroll bar whose two ends carry the given values, in either order. With
// the left end greater than the right one the value grows towards the left, and still
// the arrows and the track move the thumb towards the side they stand on, with the value
// following the thumb: left 2000, right 1 gives 2000 at the left end, and "▶" lowers it.
//
// Value() and setValue() speak in those values (setValue hides QScrollBar's, which
// counts positions from the left end); ValueChanged reports a change from the user or
// from code.
class EndsScrollBar : public QScrollBar {
    Q_OBJECT
public:
    EndsScrollBar(int leftValue, int rightValue, QWidget* parent = nullptr);
    int Value() const;
    void setValue(int v);  // clamped to the ends
    int leftValue() const { return left_; }
    int rightValue() const { return right_; }
signals:
    void ValueChanged(int value);

private:
    int toValue(int position) const;
    int toPosition(int value) const;
    int left_;
    int right_;
};

// An icon drawn by draw into the rectangle it is given, at whatever size and pixel ratio it
// is shown: sharp on any screen, and no image file or icon theme is read for it. draw gets
// the colour to draw in (the disabled text colour for a disabled icon).
QIcon drawnIcon(std::function<void(QPainter&, const QRectF&, const QColor&)> draw);

// The picture of a play button: a triangle pointing right.
QIcon playIcon();

// A picture over carried pixels, in the format they were made for (Format_RGB32 or
// Format_ARGB32): nothing is decoded or copied; a change to the picture copies it first.
QImage carriedPicture(const Pixels& pixels, QImage::Format format);

// The picture of a PNG file (or resource) the program names itself; null when it cannot
// be read. Read as the PNG it is: a reader left to find the format loads every image
// plugin of Qt's to ask it first.
QImage readPng(const QString& path);

// Reads the pictures the Fusion style draws from and names without a format (a group box's
// frame), as PNG, into the pixmap cache where the style finds them: read by the style
// itself, each would make Qt load every image plugin to ask it about the picture. Called
// before the style first draws a group box.
void readStylePictures();

}  // namespace zarumina
