/*
 * Runs the options dialog, whose six pages are created only when first needed. The constructor
 * sets just the window's face; build() makes the page buttons, "OK" and the pages, either on the
 * first showing or on the first call of controls(). The pages share one options object and one set
 * of services. A checked page button leads to Option1_Click, which shows its page and hides the
 * others, so the order of the buttons and of the pages must stay the same.
 */
#include "windows/frmOption.h"

#include <QButtonGroup>

#include "platform/Fonts.h"
#include "platform/Timing.h"
#include "platform/Twips.h"
#include "platform/WindowOps.h"
#include "windows/options/PageControls.h"

namespace zarumina {

frmOption::frmOption(Options& options, IClock& clock, ICompanion& companion, ISoundPlayer& sound,
                     IFolderOpener& folders, CustomColorTable& customColors, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      options_(options),
      clock_(clock),
      services_{companion, sound, folders, customColors} {
    // The window itself, without its controls: its face is that of the built window.
    setWindowTitle(QStringLiteral("オプション"));
    setFont(systemFont(kPGothic, 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(page::kWindowGrey));
    // Greyed captions must stay readable on the grey face.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, toQColor(page::kDisabledText));
    // palette() returned a copy, so the colours set above take effect only here.
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(tw(9570), tw(5610));
}

// Building comes before QDialog shows the window, so showEvent already finds the pages. Hiding a
// dialog that was never shown builds nothing.
void frmOption::setVisible(bool visible) {
    if (visible) build();
    QDialog::setVisible(visible);
}

frmOption::Ui& frmOption::controls() {
    build();
    return ui;
}

void frmOption::build() {
    // Later showings and calls of controls() stop here, so the widgets and connections are made
    // once.
    if (isBuilt()) return;
    static const char* const kPageButtons[6] = {"運賃データと　放送用データ",
                                                "パネルと整理券番号表示",
                                                "デジタル部品と情報用数字",
                                                "停名の設定",
                                                "サウンド",
                                                "　　整理券　　　プレビュー"};
    // Each button ends above the next one: the first at 45 + 833 = 878, the second starts at 900.
    constexpr int kPageButtonTops[6] = {45, 900, 1740, 2580, 3420, 4260};
    auto* pageButtons = new QButtonGroup(this);
    for (size_t i = 0; i < 6; ++i) {
        ui.Option1[i] = page::addPageButton(this, QString::fromUtf8(kPageButtons[i]), 90,
                                            kPageButtonTops[i], 1250, 833);
        pageButtons->addButton(ui.Option1[i]);
    }
    ui.Command4 = page::addButton(this, QStringLiteral("OK"), 7995, 5145, 1380, 375);
    // Enter in a text box means "OK", never one of the page's small buttons.
    ui.Command4->setDefault(true);

    // The pages in the order of the keyboard's Tab, after the page buttons and "OK".
    ui.foldersPage = new FoldersPage(options_, services_, this);
    ui.panelPage = new PanelPage(options_, services_, this);
    ui.digitsPage = new DigitsPage(options_, services_, this);
    ui.stopNamePage = new StopNamePage(options_, services_, this);
    ui.soundPage = new SoundPage(options_, services_, this);
    ui.previewPage = new PreviewPage(options_, services_, this);
    ui.Frame1 = {ui.foldersPage,  ui.panelPage, ui.digitsPage,
                 ui.stopNamePage, ui.soundPage, ui.previewPage};
    // Each cast picks the part of ui that belongs to one page and fills it from that page, which
    // must exist by now.
    static_cast<FoldersPage::Ui&>(ui) = ui.foldersPage->controls();
    static_cast<PanelPage::Ui&>(ui) = ui.panelPage->controls();
    static_cast<DigitsPage::Ui&>(ui) = ui.digitsPage->controls();
    static_cast<StopNamePage::Ui&>(ui) = ui.stopNamePage->controls();
    static_cast<SoundPage::Ui&>(ui) = ui.soundPage->controls();
    static_cast<PreviewPage::Ui&>(ui) = ui.previewPage->controls();

    ui.Option1[0]->setChecked(true);
    // The buttons are not connected yet, so checking the first one reaches no slot; this call
    // hides the other five pages.
    Option1_Click(0);
    for (size_t i = 0; i < ui.Option1.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(ui.Option1[i], &QPushButton::toggled, this, [this, index](bool on) {
            // Changing from button 0 to 3 toggles both; only the one switched on chooses a page.
            if (on) Option1_Click(index);
        });
    }
    connect(ui.Command4, &QPushButton::clicked, this, &frmOption::Command4_Click);
    connect(ui.previewPage, &PreviewPage::pluginButtonClicked, this,
            &frmOption::pluginButtonClicked);
}

void frmOption::showEvent(QShowEvent* e) {
    // Not on polishing, which Qt does to a hidden window too, at start.
    if (ui.digitsPage != nullptr) ui.digitsPage->placeInformationRows();
    // Minimised, the modal window would leave the panel and the console greyed behind it.
    offerNoMinimiseOrMaximise(*this);
    QDialog::showEvent(e);
}

void frmOption::Form_Load() { options_.Form_Load(clock_.now().date()); }

// index must be 0 to 5, as it also subscripts Frame1.
void frmOption::Option1_Click(int index) {
    for (size_t i = 0; i < ui.Frame1.size(); ++i)
        ui.Frame1[i]->setVisible(static_cast<int>(i) == index);
    ui.Frame1[static_cast<size_t>(index)]->raise();
}

void frmOption::Command4_Click() {
    // Directly connected slots run while the dialog is still open; accept() then closes it.
    emit okClicked();
    accept();
}

}  // namespace zarumina
