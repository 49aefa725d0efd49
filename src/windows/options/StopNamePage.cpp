/*
 * Builds the options page for the stop-name line and the "次は" text, fills it from the stored
 * options and sends edits back to them. The constructor creates the widgets, hooks up the colour
 * buttons and then calls start(). load() copies Options into the widgets, and
 * connectWriteThrough() ties the same widgets to the matching setters, so a new control needs a
 * line in both. Colour numbers 0, 1 and 2 mean the same in the start colours, the buttons and
 * setStopNameColour.
 */
#include "windows/options/StopNamePage.h"

#include "windows/options/PageControls.h"

namespace zarumina {
namespace {

// The colours the stop-name colour buttons start with (back, text, "次は").
constexpr Bgr kStopNameColours[3] = {0x808080, 0x00FFFF, 0x00FFFF};

}  // namespace

StopNamePage::StopNamePage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::StopName, QStringLiteral("停名の設定"), options, services,
                       parent) {
    using namespace page;

    ui.Frame11 = addFrame(this, QStringLiteral("停名部分の設定"), 120, 270, 7760, 1830);
    ui.Label8[0] = addLabel(ui.Frame11, QStringLiteral("背景色："), 240, 345, 900, 300);
    ui.Command9[0] = addColorSwatch(ui.Frame11, kStopNameColours[0], 1140, 345, 900, 300);
    ui.Label8[1] = addLabel(ui.Frame11, QStringLiteral("文字色："), 2520, 345, 900, 300);
    ui.Command9[1] = addColorSwatch(ui.Frame11, kStopNameColours[1], 3420, 345, 900, 300);
    ui.Label9 = addLabel(ui.Frame11, QStringLiteral("フォントオプション："), 240, 825, 1800, 330);
    // Only texts are given here, so the font mode that load() and connectWriteThrough() exchange
    // as an int rests on their order. Reordering them would change what a saved mode selects.
    ui.Combo3 = addList(ui.Frame11, 2040, 825, 3900, 330,
                        {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                         QStringLiteral("漢字はゴシック、それ以外は明朝"),
                         QStringLiteral("漢字は明朝、それ以外はゴシック"),
                         QStringLiteral("英数字はゴシック、それ以外は明朝")});
    ui.Check4 = addCheck(ui.Frame11, QStringLiteral("太字（表示の不具合はサポート対象外）"), 240,
                         1320, 5700, 300);

    ui.Frame12 =
        addFrame(this, QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"),
                 120, 2280, 7760, 2400);
    ui.Label17 =
        addLabel(ui.Frame12, QStringLiteral("「次は」表示オプション："), 240, 345, 2250, 330);
    ui.Combo6 = addList(
        ui.Frame12, 2490, 345, 3900, 330,
        {QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
         QStringLiteral("「次は」を表示（同じ大きさ）")});
    // Index 2 continues the arrays of the first frame although it sits in the second, which lets
    // one click handler and one setter serve all three colours.
    ui.Label8[2] = addLabel(ui.Frame12, QStringLiteral("「次は」の文字色："), 240, 825, 2250, 300);
    ui.Command9[2] = addColorSwatch(ui.Frame12, kStopNameColours[2], 2490, 825, 900, 300);
    ui.Label16 = addLabel(ui.Frame12, QStringLiteral("フォントオプション："), 240, 1305, 2250, 330);
    ui.Combo5 = addList(ui.Frame12, 2490, 1305, 3900, 330,
                        {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
                         QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")});
    ui.Check5 = addCheck(ui.Frame12, QStringLiteral("太字（表示の不具合はサポート対象外）"), 240,
                         1800, 5700, 300);

    // The lambda takes index by value because a click comes long after the loop has ended.
    for (size_t i = 0; i < ui.Command9.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Command9[i], &QPushButton::clicked, this,
                [this, index] { Command9_Click(index); });
    }
    // Must stay last: load() and connectWriteThrough() use the ui pointers, which are null until
    // assigned above.
    start();
}

void StopNamePage::load(const Options& o) {
    using namespace page;
    const StopNameSettings& n = o.stopName();
    loadColour(ui.Command9[0], static_cast<uint32_t>(n.BackColor));
    loadColour(ui.Command9[1], static_cast<uint32_t>(n.ForeColor));
    loadList(ui.Combo3, n.FontMode);
    loadBox(ui.Check4, n.Bold);
    loadList(ui.Combo6, n.TsugiwaMode);
    loadColour(ui.Command9[2], static_cast<uint32_t>(n.TsugiwaColor));
    loadList(ui.Combo5, n.TsugiwaFontMode);
    loadBox(ui.Check5, n.TsugiwaBold);
}

void StopNamePage::connectWriteThrough() {
    // Capturing o by reference binds to the Options object itself, not to this local name, so the
    // callbacks stay valid after the method returns as long as that object lives.
    Options& o = options_;
    for (int i = 0; i < 3; ++i)
        writeColour(ui.Command9[static_cast<size_t>(i)],
                    [&o, i](Bgr c) { o.setStopNameColour(i, c); });
    writeList(ui.Combo3, [&o](int v) { o.setStopNameFontMode(v); });
    writeBox(ui.Check4, [&o](int v) { o.setStopNameBoldBox(v); });
    writeList(ui.Combo6, [&o](int v) { o.setTsugiwaMode(v); });
    writeList(ui.Combo5, [&o](int v) { o.setTsugiwaFontMode(v); });
    writeBox(ui.Check5, [&o](int v) { o.setTsugiwaBoldBox(v); });
}

// index must be 0 to 2, as it goes unchecked into the array. When GetBtnColor gives no colour, the
// stored one stays as it was.
void StopNamePage::Command9_Click(int index) {
    if (const auto c = GetBtnColor(ui.Command9[static_cast<size_t>(index)]))
        options_.setStopNameColour(index, *c);
}

}  // namespace zarumina
