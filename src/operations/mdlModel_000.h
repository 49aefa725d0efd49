#pragma once
// The panel's start-up module: fare cells to 0, factory defaults, ticket-number labels.

#include <QString>

#include <cstdint>

namespace zarumina {

class ApplyOptions;
class Form1;
class Options;

namespace mdlModel_000 {

// Writes Value = 0 into every fare cell, Degit(1)..Degit(48).
void ClearFareCells(Form1& panel);

// Factory defaults of the panel options (labels shown, label colours, the built-in
// picture for every backlight state), then SetProp.
void SetDefaultOptions(Form1& panel, Options& options, ApplyOptions& apply);

// Writes the ticket-number labels (all 48) for NumberingMode (0..11) and ZeroPad (nonzero:
// two digits). Numbers are full-width: 7 -> "７", with ZeroPad "０７".
//   mode 0: 1, 2, ...  mode 1: 0, 1, ...    2/3 "な し", 4/5 "無 券", 6/7 "券なし",
//   8/9 "券無し", 10/11 empty; even modes then 1, 2, ..., odd modes 2, 3, ...
void SeirikenNumSet(Form1& panel, int16_t NumberingMode, int16_t ZeroPad);

// The labels of a later page of fares: cell k shows the label the numbering mode gives
// position first + k - 1 of its sequence (first > 1, so every label is a number: mode 0
// shows first + k - 1, as do the odd modes 3..11; mode 1 and the even modes 2..10 one
// less). Label 1 takes the other labels' font. first = 1 is SeirikenNumSet.
void SeirikenNumSetFrom(Form1& panel, int16_t NumberingMode, int16_t ZeroPad, int first);

// The label text of ticket number n: full-width digits, "00" format with zeroPad.
QString seirikenNumber(int n, bool zeroPad);

}  // namespace mdlModel_000
}  // namespace zarumina
