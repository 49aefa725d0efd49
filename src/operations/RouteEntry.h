#pragma once
// Route entry on the console: digit lists or a keypad, in two stacked frames; a
// double-click on the frame in front sends it behind the other.

#include <cstdint>

namespace zarumina {

class frmCtl;
class Options;
class ISoundPlayer;

class RouteEntry {
public:
    RouteEntry(frmCtl& console, const Options& options, ISoundPlayer& sound)
        : console_(console), options_(options), sound_(sound) {}

    // index 0: the list frame goes behind (keypad in front); 1: the keypad goes behind.
    void Frame1_DblClick(int index);
    // Keys 0..9 append a digit to the target read-out (route: 5 digits, section: 3);
    // 10 "系統" targets and empties the route, 11 "区間" the section.
    void CommandButton1_Click(int index);
    void List2_Click(int index);
    void List3_Click(int index);

private:
    void clickSound(int box);
    frmCtl& console_;
    const Options& options_;
    ISoundPlayer& sound_;
};

}  // namespace zarumina
