#include "windows/frmOption.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "controls/K_Degit.h"
#include "data/SettingsFile.h"
#include "platform/FolderOpener.h"
#include "platform/Fonts.h"
#include "platform/Icons.h"
#include "platform/Timing.h"
#include "platform/Twips.h"
#include "platform/WindowOps.h"
#include "sound/SoundPlayer.h"

namespace zarumina {
namespace {

// Every position below is in twips relative to the control's container (15 twips = 1 px).

constexpr Bgr kWindowGrey = 0xC0C0C0;
constexpr Bgr kDisabledText = 0x707070;

// The colours the colour buttons start with: the ticket-number labels (OFF, ON1, ON2),
// the digits (back, unlit, lit) and the stop names (back, text, "次は").
constexpr Bgr kLabelColours[3] = {0x008000, 0x00C000, 0xC0FFC0};
constexpr Bgr kDigitColours[3] = {0x808080, 0x969696, 0x72D2F8};
constexpr Bgr kStopNameColours[3] = {0x808080, 0x00FFFF, 0x00FFFF};

// The most a text box holds, as Qt's line edit keeps it.
constexpr qsizetype kTextBoxLength = 32767;

QLabel* addLabel(QWidget* parent, const QString& text, int l, int t, int w, int h,
                 bool wrap = false) {
    auto* lb = new QLabel(text, parent);
    placeTw(lb, l, t, w, h);
    lb->setWordWrap(wrap);
    lb->setAlignment(Qt::AlignLeft | (wrap ? Qt::AlignTop : Qt::AlignVCenter));
    return lb;
}

QLineEdit* addText(QWidget* parent, int l, int t, int w, int h) {
    auto* e = new QLineEdit(parent);
    placeTw(e, l, t, w, h);
    return e;
}

QPushButton* addButton(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* b = new QPushButton(text, parent);
    placeTw(b, l, t, w, h);
    b->setAutoDefault(false);
    return b;
}

template <typename Button = ColorButton>
Button* addColorButton(QWidget* parent, Bgr colour, int l, int t, int w, int h) {
    auto* b = new Button({}, parent);
    placeTw(b, l, t, w, h);
    b->setAutoDefault(false);
    b->setBackColor(colour);
    return b;
}

// A colour button of a colour option: its face shows exactly the colour chosen.
ColorButton* addColorSwatch(QWidget* parent, Bgr colour, int l, int t, int w, int h) {
    return addColorButton<ColorSwatchButton>(parent, colour, l, t, w, h);
}

// A page or sub-page button: a checkable push button whose caption wraps.
QPushButton* addPageButton(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* b = addColorButton(parent, kWindowGrey, l, t, w, h);
    b->setText(text);
    b->setCheckable(true);
    return b;
}

QCheckBox* addCheck(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* c = new QCheckBox(text, parent);
    placeTw(c, l, t, w, h);
    return c;
}

QRadioButton* addOption(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* o = new WrapRadioButton(text, parent);
    placeTw(o, l, t, w, h);
    return o;
}

QGroupBox* addFrame(QWidget* parent, const QString& title, int l, int t, int w, int h) {
    auto* g = new QGroupBox(title, parent);
    placeTw(g, l, t, w, h);
    return g;
}

// A drop-down list (no typing) holding texts, without a selection.
QComboBox* addList(QWidget* parent, int l, int t, int w, int h, const QStringList& items = {}) {
    auto* c = new QComboBox(parent);
    placeTw(c, l, t, w, h);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// Groups option buttons that exclude each other, independently of other groups.
void group(QObject* owner, std::initializer_list<QAbstractButton*> buttons) {
    auto* g = new QButtonGroup(owner);
    for (QAbstractButton* b : buttons) g->addButton(b);
}

// Fills a list with the numbers 1..last and selects the first.
void fillNumbers(QComboBox* list, int last) {
    list->clear();
    for (int n = 1; n <= last; ++n) list->addItem(QString::number(n));
    list->setCurrentIndex(0);
}

// The picture frame of each backlight state (OFF, ON1, ON2) with the Option3 indexes of
// its two choices.
struct PictureFrame {
    const char* caption;
    size_t builtIn;  // "内蔵"
    size_t user;     // "ユーザーパネル"
};
constexpr PictureFrame kFrames[3] = {
    {"バックライトOFF時の画像：", 7, 6}, {"ON1の画像：", 3, 2}, {"ON2の画像：", 4, 5}};

// The file kinds of the two file pickers, in the order their dialogs offer them.
const std::vector<FileKind>& panelPictureKinds() {
    static const std::vector<FileKind> kinds = {
        {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("GIF画像(*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")}};
    return kinds;
}

const std::vector<FileKind>& soundKinds() {
    static const std::vector<FileKind> kinds = {
        {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav")},
        {QStringLiteral("MIDIサウンド(*.mid)"), QStringLiteral("*.mid")}};
    return kinds;
}

// Where a picker starts for the path in its box: the folder of that path (for a folder
// box, the path itself when it is a folder), or the working folder when the box is
// empty or its folder does not exist. A relative path counts from the working folder,
// as everything that later uses the box reads it.
QString startFolderFor(const QString& boxText, bool boxHoldsFolder) {
    if (boxText.isEmpty()) return QDir::currentPath();
    const QFileInfo path(QDir::current(), boxText);
    const QString folder =
        boxHoldsFolder && path.isDir() ? path.absoluteFilePath() : path.absolutePath();
    return QFileInfo(folder).isDir() ? folder : QDir::currentPath();
}

// "2008/01/05" for 5 January 2008: the year as a plain number, month and day in two digits.
QString dateText(const DialogDate& d) {
    return QStringLiteral("%1/%2/%3")
        .arg(d.Year)
        .arg(d.Month, 2, 10, QLatin1Char('0'))
        .arg(d.Day, 2, 10, QLatin1Char('0'));
}

// Option buttons as the settings store them: -1 selected, 0 not. Any nonzero value
// selects; 0 leaves the group as it is (one of its buttons stays selected).
int16_t optionValue(const QAbstractButton* b) { return b->isChecked() ? -1 : 0; }
void setOption(QAbstractButton* b, int16_t v) {
    if (v != 0) b->setChecked(true);
}

int16_t listValue(const QComboBox* c) { return static_cast<int16_t>(c->currentIndex()); }

// The same changes on the records, while the controls are not built. An option button
// set to a nonzero value becomes its group's chosen one.
void chooseOption(std::initializer_list<int16_t*> group, int16_t* button, int16_t v) {
    if (v == 0) return;
    for (int16_t* b : group) *b = b == button ? int16_t{-1} : int16_t{0};
}
int16_t checkBoxRecord(int v) { return static_cast<int16_t>(v == 1 || v == 2 ? v : 0); }
// A list takes a position it holds; any other leaves it without a selection.
int16_t listRecord(int v, int size) { return static_cast<int16_t>(v >= 0 && v < size ? v : -1); }
QString textBoxRecord(const QString& text) { return text.left(kTextBoxLength); }

// The options of a window just built, before its load: the one place they are set, since
// the controls are made without values and then take the options kept.
SettingsFile startingPages() {
    SettingsFile o;
    PanelSettings& p = o.Panel;
    p.TicketLabels = 1;
    for (size_t i = 0; i < 3; ++i) p.TicketLabelColors[i] = static_cast<int32_t>(kLabelColours[i]);
    p.NumberingMode = -1;
    p.BuiltInPanels = -1;
    p.BuiltInPicture = {-1, -1, -1};
    DigitSettings& d = o.Digits;
    for (size_t i = 0; i < 3; ++i) d.Colors[i] = static_cast<int32_t>(kDigitColours[i]);
    d.InfoLists = {-1, -1, -1, -1, -1};
    StopNameSettings& n = o.StopName;
    n.BackColor = static_cast<int32_t>(kStopNameColours[0]);
    n.ForeColor = static_cast<int32_t>(kStopNameColours[1]);
    n.TsugiwaColor = static_cast<int32_t>(kStopNameColours[2]);
    n.FontMode = n.TsugiwaMode = n.TsugiwaFontMode = -1;
    SoundSettings& so = o.Sound;
    so.Option2 = {-1, 0, -1, 0};
    so.Option6 = {0, -1};  // the step sound plays while the fare changes
    so.Option7 = {-1, 0};  // the pre-broadcast sound ends before the broadcast
    so.StepColumn = -1;
    o.Preview.PrintDate = {-1, 0, 0};
    return o;
}
int32_t colourValue(const ColorButton* b) { return static_cast<int32_t>(b->BackColor()); }
void setColour(ColorButton* b, int32_t v) { b->setBackColor(static_cast<Bgr>(v)); }

}  // namespace

void WrapRadioButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    QStyle* s = style();
    const int indicatorW = s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &opt, this);
    const int indicatorH = s->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &opt, this);
    const int spacing = s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &opt, this);
    const QFontMetrics fm = fontMetrics();

    // One line is centred in the height; several lines start at the top, the indicator
    // beside the first of them.
    const int textLeft = indicatorW + spacing;
    const QRect area(textLeft, 0, std::max(0, width() - textLeft), height());
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    const QRect bound = fm.boundingRect(area, flags, opt.text);
    const int top = std::max(0, (height() - bound.height()) / 2);
    const QRect textRect = area.adjusted(0, top, 0, 0);

    QStyleOptionButton indicator = opt;
    indicator.rect = QRect(0, top + (fm.height() - indicatorH) / 2, indicatorW, indicatorH);
    p.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);
    p.drawItemText(textRect, flags, opt.palette, isEnabled(), opt.text, QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = bound.translated(0, top).adjusted(-1, 0, 1, 0) & rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapRadioButton::hitButton(const QPoint& pos) const { return rect().contains(pos); }

frmOption::frmOption(IClock& clock, ICompanion& companion, ISoundPlayer& sound,
                     IFolderOpener& folders, CustomColorTable& customColors, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      clock_(clock),
      companion_(companion),
      sound_(sound),
      folders_(folders),
      customColors_(customColors),
      pages_(startingPages()) {
    // The window itself, without its controls: its face is that of the built window.
    setWindowTitle(QStringLiteral("オプション"));
    setFont(systemFont(kPGothic, 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kWindowGrey));
    // Greyed captions must stay readable on the grey face.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, toQColor(kDisabledText));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(tw(9570), tw(5610));
}

void frmOption::setVisible(bool visible) {
    if (visible) build();
    QDialog::setVisible(visible);
}

frmOption::Ui& frmOption::controls() {
    build();
    return ui;
}

void frmOption::build() {
    if (built_) return;
    built_ = true;
    setupUi();
    connectHandlers();
    if (loaded_) Form_Load();
    const SettingsFile kept = pages_;
    setFolderAndPanelPages(kept.Folders, kept.Panel);
    setDigitsPage(kept.Digits);
    setStopNamePage(kept.StopName);
    setSoundPage(kept.Sound);
    setPreviewPage(kept.Preview);
    setPluginAbilities(abilities_);
    setPluginComment(comment_);
    abilities_.clear();
    comment_.clear();
    refreshControlStates();
}

void frmOption::refreshControlStates() {
    Check1_Click();
    Option3_Click(0);
    for (int i = 0; i < 5; ++i) Check3_Click(i);
    chkUseSeiriPrev_Click();
    updateDegitPreview();
}

void frmOption::setupUi() {
    static const char* const kPageButtons[6] = {"運賃データと　放送用データ",
                                                "パネルと整理券番号表示",
                                                "デジタル部品と情報用数字",
                                                "停名の設定",
                                                "サウンド",
                                                "　　整理券　　　プレビュー"};
    static const char* const kPageFrames[6] = {
        "運賃データと放送用データ",
        "パネルと整理券番号表示",
        "デジタル部品と情報用数字",
        "停名の設定",
        "サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
        "整理券プレビュー"};
    constexpr int kPageButtonTops[6] = {45, 900, 1740, 2580, 3420, 4260};
    auto* pages = new QButtonGroup(this);
    for (size_t i = 0; i < 6; ++i) {
        ui.Option1[i] = addPageButton(this, QString::fromUtf8(kPageButtons[i]), 90,
                                      kPageButtonTops[i], 1250, 833);
        pages->addButton(ui.Option1[i]);
        ui.Frame1[i] = addFrame(this, QString::fromUtf8(kPageFrames[i]), 1455, 75, 8000, 5000);
        ui.Frame1[i]->setAutoFillBackground(true);
    }
    ui.Command4 = addButton(this, QStringLiteral("OK"), 7995, 5145, 1380, 375);
    // Enter in a text box means "OK", never one of the page's small buttons.
    ui.Command4->setDefault(true);

    setupPage0();
    setupPage1();
    setupPage2();
    setupPage3();
    setupPage4();
    setupPage5();

    ui.Option1[0]->setChecked(true);
    Option1_Click(0);
}

void frmOption::setupPage0() {
    QWidget* f = ui.Frame1[0];
    static const char* const kHeads[2] = {"運賃データ(*.zfd)のあるフォルダー：",
                                          "放送用データ(*****Tp.csv)のあるフォルダー："};
    static const char* const kOpen[2] = {"上記運賃データの場所をエクスプローラで開く",
                                         "上記放送用データの場所をエクスプローラで開く"};
    for (size_t i = 0; i < 2; ++i) {
        const int top = 360 + static_cast<int>(i) * 1500;
        ui.Label3[i] = addLabel(f, QString::fromUtf8(kHeads[i]), 240, top, 7400, 255);
        ui.Text2[i] = addText(f, 240, top + 285, 6900, 315);
        ui.Command3[i] = addButton(f, QStringLiteral("..."), 7200, top + 285, 525, 315);
        ui.Command10[i] = addButton(f, QString::fromUtf8(kOpen[i]), 240, top + 705, 4800, 375);
    }
}

void frmOption::setupPage1() {
    QWidget* f = ui.Frame1[1];

    // Left: the ticket-number labels of the panel.
    ui.Check1 = addCheck(f, QStringLiteral("整理券番号自動表示機能を使用"), 120, 300, 3600, 270);
    ui.Frame3 = new QFrame(f);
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
        const int left = 90 + static_cast<int>(i) * 1140;
        ui.Label4[i + 2] = addLabel(ui.Frame3, QString::fromUtf8(kStates[i]), left, 1200, 465, 300);
        ui.Command5[i] = addColorSwatch(ui.Frame3, kLabelColours[i], left + 465, 1170, 570, 360);
    }
    ui.Label4[5] = addLabel(ui.Frame3, QStringLiteral("整理券番号表示設定"), 90, 1710, 3420, 255);
    ui.Combo2 = addList(ui.Frame3, 90, 1980, 3420, 330);
    ui.Check2 = addCheck(ui.Frame3, QStringLiteral("数字が1桁の番号は頭に0を付け足す"), 90, 2430,
                         3420, 270);

    // Right: the panel pictures.
    ui.Frame4 = addFrame(f, QStringLiteral("本体パネル"), 3840, 240, 4050, 4710);
    ui.Option3[0] = addOption(ui.Frame4, QStringLiteral("内蔵しているパネルを自動で割り当てる"),
                              120, 270, 3810, 270);
    ui.Option3[1] = addOption(ui.Frame4, QStringLiteral("個別に設定する"), 120, 555, 3810, 270);
    group(this, {ui.Option3[0], ui.Option3[1]});

    for (size_t i = 0; i < 3; ++i) {
        const PictureFrame& pf = kFrames[i];
        QGroupBox* g = addFrame(ui.Frame4, QString::fromUtf8(pf.caption), 120,
                                870 + static_cast<int>(i) * 870, 3810, 840);
        ui.Frame6[i] = g;
        ui.Option3[pf.builtIn] = addOption(g, QStringLiteral("内蔵"), 90, 255, 900, 255);
        ui.Option3[pf.user] = addOption(g, QStringLiteral("ユーザーパネル"), 1050, 255, 2000, 255);
        group(this, {ui.Option3[pf.builtIn], ui.Option3[pf.user]});
        ui.txtSelectPanel[i] = addText(g, 90, 525, 3135, 285);
        ui.Command6[i] = addButton(g, QStringLiteral("..."), 3240, 525, 480, 285);
        g->setVisible(false);
        g->setEnabled(false);
    }

    // The yellow strip lies behind the first line of the note.
    ui.Label12 = new QLabel(ui.Frame4);
    placeTw(ui.Label12, 120, 3510, 3810, 240);
    QPalette yellow = ui.Label12->palette();
    yellow.setColor(QPalette::Window, toQColor(0x00FFFF));
    ui.Label12->setPalette(yellow);
    ui.Label12->setAutoFillBackground(true);
    ui.Label5[1] =
        addLabel(ui.Frame4,
                 QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。"
                                "大きいパネルの場合、はみ出た部分（右・下）が切り取られます。"
                                "逆に小さいパネルの場合は左上から表示され、余白部分はグレーに"
                                "なりますのでご注意ください。"),
                 120, 3510, 3810, 1170, true);
}

