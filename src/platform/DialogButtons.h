#pragma once
// The buttons our dialogs end with.
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace zarumina {

// The "OK" (default) and "キャンセル" buttons of one of our dialogs, accepting and
// rejecting it; ok and cancel receive the two buttons.
QDialogButtonBox* okCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace zarumina
