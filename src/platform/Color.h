#pragma once
// Colours are 24-bit values 0x00BBGGRR, as the settings file and the options store them.

#include <QColor>

#include <cstdint>

namespace zarumina {

using Bgr = uint32_t;

inline QColor toQColor(Bgr c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

inline Bgr toBgr(const QColor& c) {
    return static_cast<Bgr>(c.red()) | (static_cast<Bgr>(c.green()) << 8) |
           (static_cast<Bgr>(c.blue()) << 16);
}

}  // namespace zarumina
