#pragma once
// Fakes of what the controls ask for: the digit settings dialog.

#include "controls/K_Degit.h"

namespace zarumina::test {

// The answer of a digit settings dialog: a result and the values it leaves; records the
// calls.
struct DigitDialogAnswer {
    int32_t dlg100Result = 1;
    int16_t dlg100ZeroMode = 0, dlg100Shift = 0, dlg100FillZero = 0;
    int dlg100Calls = 0;
    int16_t lastKeta = 0;
    int32_t answer(int16_t keta, int16_t& zeroMode, int16_t& shift, int16_t& fillZero) {
        ++dlg100Calls;
        lastKeta = keta;
        if (dlg100Result == 1) {
            zeroMode = dlg100ZeroMode;
            shift = dlg100Shift;
            fillZero = dlg100FillZero;
        }
        return dlg100Result;
    }
};

class FakeDigitDialog final : public IDigitSettingsDialog, public DigitDialogAnswer {
public:
    int32_t Call_dlg100(QWidget*, int16_t keta, int16_t& zeroMode, int16_t& shift,
                        int16_t& fillZero) override {
        return answer(keta, zeroMode, shift, fillZero);
    }
};

}  // namespace zarumina::test
