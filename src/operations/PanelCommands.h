#pragma once
// What a double-click on a fare cell of the panel does.

namespace zarumina {

class Form1;
class frmCtl;

class PanelCommands {
public:
    PanelCommands(Form1& panel, frmCtl& console) : panel_(panel), console_(console) {}
    // Settings dialog of one cell (the console disabled meanwhile); on acceptance its
    // zero mode, shift and fill zero go to every cell, those a larger panel adds too.
    void Degit_DblClick(int index);

private:
    Form1& panel_;
    frmCtl& console_;
};

}  // namespace zarumina
