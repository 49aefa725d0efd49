/*
 * Stands in for message boxes and pauses without waiting, recording each call before its hook runs
 * so that the hook already finds it there.
 */
#include "support/PlatformFakes.h"

#include <QCoreApplication>

namespace zarumina::test {

MsgResult FakeMessageBox::show(QWidget*, const QString& text, const QString& title,
                               MsgButtons buttons, MsgIcon icon) {
    shown.push_back({text, title, buttons, icon});
    if (onShow) onShow(shown.back());
    // The queue is read after the hook, so onShow can still push the answer for the box it is
    // seeing.
    if (!answers.empty()) {
        MsgResult r = answers.front();
        answers.erase(answers.begin());
        return r;
    }
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
}

QStringList FakeMessageBox::texts() const {
    QStringList out;
    for (const auto& m : shown) out << m.text;
    return out;
}

void FakeSleeper::sleepMs(int ms) {
    sleeps.push_back(ms);
    if (onSleep) onSleep(ms);
}

void FakeSleeper::yieldEvents() {
    ++yields;
    if (onYield) onYield();
    if (processEvents) QCoreApplication::processEvents();
}

}  // namespace zarumina::test
