#pragma once
// The built-in panel picture: the face of the device, 582 x 291 pixels, drawn by code
// so that it lines up with the cells, labels and stop-name line of the panel layout.

#include <QImage>

namespace zarumina {

QImage builtInPanelPicture();

}  // namespace zarumina
