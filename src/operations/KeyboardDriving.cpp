#include "operations/KeyboardDriving.h"

#include "windows/Form1.h"

#include <QShortcut>

#include <map>

namespace zarumina {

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
}

}  // namespace zarumina
