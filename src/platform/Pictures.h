#pragma once
// Pictures over carried pixels, and the PNG pictures the program reads.
#include "platform/Pixels.h"

#include <QImage>
#include <QString>

namespace zarumina {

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