void frmOption::setupPage2() {
    QWidget* f = ui.Frame1[2];

    ui.Frame5[0] = addFrame(
        f,
        QStringLiteral("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"),
        120, 270, 7760, 1590);
    static const char* const kColourLabels[3] = {"背景色：", "未発光時の文字色：",
                                                 "発光時の文字色："};
    for (size_t i = 0; i < 3; ++i) {
        const int top = 330 + static_cast<int>(i) * 390;
        ui.Label6[i] =
            addLabel(ui.Frame5[0], QString::fromUtf8(kColourLabels[i]), 240, top, 1800, 300);
        ui.Command8[i] = addColorSwatch(ui.Frame5[0], kDigitColours[i], 2040, top, 900, 300);
    }
    ui.Label6[3] = addLabel(ui.Frame5[0], QStringLiteral("プレビュー"), 3600, 330, 1500, 300);
    ui.K_Degit1 = new K_Degit(&companion_, ui.Frame5[0]);
    ui.K_Degit1->move(tw(3600), tw(720));
    ui.K_Degit1->setValue(QStringLiteral("123"));
    updateDegitPreview();

    // Each box's caption leaves gaps in which its lists stand: the caption pieces after a
    // gap are labels placed right after the list. They are made here in the order of the
    // keyboard's Tab and placed by the captions' widths when the window is first shown
    // (placeInformationRows), so that the hidden window measures no text at start.
    ui.Frame5[1] = addFrame(f, QStringLiteral("情報用数字の設定"), 120, 1980, 7760, 2940);
    QWidget* g = ui.Frame5[1];
    static const char* const kHeads[4] = {"停留所の順番（区間・個数）を、", "整理券番号を、",
                                          "系統番号を、", "データの"};
    for (size_t i = 0; i < 4; ++i) {
        const int top = 330 + static_cast<int>(i) * 435;
        ui.Check3[i] = addCheck(g, QString::fromUtf8(kHeads[i]), 240, top, 2000, 330);
    }
    auto tail = [g](const QString& text) {
        auto* lb = new QLabel(text, g);
        lb->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return lb;
    };
    auto list = [g] { return addList(g, 0, 0, 0, 0); };
    const QString cellTail = QStringLiteral("コマ目に表示する。");
    for (size_t i = 0; i < 3; ++i) {
        ui.Combo4[i] = list();
        ui.check3Tail[i] = tail(cellTail);
    }
    ui.Combo4[4] = list();
    ui.check3ColumnTail = tail(QStringLiteral("列目の値を、"));
    ui.Combo4[3] = list();
    ui.check3Tail[3] = tail(cellTail);
    ui.Check3[4] = addCheck(g, QStringLiteral("0から数える"), 0, 0, 1800, 0);
    for (QComboBox* c : ui.Combo4) c->setEnabled(false);
    ui.Check3[4]->setEnabled(false);

    ui.Label7 =
        addLabel(g,
                 QStringLiteral("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックし"
                                "て設定してください。また、これら情報用数字は運賃の表示よりも優先"
                                "されます。"),
                 240, 2100, 7300, 660, true);
}

