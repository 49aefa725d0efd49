#pragma once
// The digit settings dialog: zero mode, shift and fill zero of a digit control.

#include <cstdint>

class QWidget;

namespace zarumina {

// Modal. Returns 1 and the chosen values on "OK"; 0 and the values unchanged on cancel.
int32_t runDigitSettingsDialog(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                               int16_t& fillZero);

}  // namespace zarumina
