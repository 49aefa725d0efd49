/*
 * Builds the options page for the ticket-number labels and panel pictures and ties its controls to
 * the shared Options object. The constructor creates the controls, connects the handlers and calls
 * start() last. From then on, load copies the panel settings into the controls,
 * connectWriteThrough passes edits back through the setters of Options, and refreshStates brings
 * the frames in line with the boxes that govern them. The colour and picture pickers write their
 * result to Options and leave their own control alone. kFrames links a backlight state, 0 to 2, to
 * its pair of Option3 buttons.
 */
#include "windows/options/PanelPage.h"

#include <QSignalBlocker>
#include <vector>

#include "platform/CheckBoxValue.h"
#include "platform/Twips.h"
#include "windows/options/PageControls.h"

namespace zarumina {
namespace {

// The colours the label colour buttons start with (OFF, ON1, ON2).
constexpr Bgr kLabelColours[3] = {0x008000, 0x00C000, 0xC0FFC0};

// The picture frame of each backlight state (OFF, ON1, ON2) with the Option3 indexes of
// its two choices.
struct PictureFrame {
    const char* caption;
    size_t builtIn;  // "内蔵"
    size_t user;     // "ユーザーパネル"
};
// The indexes follow no pattern: OFF has built-in 7 and user 6, ON1 has 3 and 2, but ON2 has 4 and
// 5, the other way round. Together with 0 and 1 they use each index from 0 to 7 exactly once, so
// no slot of Option3 stays null. Go through this table rather than computing an index.
constexpr PictureFrame kFrames[3] = {
    {"バックライトOFF時の画像：", 7, 6}, {"ON1の画像：", 3, 2}, {"ON2の画像：", 4, 5}};

// The file kinds of the picture picker, in the order its dialog offers them.
const std::vector<FileKind>& panelPictureKinds() {
    static const std::vector<FileKind> kinds = {
        {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};
    return kinds;
}

}  // namespace

PanelPage::PanelPage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::Panel, QStringLiteral("パネルと整理券番号表示"), options,
                       services, parent) {
    using namespace page;

    // Left: the ticket-number labels of the panel.
    ui.Check1 = addCheck(this, QStringLiteral("整理券番号自動表示機能を使用"), 120, 300, 3600, 270);
    ui.Frame3 = new QFrame(this);
    placeTw(ui.Frame3, 120, 600, 3600, 2850);
    ui.Frame3->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ui.Label15 = addLabel(ui.Frame3,
                          QStringLiteral("※ユーザーパネルに直接番号をデザインしている場合には上記"
                                         "チェックをOFFにしてください。"),
                          90, 75, 3420, 735, true);
    ui.Label4[1] = addLabel(ui.Frame3, QStringLiteral("整理券番号のバックライトカラー(文字色)"), 90,
                            870, 3420, 255);
    static const char* const kStates[3] = {"OFF：", "ON1：", "ON2："};
    for (size_t i = 0; i < 3; ++i) {
        // The columns are 1140 twips apart, at 90, 1230 and 2370. The last swatch starts at 2835
        // and ends at 3405, inside the 3510 where the other rows end. The state labels take
        // Label4[2] to Label4[4], between the two headings at 1 and 5.
        const int left = 90 + static_cast<int>(i) * 1140;
        ui.Label4[i + 2] = addLabel(ui.Frame3, QString::fromUtf8(kStates[i]), left, 1200, 465, 300);
        ui.Command5[i] = addColorSwatch(ui.Frame3, kLabelColours[i], left + 465, 1170, 570, 360);
    }
    ui.Label4[5] = addLabel(ui.Frame3, QStringLiteral("整理券番号表示設定"), 90, 1710, 3420, 255);
    ui.Combo2 = addList(ui.Frame3, 90, 1980, 3420, 330);
    ui.Check2 = addCheck(ui.Frame3, QStringLiteral("数字が1桁の番号は頭に0を付け足す"), 90, 2430,
                         3420, 270);

    // Right: the panel pictures.
    ui.Frame4 = addFrame(this, QStringLiteral("本体パネル"), 3840, 240, 4050, 4710);
    ui.Option3[0] = addOption(ui.Frame4, QStringLiteral("内蔵しているパネルを自動で割り当てる"),
                              120, 270, 3810, 270);
    ui.Option3[1] = addOption(ui.Frame4, QStringLiteral("個別に設定する"), 120, 555, 3810, 270);
    group(this, {ui.Option3[0], ui.Option3[1]});

    for (size_t i = 0; i < 3; ++i) {
        const PictureFrame& pf = kFrames[i];
        // The frames start at 870, 1740 and 2610. The last one ends at 3450, just above the note
        // at 3510, so a taller frame would run into the note.
        QGroupBox* g = addFrame(ui.Frame4, QString::fromUtf8(pf.caption), 120,
                                870 + static_cast<int>(i) * 870, 3810, 840);
        ui.Frame6[i] = g;
        ui.Option3[pf.builtIn] = addOption(g, QStringLiteral("内蔵"), 90, 255, 900, 255);
        ui.Option3[pf.user] = addOption(g, QStringLiteral("ユーザーパネル"), 1050, 255, 2000, 255);
        group(this, {ui.Option3[pf.builtIn], ui.Option3[pf.user]});
        ui.txtSelectPanel[i] = addText(g, 90, 525, 3135, 285);
        ui.Command6[i] = addButton(g, QStringLiteral("..."), 3240, 525, 480, 285);
        // Hidden and disabled at first; Option3_Click shows the frames once it finds that
        // Option3[0] is not chosen.
        g->setVisible(false);
        g->setEnabled(false);
    }

    // The yellow strip lies behind the first line of the note.
    ui.Label12 = new QLabel(ui.Frame4);
    placeTw(ui.Label12, 120, 3510, 3810, 240);
    QPalette yellow = ui.Label12->palette();
    // The value has blue in the high byte and red in the low one: 0x00FFFF is blue 00, green FF,
    // red FF, hence yellow.
    yellow.setColor(QPalette::Window, toQColor(0x00FFFF));
    ui.Label12->setPalette(yellow);
    // A plain QLabel does not paint its background, so without this the yellow would not appear.
    ui.Label12->setAutoFillBackground(true);
    // Made after Label12 on purpose: Qt stacks later siblings on top, so the text is drawn over
    // the strip.
    ui.Label5[1] =
        addLabel(ui.Frame4,
                 QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。"
                                "大きいパネルの場合、はみ出た部分（右・下）が切り取られます。"
                                "逆に小さいパネルの場合は左上から表示され、余白部分はグレーに"
                                "なりますのでご注意ください。"),
                 120, 3510, 3810, 1170, true);