void frmOption::placeInformationRows() {
    if (informationRowsPlaced_) return;
    informationRowsPlaced_ = true;
    constexpr int kGapTw = 60;
    constexpr int kCellListW = 900, kColumnListW = 1050, kListH = 330;
    auto leftAfter = [](const QWidget* before) {
        return (before->geometry().right() + 1) * 15 + kGapTw;
    };
    auto placeList = [&](QComboBox* list, const QWidget* before, int width) {
        const QRect r = before->geometry();
        placeTw(list, leftAfter(before), r.top() * 15 + (r.height() * 15 - kListH) / 2, width,
                kListH);
    };
    auto placeTail = [&](QLabel* piece, const QWidget* before) {
        const QRect r = before->geometry();
        piece->setGeometry(tw(leftAfter(before)), r.top(), piece->sizeHint().width(), r.height());
    };
    for (size_t i = 0; i < 4; ++i)
        ui.Check3[i]->resize(ui.Check3[i]->sizeHint().width(), ui.Check3[i]->height());
    for (size_t i = 0; i < 3; ++i) {
        placeList(ui.Combo4[i], ui.Check3[i], kCellListW);
        placeTail(ui.check3Tail[i], ui.Combo4[i]);
    }
    placeList(ui.Combo4[4], ui.Check3[3], kColumnListW);
    placeTail(ui.check3ColumnTail, ui.Combo4[4]);
    placeList(ui.Combo4[3], ui.check3ColumnTail, kCellListW);
    placeTail(ui.check3Tail[3], ui.Combo4[3]);
    const QRect r = ui.check3Tail[0]->geometry();
    placeTw(ui.Check3[4], (r.right() + 1) * 15 + 240, r.top() * 15, 1800, r.height() * 15);
}

