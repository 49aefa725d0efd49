/*
 * Answers the program's requests from preset values and logs each one, so a run goes on without
 * real boxes, pauses or dialogs. Message answers are used up in order, while the digit dialog
 * repeats the same answer on each call.
 */
#include "support/Fakes.h"

#include <QCoreApplication>

namespace zarumina::test {

MsgResult FakeMessageBox::show(QWidget*, const QString& text, const QString& title,
                               MsgButtons buttons, MsgIcon icon) {
    shown.push_back({text, title, buttons, icon});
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
    // The pause is logged before the hook runs, so the hook already finds it in sleeps.
    if (onSleep) onSleep(ms);
}

void FakeSleeper::yieldEvents() {
    ++yields;
    if (processEvents) QCoreApplication::processEvents();
}

int32_t FakeCompanion::Call_dlg100(QWidget*, int16_t keta, int16_t& zeroMode, int16_t& shift,
                                   int16_t& fillZero) {
    ++dlg100Calls;
    lastKeta = keta;
    // Only a result of 1 writes the three references; with another result the caller's values stay
    // as they were.
    if (dlg100Result == 1) {
        zeroMode = dlg100ZeroMode;
        shift = dlg100Shift;
        fillZero = dlg100FillZero;
    }
    return dlg100Result;
}

void FakeCompanion::Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice*, QString& stopName,
                                     QString& dateText, const QString& timeText,
                                     int32_t routeNumber, int16_t ticketNumber, int16_t row,
                                     int16_t companyIndex) {
    draws.push_back(
        {pluginFile, stopName, dateText, timeText, routeNumber, ticketNumber, row, companyIndex});
}

}  // namespace zarumina::test