    connect(ui.Check1, &QCheckBox::stateChanged, this, &PanelPage::Check1_Click);
    for (size_t i = 0; i < ui.Option3.size(); ++i) {
        const int index = static_cast<int>(i);
        // A change of choice toggles two buttons, one off and one on. Only the one going on calls
        // the handler, so it runs once per choice.
        connect(ui.Option3[i], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) Option3_Click(index);
        });
    }
    for (size_t i = 0; i < 3; ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Command5[i], &QPushButton::clicked, this,
                [this, index] { Command5_Click(index); });
        connect(ui.Command6[i], &QPushButton::clicked, this,
                [this, index] { Command6_Click(index); });
    }
    // Must stay last, when the controls exist and the handlers are connected. Virtual calls made
    // from here reach this class's overrides, which they would not from the base constructor.
    start();
}

void PanelPage::fillLists() {
    // The list's own changes while it fills are not the options': those follow the load.
    const QSignalBlocker blocker(ui.Combo2);
    AddComboItem();
}

// Does not block the list's signals itself; fillLists does that around it. A direct call on a
// connected page lets the clearing and the new selection be taken for changes by the user.
void PanelPage::AddComboItem() {
    struct Entry {
        const char* base;
        int number;
    };
    static const Entry kEntries[12] = {
        {"1,2,3...", 18},           {"0,1,2...", 17},           {"「なし」、1,2...", 17},
        {"「なし」、2,3...", 18},   {"「無券」、1,2...", 17},   {"「無券」、2,3...", 18},
        {"「券なし」、1,2...", 17}, {"「券なし」、2,3...", 18}, {"「券無し」、1,2...", 17},
        {"「券無し」、2,3...", 18}, {"(無地)、1,2...", 17},     {"(無地)、2,3...", 18}};
    ui.Combo2->clear();
    for (const Entry& e : kEntries) {
        // Entry 0 becomes "1,2,3... 18 （既定の表示）" and entry 1 "0,1,2... 17". The suffix goes to
        // whichever entry is added while the list is still empty, so reordering the table moves
        // it.
        QString text = QString::fromUtf8(e.base) + u' ' + QString::number(e.number);
        if (ui.Combo2->count() == 0) text += QStringLiteral(" （既定の表示）");
        ui.Combo2->addItem(text);
    }
    ui.Combo2->setCurrentIndex(0);
}