void frmOption::showEvent(QShowEvent* e) {
    // Not on polishing, which Qt does to a hidden window too, at start.
    placeInformationRows();
    // Minimised, the modal window would leave the panel and the console greyed behind it.
    offerNoMinimiseOrMaximise(*this);
    QDialog::showEvent(e);
}

void frmOption::setupPage3() {
    QWidget* f = ui.Frame1[3];

    ui.Frame11 = addFrame(f, QStringLiteral("停名部分の設定"), 120, 270, 7760, 1830);
    ui.Label8[0] = addLabel(ui.Frame11, QStringLiteral("背景色："), 240, 345, 900, 300);
    ui.Command9[0] = addColorSwatch(ui.Frame11, kStopNameColours[0], 1140, 345, 900, 300);
    ui.Label8[1] = addLabel(ui.Frame11, QStringLiteral("文字色："), 2520, 345, 900, 300);
    ui.Command9[1] = addColorSwatch(ui.Frame11, kStopNameColours[1], 3420, 345, 900, 300);
    ui.Label9 = addLabel(ui.Frame11, QStringLiteral("フォントオプション："), 240, 825, 1800, 330);
    ui.Combo3 = addList(ui.Frame11, 2040, 825, 3900, 330,
                        {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                         QStringLiteral("漢字はゴシック、それ以外は明朝"),
                         QStringLiteral("漢字は明朝、それ以外はゴシック"),
                         QStringLiteral("英数字はゴシック、それ以外は明朝")});
    ui.Check4 = addCheck(ui.Frame11, QStringLiteral("太字（表示の不具合はサポート対象外）"), 240,
                         1320, 5700, 300);

    ui.Frame12 =
        addFrame(f, QStringLiteral("「次は」の表示設定(データの最初は「次は」は表示されません)"),
                 120, 2280, 7760, 2400);
    ui.Label17 =
        addLabel(ui.Frame12, QStringLiteral("「次は」表示オプション："), 240, 345, 2250, 330);
    ui.Combo6 = addList(
        ui.Frame12, 2490, 345, 3900, 330,
        {QStringLiteral("「次は」表示なし"), QStringLiteral("「次は」を表示（「は」が小さい）"),
         QStringLiteral("「次は」を表示（同じ大きさ）")});
    ui.Label8[2] = addLabel(ui.Frame12, QStringLiteral("「次は」の文字色："), 240, 825, 2250, 300);
    ui.Command9[2] = addColorSwatch(ui.Frame12, kStopNameColours[2], 2490, 825, 900, 300);
    ui.Label16 = addLabel(ui.Frame12, QStringLiteral("フォントオプション："), 240, 1305, 2250, 330);
    ui.Combo5 = addList(ui.Frame12, 2490, 1305, 3900, 330,
                        {QStringLiteral("すべてゴシック体"), QStringLiteral("「は」だけ明朝体"),
                         QStringLiteral("すべて明朝体"), QStringLiteral("「は」だけゴシック体")});
    ui.Check5 = addCheck(ui.Frame12, QStringLiteral("太字（表示の不具合はサポート対象外）"), 240,
                         1800, 5700, 300);
}

void frmOption::setupPage4() {
    QWidget* f = ui.Frame1[4];
    constexpr int kBoxH = 300, kPickW = 495, kPlayW = 330, kGap = 30;

    // A sound box with its play button and its "..." button, from left to the frame's
    // right margin.
    auto soundBox = [&](QWidget* parent, size_t box, int left, int top, int right) {
        const int playLeft = right - kPickW - kGap - kPlayW;
        ui.txtSelectSound[box] = addText(parent, left, top, playLeft - kGap - left, kBoxH);
        QPushButton* play = addButton(parent, {}, playLeft, top, kPlayW, kBoxH);
        play->setIcon(playIcon());
        play->setToolTip(QStringLiteral("このサウンドを再生します"));
        play->setAccessibleName(QStringLiteral("再生"));
        ui.cmdPlaySound[box] = play;
        ui.cmdSelectSound[box] =
            addButton(parent, QStringLiteral("..."), right - kPickW, top, kPickW, kBoxH);
    };

    ui.Label1[0] = addLabel(f, QStringLiteral("系統設定時のサウンド："), 240, 300, 2000, kBoxH);
    soundBox(f, 0, 2280, 300, 7800);
    ui.Label1[1] = addLabel(f, QStringLiteral("リセット時のサウンド："), 240, 660, 2000, kBoxH);
    soundBox(f, 1, 2280, 660, 7800);

    ui.Option5[1] =
        addPageButton(f, QStringLiteral("送り・戻し時のサウンド..."), 120, 1035, 2700, 330);
    ui.Option5[0] = addPageButton(f, QStringLiteral("放送前のサウンド..."), 2880, 1035, 2700, 330);
    group(this, {ui.Option5[0], ui.Option5[1]});

    ui.Frame2[1] = addFrame(f, QStringLiteral("送り・戻し時のサウンド"), 120, 1395, 7760, 3090);
    ui.Frame2[0] = addFrame(
        f,
        QStringLiteral(
            "放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
        120, 1395, 7760, 3090);
    for (QGroupBox* g : ui.Frame2) g->setAutoFillBackground(true);

    // Both frames: a play-mode frame, "always this sound", "chosen by a value", and three
    // boxes for the values 1 to 3.
    constexpr int kRowTop = 1875, kRowStep = 375, kRight = 7680;
    auto valueBoxes = [&](QWidget* g, size_t firstBox, size_t firstLabel) {
        static const char* const kValues[3] = {"「1」の場合", "「2」の場合", "「3」の場合"};
        for (size_t r = 0; r < 3; ++r) {
            const int top = kRowTop + static_cast<int>(r) * kRowStep;
            ui.Label1[firstLabel + r] =
                addLabel(g, QString::fromUtf8(kValues[r]), 1560, top, 1140, kBoxH);
            soundBox(g, firstBox + r, 2700, top, kRight);
        }
    };

    // The head of both frames: the play-mode frame with its synchronous and asynchronous
    // options, then Option2[always] "always this sound" with its box and
    // Option2[always + 1], the sound chosen by a value (which start chosen: startingPages).
    auto soundHead = [&](QGroupBox* g, std::array<QRadioButton*, 2>& mode, const QString& sync,
                         const QString& async, size_t always, size_t alwaysBox,
                         const QString& byValue) {
        QGroupBox* modeFrame = addFrame(g, QStringLiteral("再生方法"), 120, 240, 7560, 765);
        mode[0] = addOption(modeFrame, sync, 120, 225, 7320, 255);
        mode[1] = addOption(modeFrame, async, 120, 480, 7320, 255);
        group(this, {mode[0], mode[1]});
        ui.Option2[always] =
            addOption(g, QStringLiteral("常に右記のサウンドを鳴らす"), 120, 1080, 2580, kBoxH);
        soundBox(g, alwaysBox, 2700, 1080, kRight);
        ui.Option2[always + 1] = addOption(g, byValue, 120, 1410, 7560, 450);
        group(this, {ui.Option2[always], ui.Option2[always + 1]});
        return modeFrame;
    };

    QGroupBox* step = ui.Frame2[1];
    ui.Frame8 = soundHead(step, ui.Option6,
                          QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"),
                          QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"),
                          /*always=*/0, /*alwaysBox=*/7,
                          QStringLiteral("運賃データ(*.zfd)の特定の列のデータから判断して、以下の"
                                         "指定したサウンドを鳴らす（指定した列のデータの内容が1～3"
                                         "以外の場合はサウンドは鳴りません）"));
    // The tall label's second and third lines are left blank for the column list.
    ui.Label1[2] = addLabel(step, QStringLiteral("運賃データの\n\n\n列目\nのデータが、"), 360,
                            kRowTop, 1140, 3 * kRowStep, true);
    {
        const int line = ui.Label1[2]->fontMetrics().lineSpacing() * 15;
        constexpr int kListH = 330;
        ui.Combo1 = addList(step, 360, kRowTop + line + (2 * line - kListH) / 2, 1080, kListH);
    }
    valueBoxes(step, 8, 3);

    QGroupBox* pre = ui.Frame2[0];
    ui.Frame9 = soundHead(
        pre, ui.Option7, QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"),
        QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"),
        /*always=*/2, /*alwaysBox=*/3,
        QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定した"
                       "サウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは"
                       "鳴りません）"));
    valueBoxes(pre, 4, 9);

    ui.Label1[7] =
        addLabel(f,
                 QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止すること"
                                "がありますので、あらかじめご了承ください。"),
                 240, 4530, 7640, 450, true);

    ui.Option5[1]->setChecked(true);
    Option5_Click(1);
}

