#pragma once
// The built-in panel picture: the face of the device, 582 x 291 pixels, drawn by code
// so that it lines up with the cells, labels and stop-name line of the panel layout, at
// any whole zoom and device pixel ratio.

#include <QImage>

namespace zarumina {

// At zoom k and device pixel ratio r the picture is drawn at k times its size into an
// image of k r times the pixels (its devicePixelRatio() r): the same lines, text and
// fields, drawn at that size. The defaults give the 582 x 291 picture, which the program
// carries as its pixels (resources/built-in.png, this drawing at 1x): the start then draws
// no text with the panel's face and decodes nothing for it.
//
// cells (18, 24, ... 48) extends the face below its third row of cells by a row of the
// grid for every six more cells, 54 pixels each: the rim, the face and the grid reach
// the new height, nothing is stretched.
QImage builtInPanelPicture(int zoom = 1, qreal devicePixelRatio = 1, int cells = 18);

// The drawing itself, at any zoom and ratio (what the carried picture was made from).
QImage drawnPanelPicture(int zoom = 1, qreal devicePixelRatio = 1, int cells = 18);

}  // namespace zarumina
