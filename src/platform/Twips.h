#pragma once
// Twips, the unit of the windows' fixed layouts, as pixels.
#include <QPoint>
#include <QWidget>

#include <cstdint>

namespace zarumina {

// Twips of the design (15 twips = 1 pixel) to pixels.
inline constexpr int kTwipsPerPixel = 15;
constexpr int tw(int twips) { return twips / kTwipsPerPixel; }

// A window position stored in twips, as pixels (rounded to the nearest pixel).
QPoint fromTwips(int32_t left, int32_t top);

// Places w at a rectangle given in twips relative to its parent.
void placeTw(QWidget* w, int left, int top, int width, int height);

}  // namespace zarumina