namespace {

// Two black strokes corner to corner, as the button's only picture, in the 10 x 10 pixels
// of the button's design at any pixel ratio.
QIcon crossIcon() {
    return drawnIcon([](QPainter& p, const QRectF& r, const QColor& colour) {
        const qreal k = std::min(r.width(), r.height()) / 10.0;
        p.setPen(QPen(colour, 1.6 * k));
        const QPointF o = r.topLeft();
        p.drawLine(o + QPointF(1, 1) * k, o + QPointF(9, 9) * k);
        p.drawLine(o + QPointF(9, 1) * k, o + QPointF(1, 9) * k);
    });
}

}  // namespace

void frmOption::setPluginAbilities(const QStringList& lines) {
    if (!built_) {
        abilities_ = lines;
        return;
    }
    ui.List1->clear();
    ui.List1->addItems(lines);
}

QStringList frmOption::pluginAbilities() const {
    if (!built_) return abilities_;
    QStringList lines;
    for (int i = 0; i < ui.List1->count(); ++i) lines << ui.List1->item(i)->text();
    return lines;
}

void frmOption::setPluginComment(const QString& text) {
    if (built_)
        ui.txtPlginComment->setPlainText(text);
    else
        comment_ = text;
}

QString frmOption::pluginComment() const {
    return built_ ? ui.txtPlginComment->toPlainText() : comment_;
}

void frmOption::Command11_Click() {
    ui.txtSeiriPlgDir->clear();
    ui.List1->clear();
    ui.txtPlginComment->clear();
}

void frmOption::setupPage5() {
    QWidget* f = ui.Frame1[5];
    ui.chkUseSeiriPrev =
        addCheck(f, QStringLiteral("整理券プレビュー機能を使用する"), 120, 300, 5000, 270);

    ui.Frame10 = addFrame(f, QStringLiteral("整理券プラグイン設定"), 120, 630, 7760, 2640);
    ui.Label2 =
        addLabel(ui.Frame10,
                 QStringLiteral("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れ"
                                "ないでください）："),
                 225, 225, 7400, 240);
    ui.txtSeiriPlgDir = addText(ui.Frame10, 225, 465, 6225, 300);
    ui.Command1 = addButton(ui.Frame10, QStringLiteral("..."), 6465, 465, 525, 300);
    // A close cross, drawn, so that no symbol font is needed.
    ui.Command11 = addButton(ui.Frame10, QString(), 7035, 465, 525, 300);
    ui.Command11->setIcon(crossIcon());
    ui.Command11->setIconSize(QSize(10, 10));
    ui.Command11->setAccessibleName(QStringLiteral("×"));
    ui.Label11 =
        addLabel(ui.Frame10, QStringLiteral("上記プラグインのプロパティ："), 90, 780, 4515, 240);
    ui.List1 = new QListWidget(ui.Frame10);
    placeTw(ui.List1, 90, 1020, 4515, 1500);
    ui.Label13 =
        addLabel(ui.Frame10, QStringLiteral("上記プラグインの特記事項："), 4665, 780, 2955, 240);
    ui.txtPlginComment = new QPlainTextEdit(ui.Frame10);
    placeTw(ui.txtPlginComment, 4665, 1005, 2955, 1515);
    ui.txtPlginComment->setReadOnly(true);
    ui.txtPlginComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette grey = ui.txtPlginComment->palette();
    grey.setColor(QPalette::Base, toQColor(kWindowGrey));
    ui.txtPlginComment->setPalette(grey);

    ui.Frame7 = addFrame(
        f, QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
        120, 3330, 7760, 1620);
    ui.Option4[0] = addOption(
        ui.Frame7,
        QStringLiteral("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), 120,
        255, 7500, 255);
    ui.Option4[1] =
        addOption(ui.Frame7, QStringLiteral("システムの日付を使用（系統設定した時点の日付を保持）"),
                  120, 510, 7500, 255);
    ui.Label14 =
        addLabel(ui.Frame7,
                 QStringLiteral("系統設定した際の日付が保持され、日付が途中で変わっても次回系統"
                                "設定するまで整理券の日付変更を行いません。"),
                 420, 765, 7200, 450, true);
    ui.Option4[2] = addOption(ui.Frame7, QStringLiteral("右記の日付に固定"), 120, 1260, 2200, 300);
    group(this, {ui.Option4[0], ui.Option4[1], ui.Option4[2]});
    ui.Label10 = addLabel(ui.Frame7, {}, 2400, 1245, 1500, 330);
    ui.Label10->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ui.Label10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui.Command7 = addButton(ui.Frame7, QStringLiteral("日付選択..."), 4020, 1230, 1300, 360);

    for (QGroupBox* g : {ui.Frame10, ui.Frame7}) {
        g->setVisible(false);
        g->setEnabled(false);
    }
}

void frmOption::connectHandlers() {
    for (size_t i = 0; i < ui.Option1.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Option1[i], &QPushButton::toggled, this, [this, index](bool on) {
            if (on) Option1_Click(index);
        });
    }
    for (size_t i = 0; i < ui.Option5.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Option5[i], &QPushButton::toggled, this, [this, index](bool on) {
            if (on) Option5_Click(index);
        });
    }
    connect(ui.Check1, &QCheckBox::stateChanged, this, &frmOption::Check1_Click);
    for (size_t i = 0; i < ui.Option3.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Option3[i], &QRadioButton::toggled, this, [this, index](bool on) {
            if (on) Option3_Click(index);
        });
    }
    for (size_t i = 0; i < ui.Check3.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Check3[i], &QCheckBox::stateChanged, this,
                [this, index] { Check3_Click(index); });
    }
    connect(ui.chkUseSeiriPrev, &QCheckBox::stateChanged, this, &frmOption::chkUseSeiriPrev_Click);
    connect(ui.Command4, &QPushButton::clicked, this, &frmOption::Command4_Click);

    // A button array's clicks reach its handler with the button's index. The sound boxes
    // have no index 2, so their arrays have a gap there.
    auto clicks = [this](const auto& buttons, void (frmOption::*handler)(int)) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == nullptr) continue;
            const int index = static_cast<int>(i);
            connect(buttons[i], &QPushButton::clicked, this,
                    [this, handler, index] { (this->*handler)(index); });
        }
    };
    clicks(ui.Command3, &frmOption::Command3_Click);
    clicks(ui.Command10, &frmOption::Command10_Click);
    clicks(ui.Command5, &frmOption::Command5_Click);
    clicks(ui.Command6, &frmOption::Command6_Click);
    clicks(ui.Command8, &frmOption::Command8_Click);
    clicks(ui.Command9, &frmOption::Command9_Click);
    clicks(ui.cmdSelectSound, &frmOption::cmdSelectSound_Click);
    clicks(ui.cmdPlaySound, &frmOption::cmdPlaySound_Click);
    connect(ui.Command7, &QPushButton::clicked, this, &frmOption::Command7_Click);
    connect(ui.Command1, &QPushButton::clicked, this, &frmOption::pluginButtonClicked);
    connect(ui.Command11, &QPushButton::clicked, this, &frmOption::Command11_Click);
    for (QLabel* piece : ui.check3Tail) piece->installEventFilter(this);
    ui.check3ColumnTail->installEventFilter(this);
}

