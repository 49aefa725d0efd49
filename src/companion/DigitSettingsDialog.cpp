#include "companion/DigitSettingsDialog.h"

namespace zarumina {
// Placeholder; the dialog replaces it.
int32_t runDigitSettingsDialog(QWidget*, int16_t, int16_t&, int16_t&, int16_t&) { return 0; }
}  // namespace zarumina
