#include "windows/Companion.h"

#include "windows/DigitSettingsDialog.h"

#include <QMessageBox>

namespace zarumina {

int32_t Companion::Call_dlg100(QWidget* owner, int16_t keta, int16_t& zeroMode, int16_t& shift,
                               int16_t& fillZero) {
    return runDigitSettingsDialog(owner, keta, zeroMode, shift, fillZero);
}

void Companion::Call_dlg110(QWidget* owner, int32_t, const QString& text) {
    QMessageBox box(owner);
    box.setText(text);
    box.exec();
}

void Companion::Zrv_DrawSeiriken(const QString&, QPaintDevice*, QString&, QString&, const QString&,
                                 int32_t, int16_t, int16_t, int16_t) {}

}  // namespace zarumina