bool frmOption::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        QCheckBox* box = nullptr;
        for (size_t i = 0; i < ui.check3Tail.size(); ++i)
            if (watched == ui.check3Tail[i]) box = ui.Check3[i];
        if (watched == ui.check3ColumnTail) box = ui.Check3[3];
        if (box != nullptr && box->isEnabled()) {
            box->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmOption::Form_Load() {
    loaded_ = true;
    if (!built_) {
        // The lists are filled with their entries, the first chosen, when the controls
        // are built; today's date is that of the load.
        pages_.Panel.NumberingMode = 0;
        pages_.Digits.InfoLists = {0, 0, 0, 0, 0};
        pages_.Sound.StepColumn = 0;
        pages_.Preview.FixedDate = dateYyyyMmDd(clock_.now().date());
        return;
    }
    ui.K_Degit1->setDegitSize(0);
    for (size_t i = 0; i < 4; ++i) fillNumbers(ui.Combo4[i], 18);
    fillNumbers(ui.Combo1, 150);
    fillNumbers(ui.Combo4[4], 150);
    AddComboItem();
    ui.Label10->setText(dateYyyyMmDd(clock_.now().date()));
}

void frmOption::AddComboItem() {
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
        QString text = QString::fromUtf8(e.base) + u' ' + QString::number(e.number);
        if (ui.Combo2->count() == 0) text += QStringLiteral(" （既定の表示）");
        ui.Combo2->addItem(text);
    }
    ui.Combo2->setCurrentIndex(0);
}

void frmOption::Option1_Click(int index) {
    for (size_t i = 0; i < ui.Frame1.size(); ++i)
        ui.Frame1[i]->setVisible(static_cast<int>(i) == index);
    ui.Frame1[static_cast<size_t>(index)]->raise();
}

void frmOption::Option5_Click(int index) {
    for (size_t i = 0; i < ui.Frame2.size(); ++i)
        ui.Frame2[i]->setVisible(static_cast<int>(i) == index);
    ui.Frame2[static_cast<size_t>(index)]->raise();
}

void frmOption::Check1_Click() { ui.Frame3->setEnabled(value(ui.Check1) != 0); }

void frmOption::Option3_Click(int) {
    const bool individual = !ui.Option3[0]->isChecked();
    for (QGroupBox* g : ui.Frame6) {
        g->setEnabled(individual);
        g->setVisible(individual);
    }
}

void frmOption::Check3_Click(int index) {
    const bool on = value(ui.Check3[static_cast<size_t>(index)]) != 0;
    switch (index) {
        case 0:
            ui.Combo4[0]->setEnabled(on);
            ui.Check3[4]->setEnabled(on);
            break;
        case 1:
            ui.Combo4[1]->setEnabled(on);
            break;
        case 2:
            ui.Combo4[2]->setEnabled(on);
            break;
        case 3:
            ui.Combo4[3]->setEnabled(on);
            ui.Combo4[4]->setEnabled(on);
            break;
        default:  // "0から数える" only changes how the stop order is counted
            break;
    }
}

void frmOption::chkUseSeiriPrev_Click() {
    const bool on = value(ui.chkUseSeiriPrev) != 0;
    for (QGroupBox* g : {ui.Frame10, ui.Frame7}) {
        g->setEnabled(on);
        g->setVisible(on);
    }
}

void frmOption::Command4_Click() {
    emit okClicked();
    accept();
}

QString frmOption::GetPathString(const QString& start) {
    return companion_.ZrwFolderDlg(this, QStringLiteral("フォルダーを選択してください"),
                                   startFolderFor(start, /*boxHoldsFolder=*/true));
}

void frmOption::GetBtnColor(ColorButton* button) {
    Bgr colour = button->BackColor();
    if (companion_.ZrwChooseColor(this, colour, customColors_) != 0) button->setBackColor(colour);
}

void frmOption::Command3_Click(int index) {
    QLineEdit* box = ui.Text2[static_cast<size_t>(index)];
    const QString folder = GetPathString(box->text());
    if (!folder.isEmpty()) box->setText(folder);
}

void frmOption::Command10_Click(int index) {
    // Only ever a folder is shown: a box naming a file, a program or nothing that exists
    // opens nothing (and says nothing, as a failing open does).
    const QString text = ui.Text2[static_cast<size_t>(index)]->text();
    if (text.isEmpty()) return;
    const QFileInfo folder(QDir::current(), text);
    if (!folder.isDir()) return;
    folders_.openFolder(folder.absoluteFilePath());
}

void frmOption::Command5_Click(int index) { GetBtnColor(ui.Command5[static_cast<size_t>(index)]); }

void frmOption::Command6_Click(int index) {
    QLineEdit* box = ui.txtSelectPanel[static_cast<size_t>(index)];
    const QString file =
        companion_.ZrwFileDlg(this, panelPictureKinds(), startFolderFor(box->text(), false),
                              QStringLiteral("パネル画像の選択"));
    if (!file.isEmpty()) box->setText(file);
}

void frmOption::Command8_Click(int index) {
    GetBtnColor(ui.Command8[static_cast<size_t>(index)]);
    updateDegitPreview();
}

void frmOption::Command9_Click(int index) { GetBtnColor(ui.Command9[static_cast<size_t>(index)]); }

void frmOption::cmdSelectSound_Click(int index) {
    QLineEdit* box = ui.txtSelectSound[static_cast<size_t>(index)];
    const QString file = companion_.ZrwFileDlg(
        this, soundKinds(), startFolderFor(box->text(), false), QStringLiteral("サウンドの選択"));
    if (!file.isEmpty()) box->setText(file);
}

void frmOption::cmdPlaySound_Click(int index) {
    // "S4" is the channel nothing else plays on: a trial never cuts off a key or step
    // sound, and an empty or missing file is silence.
    sound_.PlaySoundFile(ui.txtSelectSound[static_cast<size_t>(index)]->text(),
                         QStringLiteral("S4"), false, 0);
}

void frmOption::Command7_Click() {
    DialogDate date;
    if (companion_.Call_dlg111(this, date) != 0) ui.Label10->setText(dateText(date));
}

