#pragma once
// Stepping through the stops ("データ送り"/"データ戻し") and display clear ("表示消去").

namespace zarumina {

class Zarumina;

class Stepping {
public:
    explicit Stepping(Zarumina& run) : run_(run) {}
    // 1 forward, 0 back; at either end of the data nothing happens (no sound, no redraw).
    void Command2_Click(int index);
    // Reads the box's new state: checked darkens the panel and locks the console.
    void Check1_Click();

private:
    Zarumina& run_;
};

}  // namespace zarumina
