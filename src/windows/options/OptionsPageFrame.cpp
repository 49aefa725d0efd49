/*
 * Holds what the option pages share: their common frame, the start-up sequence, the pickers and
 * the two-way link between controls and options. A control's change passes through writing(),
 * which raises writingThrough_ while the setter runs. The handler of Options::changed looks at
 * that flag, so a page reloads for changes made elsewhere but not for its own.
 */
#include "windows/options/OptionsPageFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "platform/CheckBoxValue.h"
#include "platform/Twips.h"
#include "windows/options/PageControls.h"

namespace zarumina {

OptionsPageFrame::OptionsPageFrame(OptionsPage page, const QString& title, Options& options,
                                   const OptionsPageServices& services, QWidget* parent)
    : QGroupBox(title, parent), options_(options), services_(services), page_(page) {
    placeTw(this, 1455, 75, 8000, 5000);
    // All pages take the same rectangle, so the one in front needs a filled background to hide
    // those behind it.
    setAutoFillBackground(true);
}

// Called at the end of the derived constructor, where the virtual calls reach that page's
// overrides; from this class's constructor they would not. Loading comes before
// connectWriteThrough so that the first values are not written back as if they were changes.
void OptionsPageFrame::start() {
    if (options_.listsFilled()) fillLists();
    load(options_);
    connectWriteThrough();
    // From now on the controls follow every change of the options made elsewhere; the
    // lists get their entries before the options choose in them.
    connect(&options_, &Options::loaded, this, [this] { fillLists(); });
    connect(&options_, &Options::changed, this, [this](OptionsPage page) {
        if (page == page_ && !writingThrough_) load(options_);
    });
    refreshStates();
}

QString OptionsPageFrame::GetPathString(const QString& start) {
    return services_.companion.ZrwFolderDlg(window(),
                                            QStringLiteral("フォルダーを選択してください"),
                                            page::startFolderFor(start, /*boxHoldsFolder=*/true));
}

std::optional<Bgr> OptionsPageFrame::GetBtnColor(const ColorButton* button) {
    Bgr colour = button->BackColor();
    // colour goes in as the dialog's starting colour and comes back as the chosen one; 0 means
    // cancelled.
    if (services_.companion.ZrwChooseColor(window(), colour, services_.customColors) == 0)
        return std::nullopt;
    return colour;
}

// Restores the earlier value instead of false, because a setter can lead to a further control
// change and so to a nested call. Clearing the flag there would let the page reload while the
// outer change is still being written.
void OptionsPageFrame::writing(const std::function<void()>& change) {
    const bool outer = writingThrough_;
    writingThrough_ = true;
    change();
    writingThrough_ = outer;
}

void OptionsPageFrame::writeText(QLineEdit* box, std::function<void(const QString&)> setter) {
    connect(box, &QLineEdit::textChanged, this,
            [this, setter](const QString& s) { writing([&] { setter(s); }); });
}

void OptionsPageFrame::writeBox(QCheckBox* box, std::function<void(int)> setter) {
    connect(box, &QCheckBox::stateChanged, this,
            [this, setter, box] { writing([&] { setter(checkBoxValue(box)); }); });
}

void OptionsPageFrame::writeColour(ColorButton* button, std::function<void(Bgr)> setter) {
    connect(button, &ColorButton::backColorChanged, this,
            [this, setter](Bgr c) { writing([&] { setter(c); }); });
}

// The setter gets the position counted from 0, or -1 when the list loses its selection.
void OptionsPageFrame::writeList(QComboBox* list, std::function<void(int)> setter) {
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, setter](int i) { writing([&] { setter(i); }); });
}

void OptionsPageFrame::writeChoice(QAbstractButton* button, std::function<void()> choose) {
    connect(button, &QAbstractButton::toggled, this, [this, choose](bool on) {
        if (on) writing(choose);
    });
}

}  // namespace zarumina