const SettingsFile& frmOption::pages() const {
    if (built_) readControls();
    return pages_;
}

void frmOption::readControls() const {
    pages_.Folders.FareFolder = ui.Text2[0]->text();
    pages_.Folders.BroadcastFolder = ui.Text2[1]->text();

    PanelSettings& p = pages_.Panel;
    p.TicketLabels = static_cast<int16_t>(value(ui.Check1));
    for (size_t i = 0; i < 3; ++i) p.TicketLabelColors[i] = colourValue(ui.Command5[i]);
    p.NumberingMode = listValue(ui.Combo2);
    p.ZeroPad = static_cast<int16_t>(value(ui.Check2));
    p.BuiltInPanels = optionValue(ui.Option3[0]);
    p.IndividualPanels = optionValue(ui.Option3[1]);
    for (size_t i = 0; i < 3; ++i) {
        p.BuiltInPicture[i] = optionValue(ui.Option3[kFrames[i].builtIn]);
        p.UserPicture[i] = optionValue(ui.Option3[kFrames[i].user]);
        p.PictureFiles[i] = ui.txtSelectPanel[i]->text();
    }

    DigitSettings& d = pages_.Digits;
    for (size_t i = 0; i < 3; ++i) d.Colors[i] = colourValue(ui.Command8[i]);
    for (size_t i = 0; i < 5; ++i) {
        d.InfoBoxes[i] = static_cast<int16_t>(value(ui.Check3[i]));
        d.InfoLists[i] = listValue(ui.Combo4[i]);
    }

    StopNameSettings& n = pages_.StopName;
    n.BackColor = colourValue(ui.Command9[0]);
    n.ForeColor = colourValue(ui.Command9[1]);
    n.FontMode = listValue(ui.Combo3);
    n.Bold = static_cast<int16_t>(value(ui.Check4));
    n.TsugiwaMode = listValue(ui.Combo6);
    n.TsugiwaColor = colourValue(ui.Command9[2]);
    n.TsugiwaFontMode = listValue(ui.Combo5);
    n.TsugiwaBold = static_cast<int16_t>(value(ui.Check5));

    SoundSettings& o = pages_.Sound;
    for (size_t i = 0; i < o.Sounds.size(); ++i)
        o.Sounds[i] = i == 2 ? QString() : ui.txtSelectSound[i]->text();
    for (size_t i = 0; i < 4; ++i) o.Option2[i] = optionValue(ui.Option2[i]);
    for (size_t i = 0; i < 2; ++i) {
        o.Option6[i] = optionValue(ui.Option6[i]);
        o.Option7[i] = optionValue(ui.Option7[i]);
    }
    o.StepColumn = listValue(ui.Combo1);

    PreviewSettings& v = pages_.Preview;
    v.UsePreview = static_cast<int16_t>(value(ui.chkUseSeiriPrev));
    v.PluginFile = ui.txtSeiriPlgDir->text();
    for (size_t i = 0; i < 3; ++i) v.PrintDate[i] = optionValue(ui.Option4[i]);
    v.FixedDate = ui.Label10->text();
}

void frmOption::GetOptionInfo(SettingsFile& s) const {
    const SettingsFile& o = pages();
    s.Folders = o.Folders;
    s.Panel = o.Panel;
    s.Digits = o.Digits;
    s.StopName = o.StopName;
    s.Sound = o.Sound;
    s.Preview = o.Preview;
}

void frmOption::SetOptionInfo(const SettingsFile& s) {
    setFolderAndPanelPages(s.Folders, s.Panel);
    emit panelPicturesSet();
    setDigitsPage(s.Digits);
    setStopNamePage(s.StopName);
    setSoundPage(s.Sound);
    setPreviewPage(s.Preview);
    // The plugin's abilities, comment, companies and ticket size come from its file.
    emit pluginFileSet(s.Preview.PluginFile);
}

void frmOption::setFolderAndPanelPages(const FolderSettings& f, const PanelSettings& p) {
    if (!built_) {
        pages_.Folders.FareFolder = textBoxRecord(f.FareFolder);
        pages_.Folders.BroadcastFolder = textBoxRecord(f.BroadcastFolder);
        PanelSettings& q = pages_.Panel;
        q.TicketLabels = checkBoxRecord(p.TicketLabels);
        q.TicketLabelColors = p.TicketLabelColors;
        q.NumberingMode = listRecord(p.NumberingMode, loaded_ ? kNumberingListSize : 0);
        q.ZeroPad = checkBoxRecord(p.ZeroPad);
        chooseOption({&q.BuiltInPanels, &q.IndividualPanels}, &q.BuiltInPanels, p.BuiltInPanels);
        chooseOption({&q.BuiltInPanels, &q.IndividualPanels}, &q.IndividualPanels,
                     p.IndividualPanels);
        for (size_t i = 0; i < 3; ++i) {
            const auto group = {&q.BuiltInPicture[i], &q.UserPicture[i]};
            chooseOption(group, &q.BuiltInPicture[i], p.BuiltInPicture[i]);
            chooseOption(group, &q.UserPicture[i], p.UserPicture[i]);
        }
        for (size_t i = 0; i < 3; ++i) q.PictureFiles[i] = textBoxRecord(p.PictureFiles[i]);
        return;
    }
    ui.Text2[0]->setText(f.FareFolder);
    ui.Text2[1]->setText(f.BroadcastFolder);
    setValue(ui.Check1, p.TicketLabels);
    for (size_t i = 0; i < 3; ++i) setColour(ui.Command5[i], p.TicketLabelColors[i]);
    ui.Combo2->setCurrentIndex(p.NumberingMode);
    setValue(ui.Check2, p.ZeroPad);
    setOption(ui.Option3[0], p.BuiltInPanels);
    setOption(ui.Option3[1], p.IndividualPanels);
    for (size_t i = 0; i < 3; ++i) {
        setOption(ui.Option3[kFrames[i].builtIn], p.BuiltInPicture[i]);
        setOption(ui.Option3[kFrames[i].user], p.UserPicture[i]);
    }
    for (size_t i = 0; i < 3; ++i) ui.txtSelectPanel[i]->setText(p.PictureFiles[i]);
}

void frmOption::setDigitsPage(const DigitSettings& d) {
    if (!built_) {
        DigitSettings& q = pages_.Digits;
        q.Colors = d.Colors;
        for (size_t i = 0; i < 5; ++i) {
            q.InfoBoxes[i] = checkBoxRecord(d.InfoBoxes[i]);
            const int size = !loaded_ ? 0 : i == 4 ? kColumnListSize : kCellListSize;
            q.InfoLists[i] = listRecord(d.InfoLists[i], size);
        }
        return;
    }
    // The colours, then each information digit's box before its lists.
    for (size_t i = 0; i < 3; ++i) setColour(ui.Command8[i], d.Colors[i]);
    setValue(ui.Check3[0], d.InfoBoxes[0]);
    ui.Combo4[0]->setCurrentIndex(d.InfoLists[0]);
    setValue(ui.Check3[4], d.InfoBoxes[4]);
    setValue(ui.Check3[1], d.InfoBoxes[1]);
    ui.Combo4[1]->setCurrentIndex(d.InfoLists[1]);
    setValue(ui.Check3[2], d.InfoBoxes[2]);
    ui.Combo4[2]->setCurrentIndex(d.InfoLists[2]);
    setValue(ui.Check3[3], d.InfoBoxes[3]);
    ui.Combo4[4]->setCurrentIndex(d.InfoLists[4]);
    ui.Combo4[3]->setCurrentIndex(d.InfoLists[3]);
    updateDegitPreview();
}