void PanelPage::load(const Options& o) {
    using namespace page;
    const PanelSettings& p = o.panel();
    loadBox(ui.Check1, p.TicketLabels);
    for (size_t i = 0; i < 3; ++i)
        loadColour(ui.Command5[i], static_cast<uint32_t>(p.TicketLabelColors[i]));
    loadList(ui.Combo2, p.NumberingMode);
    loadBox(ui.Check2, p.ZeroPad);
    loadOption(ui.Option3[0], p.BuiltInPanels);
    loadOption(ui.Option3[1], p.IndividualPanels);
    for (size_t i = 0; i < 3; ++i) {
        loadOption(ui.Option3[kFrames[i].builtIn], p.BuiltInPicture[i]);
        loadOption(ui.Option3[kFrames[i].user], p.UserPicture[i]);
    }
    for (size_t i = 0; i < 3; ++i) loadText(ui.txtSelectPanel[i], p.PictureFiles[i]);
}

// The lambdas outlive this function. They refer to the object behind options_, not to a local
// copy, and take the loop index by value, so each keeps its own state number.
void PanelPage::connectWriteThrough() {
    Options& o = options_;
    writeBox(ui.Check1, [&o](int v) { o.setTicketLabelsBox(v); });
    for (int i = 0; i < 3; ++i)
        writeColour(ui.Command5[static_cast<size_t>(i)],
                    [&o, i](Bgr c) { o.setTicketLabelColour(i, c); });
    writeList(ui.Combo2, [&o](int v) { o.setNumberingMode(v); });
    writeBox(ui.Check2, [&o](int v) { o.setZeroPadBox(v); });
    // Two radio buttons stand for one yes/no setting, so each passes a fixed value. The built-in
    // and user pairs below do the same for their backlight state.
    writeChoice(ui.Option3[0], [&o] { o.chooseIndividualPanels(false); });
    writeChoice(ui.Option3[1], [&o] { o.chooseIndividualPanels(true); });
    for (int i = 0; i < 3; ++i) {
        const PictureFrame& pf = kFrames[i];
        writeChoice(ui.Option3[pf.builtIn], [&o, i] { o.chooseUserPanel(i, false); });
        writeChoice(ui.Option3[pf.user], [&o, i] { o.chooseUserPanel(i, true); });
        writeText(ui.txtSelectPanel[static_cast<size_t>(i)],
                  [&o, i](const QString& s) { o.setPanelPicturePath(i, s); });
    }
}

// Calls the handlers directly because Qt signals only real changes: a box that was off and is
// loaded as off emits nothing, and its frame would keep a stale state. The 0 is arbitrary, as
// Option3_Click ignores its argument.
void PanelPage::refreshStates() {
    Check1_Click();
    Option3_Click(0);
}

// Disabling the frame also disables the controls inside it, so they need no handling of their own.
void PanelPage::Check1_Click() { ui.Frame3->setEnabled(checkBoxValue(ui.Check1) != 0); }

void PanelPage::Option3_Click(int) {
    // Reads the button instead of the index, since all eight Option3 buttons lead here, including
    // those inside the picture frames. If neither Option3[0] nor Option3[1] is checked, the frames
    // are shown.
    const bool individual = !ui.Option3[0]->isChecked();
    for (QGroupBox* g : ui.Frame6) {
        g->setEnabled(individual);
        g->setVisible(individual);
    }
}

void PanelPage::Command5_Click(int index) {
    // An empty result leaves the colour as it was.
    if (const auto c = GetBtnColor(ui.Command5[static_cast<size_t>(index)]))
        options_.setTicketLabelColour(index, *c);
}

void PanelPage::Command6_Click(int index) {
    QLineEdit* box = ui.txtSelectPanel[static_cast<size_t>(index)];
    const QString file = services_.companion.ZrwFileDlg(window(), panelPictureKinds(),
                                                        page::startFolderFor(box->text(), false),
                                                        QStringLiteral("パネル画像の選択"));
    // An empty name means no file was picked and keeps the present path; a path is cleared by
    // emptying the text box.
    if (!file.isEmpty()) options_.setPanelPicturePath(index, file);
}

}  // namespace zarumina
