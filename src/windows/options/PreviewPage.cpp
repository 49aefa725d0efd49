/*
 * Builds the options page for the ticket preview, its plugin and the printed date, and keeps it in
 * step with the shared Options object. The constructor lays out the controls and calls start()
 * last. load shows the settings, connectWriteThrough sends edits of the check box, plugin path and
 * date choice back, and one handler shows or hides both frames. The ability list, plugin comment
 * and fixed date are display only here: the buttons change Options, and load brings the new values
 * into the controls.
 */
#include "windows/options/PreviewPage.h"

#include <QPainter>
#include <algorithm>

#include "platform/CheckBoxValue.h"
#include "platform/Icons.h"
#include "platform/Twips.h"
#include "windows/options/PageControls.h"

namespace zarumina {
namespace {

// Two black strokes corner to corner, as the button's only picture, in the 10 x 10 pixels
// of the button's design at any pixel ratio.
QIcon crossIcon() {
    return drawnIcon([](QPainter& p, const QRectF& r, const QColor& colour) {
        // Scales the 10-unit design to the space given: in a 20 x 20 rectangle k is 2, so the
        // first stroke runs from (2,2) to (18,18) with a pen 3.2 wide. Using the smaller side
        // keeps the cross square.
        const qreal k = std::min(r.width(), r.height()) / 10.0;
        p.setPen(QPen(colour, 1.6 * k));
        const QPointF o = r.topLeft();
        p.drawLine(o + QPointF(1, 1) * k, o + QPointF(9, 9) * k);
        p.drawLine(o + QPointF(9, 1) * k, o + QPointF(1, 9) * k);
    });
}

// "2008/01/05" for 5 January 2008: the year as a plain number, month and day in two digits.
QString dateText(const DialogDate& d) {
    return QStringLiteral("%1/%2/%3")
        .arg(d.Year)
        .arg(d.Month, 2, 10, QLatin1Char('0'))
        .arg(d.Day, 2, 10, QLatin1Char('0'));
}

}  // namespace

PreviewPage::PreviewPage(Options& options, const OptionsPageServices& services, QWidget* parent)
    : OptionsPageFrame(OptionsPage::Preview, QStringLiteral("整理券プレビュー"), options, services,
                       parent) {
    using namespace page;
    ui.chkUseSeiriPrev =
        addCheck(this, QStringLiteral("整理券プレビュー機能を使用する"), 120, 300, 5000, 270);

    ui.Frame10 = addFrame(this, QStringLiteral("整理券プラグイン設定"), 120, 630, 7760, 2640);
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
    // The button has no text, so this name is what a screen reader can announce.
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
    // Base is the palette role a text edit fills its background with; grey marks the field as not
    // editable.
    grey.setColor(QPalette::Base, toQColor(kWindowGrey));
    ui.txtPlginComment->setPalette(grey);

    ui.Frame7 = addFrame(
        this,
        QStringLiteral("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"),
        120, 3330, 7760, 1620);
    // The position in Option4 is the value stored: load reads PrintDate[i] and the write-through
    // passes i to choosePrintDate. 0 is the current date, 1 the date held since route setting, 2
    // the fixed date. Keep this order when adding or moving buttons.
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

    connect(ui.chkUseSeiriPrev, &QCheckBox::stateChanged, this,
            &PreviewPage::chkUseSeiriPrev_Click);
    connect(ui.Command7, &QPushButton::clicked, this, &PreviewPage::Command7_Click);
    // Connects the click to the page's own signal. The page does not pick the plugin file itself;
    // that is left to whoever listens to the signal.
    connect(ui.Command1, &QPushButton::clicked, this, &PreviewPage::pluginButtonClicked);
    connect(ui.Command11, &QPushButton::clicked, this, &PreviewPage::Command11_Click);
    start();
}

void PreviewPage::load(const Options& o) {
    using namespace page;
    const PreviewSettings& v = o.preview();
    loadBox(ui.chkUseSeiriPrev, v.UsePreview);
    loadText(ui.txtSeiriPlgDir, v.PluginFile);
    for (size_t i = 0; i < 3; ++i) loadOption(ui.Option4[i], v.PrintDate[i]);
    if (ui.Label10->text() != v.FixedDate) ui.Label10->setText(v.FixedDate);
    const QStringList lines = o.pluginAbilities();
    // Collects what the list shows now and refills it only if that differs, since clearing the
    // list would lose the selection and scroll position on each load.
    QStringList shown;
    for (int i = 0; i < ui.List1->count(); ++i) shown << ui.List1->item(i)->text();
    if (shown != lines) {
        ui.List1->clear();
        ui.List1->addItems(lines);
    }
    // Compared first for the same reason: setPlainText resets the cursor and scroll position even
    // when the text is equal.
    if (ui.txtPlginComment->toPlainText() != o.pluginComment())
        ui.txtPlginComment->setPlainText(o.pluginComment());
}

void PreviewPage::connectWriteThrough() {
    Options& o = options_;
    writeBox(ui.chkUseSeiriPrev, [&o](int v) { o.setTicketPreviewBox(v); });
    writeText(ui.txtSeiriPlgDir, [&o](const QString& s) { o.setTicketPlugin(s); });
    for (int i = 0; i < 3; ++i)
        writeChoice(ui.Option4[static_cast<size_t>(i)], [&o, i] { o.choosePrintDate(i); });
}

// Called directly because loading an unchanged value into the box emits no signal, which would
// leave the frames as they were.
void PreviewPage::refreshStates() { chkUseSeiriPrev_Click(); }

void PreviewPage::chkUseSeiriPrev_Click() {
    const bool on = checkBoxValue(ui.chkUseSeiriPrev) != 0;
    for (QGroupBox* g : {ui.Frame10, ui.Frame7}) {
        g->setEnabled(on);
        g->setVisible(on);
    }
}

void PreviewPage::Command7_Click() {
    DialogDate date;
    // A result of 0 leaves the stored date alone. Otherwise only the date is written: this handler
    // does not select Option4[2], nor does it set Label10, which gets its text in load.
    if (services_.companion.Call_dlg111(window(), date) != 0)
        options_.setFixedPrintDate(dateText(date));
}

void PreviewPage::Command11_Click() {
    // The three belong together. load shows each from its own value, so clearing just the file
    // would leave the old plugin's abilities and comment beside an empty path.
    options_.setTicketPlugin({});
    options_.setPluginAbilities({});
    options_.setPluginComment({});
}

}  // namespace zarumina
