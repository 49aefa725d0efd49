/*
 * Maps a check box's three states to 0, 1 and 2 and back; the set-up and loading methods do
 * nothing here.
 */
#include "options/frmOption.h"

#include "Zarumina.h"

namespace zarumina {

frmOption::frmOption(Zarumina& run, QWidget* parent) : QDialog(parent), run_(run) { setupUi(); }

void frmOption::setupUi() {}
void frmOption::Form_Load() {}
void frmOption::AddComboItem() {}

int frmOption::value(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Unchecked: return 0;
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void frmOption::setValue(QCheckBox* box, int v) {
    if (v == 2) box->setTristate(true);
    // Any number but 1 and 2 unchecks the box, so -1 and 3 act like 0.
    box->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

}  // namespace zarumina
