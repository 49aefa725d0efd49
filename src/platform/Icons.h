#pragma once
// Icons the program draws itself, at any size and pixel ratio.
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>

#include <functional>

namespace zarumina {

// An icon drawn by draw into the rectangle it is given, at whatever size and pixel ratio it
// is shown: sharp on any screen, and no image file or icon theme is read for it. draw gets
// the colour to draw in (the disabled text colour for a disabled icon).
QIcon drawnIcon(std::function<void(QPainter&, const QRectF&, const QColor&)> draw);

// The picture of a play button: a triangle pointing right.
QIcon playIcon();

}  // namespace zarumina
