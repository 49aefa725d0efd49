#pragma once
// A check box's state as the number the settings file keeps.
#include <QCheckBox>

namespace zarumina {

// A check box's value as the settings store it: 0 off, 1 on, 2 greyed. Setting 2 makes
// the box three-state; any other value than 1 or 2 clears it.
int checkBoxValue(const QCheckBox* box);
void setCheckBoxValue(QCheckBox* box, int v);

}  // namespace zarumina
