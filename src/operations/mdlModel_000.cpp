#include "operations/mdlModel_000.h"

#include "controls/K_Degit.h"
#include "data/Options.h"
#include "operations/ApplyOptions.h"
#include "platform/Fonts.h"
#include "windows/Form1.h"

namespace zarumina::mdlModel_000 {
namespace {

// The number at position pos of a numbering mode's sequence of labels (position 1 is a
// number in modes 0 and 1 only), -1 for a mode that numbers nothing: mode 0 and the odd
// modes 3..11 count from 2 at position 2, mode 1 and the even modes 2..10 from 1.
int sequenceNumber(int mode, int pos) {
    if (mode < 0 || mode > 11) return -1;
    const bool fromTwo = mode == 0 || (mode >= 3 && mode % 2 == 1);
    return pos - (fromTwo ? 0 : 1);
}

}  // namespace

void ClearFareCells(Form1& panel) {
    for (int k = 1; k <= Form1::kMaxCells; ++k) panel.fareCell(k).setValue(0);
}

void SetDefaultOptions(Form1& panel, Options& options, ApplyOptions& apply) {
    options.setTicketLabelsBox(1);
    options.setTicketLabelColour(0, 0xFFFFFF);
    options.setTicketLabelColour(1, 0xC0FFC0);
    options.setTicketLabelColour(2, 0xC0FFC0);
    panel.setPicture(panel.builtInPicture(0));
    panel.setBuiltInPicture(1, panel.builtInPicture(0));
    panel.setBuiltInPicture(2, panel.builtInPicture(0));
    apply.SetProp();
}

// Turns ASCII digits into full-width ones by their distance from 0. With padding 5 becomes "０５";
// 12 and 100 gain no zero.
QString seirikenNumber(int n, bool zeroPad) {
    QString digits =
        zeroPad ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n);
    QString out;
    for (QChar c : digits) out.append(c.isDigit() ? QChar(u'０' + (c.unicode() - u'0')) : c);
    return out;
}

void SeirikenNumSet(Form1& panel, int16_t NumberingMode, int16_t ZeroPad) {
    QLabel* first = &panel.ticketLabel(1);
    const int mode = NumberingMode;
    QString firstText;
    switch (mode) {
        case 2:
        case 3:
            firstText = QStringLiteral("な し");
            break;
        case 4:
        case 5:
            firstText = QStringLiteral("無 券");
            break;
        case 6:
        case 7:
            firstText = QStringLiteral("券なし");
            break;
        case 8:
        case 9:
            firstText = QStringLiteral("券無し");
            break;
        default:
            break;  // 10, 11 and above 11: empty
    }
    QFont f = first->font();
    f.setFamilies(fontFamilies(kPGothic));
    if (mode >= 2) first->setText(firstText);

    // Label 1 of modes 0 and 1 is a number, one less than label 2's; of modes 2..11 a word.
    const bool pad = ZeroPad != 0;
    if (mode == 0 || mode == 1) first->setText(seirikenNumber(sequenceNumber(mode, 1), pad));
    if (sequenceNumber(mode, 2) > 0)
        for (int k = 2; k <= Form1::kMaxCells; ++k)
            panel.ticketLabel(k).setText(seirikenNumber(sequenceNumber(mode, k), pad));

    f.setPixelSize(pointsToPixels(mode >= 2 && mode <= 9 ? 12 : 14));
    first->setFont(f);
}

void SeirikenNumSetFrom(Form1& panel, int16_t NumberingMode, int16_t ZeroPad, int first) {
    if (first <= 1) {
        SeirikenNumSet(panel, NumberingMode, ZeroPad);
        return;
    }
    const int mode = NumberingMode;
    if (sequenceNumber(mode, 2) < 0) return;  // such modes write no labels
    const bool pad = ZeroPad != 0;
    for (int k = 1; k <= panel.cellCount(); ++k)
        panel.ticketLabel(k).setText(seirikenNumber(sequenceNumber(mode, first + k - 1), pad));
    panel.ticketLabel(1).setFont(panel.ticketLabel(2).font());
}

}  // namespace zarumina::mdlModel_000
