/*
 * Translates between Qt's check states and stored numbers; 0, 1 and 2 survive a round trip.
 */
#include "platform/CheckBoxValue.h"

namespace zarumina {

int checkBoxValue(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Unchecked:
            return 0;
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
    }
    return 0;
}

void setCheckBoxValue(QCheckBox* box, int v) {
    // Three-state stays on after a later 0 or 1, so clicks can still reach grey.
    if (v == 2) box->setTristate(true);
    box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

}  // namespace zarumina