void frmOption::setStopNamePage(const StopNameSettings& n) {
    if (!built_) {
        StopNameSettings& q = pages_.StopName;
        q.BackColor = n.BackColor;
        q.ForeColor = n.ForeColor;
        q.FontMode = listRecord(n.FontMode, kFontListSize);
        q.Bold = checkBoxRecord(n.Bold);
        q.TsugiwaMode = listRecord(n.TsugiwaMode, kTsugiwaModeListSize);
        q.TsugiwaColor = n.TsugiwaColor;
        q.TsugiwaFontMode = listRecord(n.TsugiwaFontMode, kTsugiwaFontListSize);
        q.TsugiwaBold = checkBoxRecord(n.TsugiwaBold);
        return;
    }
    setColour(ui.Command9[0], n.BackColor);
    setColour(ui.Command9[1], n.ForeColor);
    ui.Combo3->setCurrentIndex(n.FontMode);
    setValue(ui.Check4, n.Bold);
    ui.Combo6->setCurrentIndex(n.TsugiwaMode);
    setColour(ui.Command9[2], n.TsugiwaColor);
    ui.Combo5->setCurrentIndex(n.TsugiwaFontMode);
    setValue(ui.Check5, n.TsugiwaBold);
}

void frmOption::setSoundPage(const SoundSettings& o) {
    if (!built_) {
        SoundSettings& q = pages_.Sound;
        for (size_t box = 0; box < q.Sounds.size(); ++box)
            if (box != 2) q.Sounds[box] = textBoxRecord(o.Sounds[box]);
        chooseOption({&q.Option6[0], &q.Option6[1]}, &q.Option6[0], o.Option6[0]);
        chooseOption({&q.Option6[0], &q.Option6[1]}, &q.Option6[1], o.Option6[1]);
        chooseOption({&q.Option2[0], &q.Option2[1]}, &q.Option2[0], o.Option2[0]);
        chooseOption({&q.Option2[0], &q.Option2[1]}, &q.Option2[1], o.Option2[1]);
        q.StepColumn = listRecord(o.StepColumn, loaded_ ? kColumnListSize : 0);
        chooseOption({&q.Option7[0], &q.Option7[1]}, &q.Option7[0], o.Option7[0]);
        chooseOption({&q.Option7[0], &q.Option7[1]}, &q.Option7[1], o.Option7[1]);
        chooseOption({&q.Option2[2], &q.Option2[3]}, &q.Option2[2], o.Option2[2]);
        chooseOption({&q.Option2[2], &q.Option2[3]}, &q.Option2[3], o.Option2[3]);
        return;
    }
    // The two top boxes, the step sound, the pre-broadcast sound.
    for (size_t box : {0, 1}) ui.txtSelectSound[box]->setText(o.Sounds[box]);
    setOption(ui.Option6[0], o.Option6[0]);
    setOption(ui.Option6[1], o.Option6[1]);
    setOption(ui.Option2[0], o.Option2[0]);
    setOption(ui.Option2[1], o.Option2[1]);
    ui.txtSelectSound[7]->setText(o.Sounds[7]);
    ui.Combo1->setCurrentIndex(o.StepColumn);
    for (size_t box : {8, 9, 10}) ui.txtSelectSound[box]->setText(o.Sounds[box]);
    setOption(ui.Option7[0], o.Option7[0]);
    setOption(ui.Option7[1], o.Option7[1]);
    setOption(ui.Option2[2], o.Option2[2]);
    setOption(ui.Option2[3], o.Option2[3]);
    for (size_t box : {3, 4, 5, 6}) ui.txtSelectSound[box]->setText(o.Sounds[box]);
}

void frmOption::setPreviewPage(const PreviewSettings& v) {
    if (!built_) {
        PreviewSettings& q = pages_.Preview;
        q.UsePreview = checkBoxRecord(v.UsePreview);
        q.PluginFile = textBoxRecord(v.PluginFile);
        for (size_t i = 0; i < 3; ++i)
            chooseOption({&q.PrintDate[0], &q.PrintDate[1], &q.PrintDate[2]}, &q.PrintDate[i],
                         v.PrintDate[i]);
        q.FixedDate = v.FixedDate;
        return;
    }
    setValue(ui.chkUseSeiriPrev, v.UsePreview);
    ui.txtSeiriPlgDir->setText(v.PluginFile);
    for (size_t i = 0; i < 3; ++i) setOption(ui.Option4[i], v.PrintDate[i]);
    ui.Label10->setText(v.FixedDate);
}

int frmOption::printDateMode() const {
    const std::array<int16_t, 3>& d = pages().Preview.PrintDate;
    return d[0] != 0 ? 0 : d[1] != 0 ? 1 : 2;
}

Bgr frmOption::stopNameColour(int i) const {
    const StopNameSettings& n = pages().StopName;
    return static_cast<Bgr>(i == 0 ? n.BackColor : i == 1 ? n.ForeColor : n.TsugiwaColor);
}

void frmOption::setStopNameColour(int i, Bgr c) {
    if (built_) {
        ui.Command9[static_cast<size_t>(i)]->setBackColor(c);
        return;
    }
    StopNameSettings& n = pages_.StopName;
    (i == 0 ? n.BackColor : i == 1 ? n.ForeColor : n.TsugiwaColor) = static_cast<int32_t>(c);
}

void frmOption::setTicketLabelsBox(int v) {
    if (built_)
        setValue(ui.Check1, v);
    else
        pages_.Panel.TicketLabels = checkBoxRecord(v);
}

void frmOption::setTicketLabelColour(int state, Bgr c) {
    if (built_)
        ui.Command5[static_cast<size_t>(state)]->setBackColor(c);
    else
        pages_.Panel.TicketLabelColors[static_cast<size_t>(state)] = static_cast<int32_t>(c);
}

QString frmOption::pluginStartFolder() const {
    const QString plugin = ticketPlugin();
    if (!plugin.isEmpty()) return startFolderFor(plugin, /*boxHoldsFolder=*/false);
    // No plugin yet: the plugins that come with the program lie in "plugins" of the folder
    // it runs in.
    const QFileInfo plugins(QDir::current(), QStringLiteral("plugins"));
    return plugins.isDir() ? plugins.absoluteFilePath() : QDir::currentPath();
}

void frmOption::setTicketPlugin(const QString& file) {
    if (built_)
        ui.txtSeiriPlgDir->setText(file);
    else
        pages_.Preview.PluginFile = textBoxRecord(file);
}

void frmOption::setDigitColour(int i, Bgr c) {
    if (!built_) {
        pages_.Digits.Colors[static_cast<size_t>(i)] = static_cast<int32_t>(c);
        return;
    }
    ui.Command8[static_cast<size_t>(i)]->setBackColor(c);
    updateDegitPreview();
}

void frmOption::updateDegitPreview() {
    ui.K_Degit1->setColors(ui.Command8[0]->BackColor(), ui.Command8[1]->BackColor(),
                           ui.Command8[2]->BackColor());
}

}  // namespace zarumina
