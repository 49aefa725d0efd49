/*
 * Stores the properties of a digit cell and reports double clicks through a signal, while its
 * painting, sizing and text methods are stubs. The setters neither check ranges nor ask for a
 * repaint.
 */
#include "panel/K_Degit.h"

namespace zarumina {
// Placeholder; the segment renderer replaces it.
K_Degit::K_Degit(ICompanion* companion, QWidget* parent) : QWidget(parent), companion_(companion) {}
void K_Degit::setBaseForeColor(Bgr c) { baseForeColor_ = c; }
void K_Degit::setDegitForeColor(Bgr c) { degitForeColor_ = c; }
void K_Degit::setFillZero(int16_t v) { fillZero_ = v; }
void K_Degit::setZeroMode(int16_t v) { zeroMode_ = v; }
void K_Degit::setShift(int16_t v) { shift_ = v; }
void K_Degit::setKeta(int16_t v) { keta_ = v; }
void K_Degit::setDegitSize(int16_t v) { degitSize_ = v; }
void K_Degit::setDegitStyle(int16_t v) { degitStyle_ = v; }
void K_Degit::setValue(const QVariant& v) { value_ = v; }
void K_Degit::setBackColor(Bgr c) { backColor_ = c; }
// With keta_ at 2, lit stores the text "88"; unlit stores an empty string, not a number.
void K_Degit::ResetDegit(bool lit) { value_ = lit ? QString(keta_, u'8') : QString(); }
// Form1::Degit_DblClick copies settings to the other cells only on 1, so 0 leaves them as they
// are.
int32_t K_Degit::ShowSetDlg() { return 0; }
QString K_Degit::shownCells() const { return {}; }
QString K_Degit::shownText(const QVariant&, int, int, int, int) { return {}; }
K_Degit::Geometry K_Degit::geometry(int) { return {19, 29, 27}; }
void K_Degit::paintEvent(QPaintEvent*) {}
void K_Degit::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
void K_Degit::resizeToCells() {}
void K_Degit::DrawDegit() {}
}  // namespace zarumina
