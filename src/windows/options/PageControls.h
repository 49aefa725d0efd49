#pragma once
// What the pages of the options window are built of: the kinds of control they place at
// positions in twips, the window's grey, the loading of a control from an option and
// where a picker starts.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

#include "platform/Color.h"
#include "platform/ColorButtons.h"

namespace zarumina {

// An option button whose caption wraps inside its rectangle, for the long choices of the
// sound page; the whole rectangle takes the click.
class WrapRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
};

namespace page {

// The face of the window, its pages and its page buttons; greyed captions in a darker
// grey, so that they stay readable on it.
constexpr Bgr kWindowGrey = 0xC0C0C0;
constexpr Bgr kDisabledText = 0x707070;

// Every position is in twips relative to the control's container (15 twips = 1 px).
QLabel* addLabel(QWidget* parent, const QString& text, int l, int t, int w, int h,
                 bool wrap = false);
QLineEdit* addText(QWidget* parent, int l, int t, int w, int h);
QPushButton* addButton(QWidget* parent, const QString& text, int l, int t, int w, int h);
// A colour button of a colour option: its face shows exactly the colour chosen.
ColorButton* addColorSwatch(QWidget* parent, Bgr colour, int l, int t, int w, int h);
// A page or sub-page button: a checkable push button whose caption wraps.
QPushButton* addPageButton(QWidget* parent, const QString& text, int l, int t, int w, int h);
QCheckBox* addCheck(QWidget* parent, const QString& text, int l, int t, int w, int h);
QRadioButton* addOption(QWidget* parent, const QString& text, int l, int t, int w, int h);
QGroupBox* addFrame(QWidget* parent, const QString& title, int l, int t, int w, int h);
// A drop-down list (no typing) holding texts, without a selection.
QComboBox* addList(QWidget* parent, int l, int t, int w, int h, const QStringList& items = {});
// Groups option buttons that exclude each other, independently of other groups.
void group(QObject* owner, std::initializer_list<QAbstractButton*> buttons);
// Fills a list with the numbers 1..last and selects the first.
void fillNumbers(QComboBox* list, int last);

// A control is set only when it shows something else, so that a change it reports (and
// the options take) does not come back to it: a text box keeps its cursor and undo.
void loadText(QLineEdit* e, const QString& v);
void loadBox(QCheckBox* b, int v);
void loadList(QComboBox* c, int v);
// Option buttons as the settings store them: -1 chosen, 0 not. Any nonzero value chooses;
// 0 leaves the group as it is (one of its buttons stays chosen).
void loadOption(QAbstractButton* b, int16_t v);
void loadColour(ColorButton* b, uint32_t v);

// Where a picker starts for the path in its box: the folder of that path (for a folder
// box, the path itself when it is a folder), or the working folder when the box is
// empty or its folder does not exist. A relative path counts from the working folder,
// as everything that later uses the box reads it.
QString startFolderFor(const QString& boxText, bool boxHoldsFolder);

}  // namespace page
}  // namespace zarumina
