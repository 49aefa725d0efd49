#include "operations/KeyboardDriving.h"

#include "windows/Form1.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

#include <algorithm>
#include <map>

namespace zarumina {
namespace {

// Whether w, focused, uses key itself: a text field, a drop-down list (closed: its arrows,
// pages and letters choose; open, it closes on Enter just before the shortcuts would be
// looked at) or a menu takes every key; a digit list the keys it chooses a digit with.
bool usesKey(const QWidget& w, int key) {
    if (w.window()->windowType() == Qt::Popup) return true;
    if (qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
        qobject_cast<const QTextEdit*>(&w) || qobject_cast<const QPlainTextEdit*>(&w) ||
        qobject_cast<const QComboBox*>(&w))
        return true;
    if (qobject_cast<const QAbstractItemView*>(&w))
        return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Up || key == Qt::Key_Down ||
               key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home ||
               key == Qt::Key_End;
    return false;
}

// Before a key goes to the shortcuts it is offered to the control that has the keyboard
// (a shortcut-override event); accepting it there gives the control the key instead.
class KeyKeeper : public QObject {
public:
    KeyKeeper(QWidget& panel, QWidget& console)
        : QObject(&console), panel_(panel), console_(console) {}

    bool eventFilter(QObject* receiver, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride || !receiver->isWidgetType()) return false;
        const auto* w = static_cast<const QWidget*>(receiver);
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (bound(key) && ours(w) && usesKey(*w, key)) e->accept();
        return false;  // the control's own handling goes on
    }

private:
    static bool bound(int key) {
        const auto& table = KeyboardDriving::bindings();
        return std::any_of(table.begin(), table.end(), [key](const KeyboardDriving::Binding& b) {
            return b.key[0].key() == key;
        });
    }
    // In the panel or the console, or in a list or menu popped up from one of them.
    bool ours(const QWidget* w) const {
        for (; w; w = w->parentWidget())
            if (w == &panel_ || w == &console_) return true;
        return false;
    }

    QWidget& panel_;
    QWidget& console_;
};

}  // namespace

const std::vector<KeyboardDriving::Binding>& KeyboardDriving::bindings() {
    static const std::vector<Binding> table = [] {
        std::vector<Binding> t;
        // The keypad's digits; the number pad's digits are the same keys to a shortcut.
        for (int d = 0; d <= 9; ++d)
            t.push_back({QKeySequence(Qt::Key_0 + d), QString::number(d),
                         static_cast<OperatorButton>(d), false});
        const std::vector<Binding> rest = {
            {QKeySequence(Qt::Key_R), QStringLiteral("R"), OperatorButton::RouteKey, false},
            {QKeySequence(Qt::Key_S), QStringLiteral("S"), OperatorButton::SectionKey, false},
            {QKeySequence(Qt::Key_Return), QStringLiteral("Enter"), OperatorButton::Reset, false},
            // The number pad's Enter.
            {QKeySequence(Qt::Key_Enter), QString(), OperatorButton::Reset, false},
            {QKeySequence(Qt::Key_Right), QStringLiteral("→"), OperatorButton::StepForward, true},
            {QKeySequence(Qt::Key_PageDown), QStringLiteral("PageDown"),
             OperatorButton::StepForward, true},
            {QKeySequence(Qt::Key_Left), QStringLiteral("←"), OperatorButton::StepBack, true},
            {QKeySequence(Qt::Key_PageUp), QStringLiteral("PageUp"), OperatorButton::StepBack,
             true},
            {QKeySequence(Qt::Key_Delete), QStringLiteral("Delete"), OperatorButton::DisplayClear,
             false},
            {QKeySequence(Qt::Key_N), QStringLiteral("N"), OperatorButton::LateNight, false},
            {QKeySequence(Qt::Key_Period), QStringLiteral("."), OperatorButton::TapeNext, false},
            {QKeySequence(Qt::Key_Comma), QStringLiteral(","), OperatorButton::TapeBack, false},
            {QKeySequence(Qt::Key_Slash), QStringLiteral("/"), OperatorButton::TapeStop, false},
            // The arrows, which would move between the backlight switches, step the data.
            {QKeySequence(Qt::Key_L), QStringLiteral("L"), OperatorButton::NextBacklight, false},
        };
        t.insert(t.end(), rest.begin(), rest.end());
        return t;
    }();
    return table;
}

void KeyboardDriving::install() {
    std::map<OperatorButton, QStringList> names;
    for (const Binding& b : bindings()) {
        if (!b.name.isEmpty()) names[b.button] << b.name;
        // On the console the keypad's keys belong to the keypad frame: while the lists
        // are in front (the frame hidden) or display clear locks it, a digit stays with
        // the focused list, which picks it.
        const bool keypadKey =
            static_cast<int>(b.button) <= static_cast<int>(OperatorButton::SectionKey);
        for (QWidget* host :
             {static_cast<QWidget*>(&panel_),
              keypadKey ? console_.keypadFrame() : static_cast<QWidget*>(&console_)}) {
            auto* shortcut = new QShortcut(b.key, host);
            shortcut->setContext(Qt::WindowShortcut);
            shortcut->setAutoRepeat(b.repeats);
            frmCtl* console = &console_;
            const OperatorButton button = b.button;
            QObject::connect(shortcut, &QShortcut::activated, shortcut,
                             [console, button] { console->press(button); });
        }
    }
    for (const auto& [button, keys] : names) console_.setButtonKeys(button, keys.join(u", "));
    // Popped-up lists are made when first opened: the keeper watches the whole program's
    // events (dropping all but one kind at once) rather than the controls there are now.
    qApp->installEventFilter(new KeyKeeper(panel_, console_));
}

}  // namespace zarumina
