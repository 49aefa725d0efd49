/*
 * Carries out the services that still act without a desktop: printing and counting messages,
 * running pending events and passing ticket drawing to the real companion.
 */
#include "app/HeadlessServices.h"

#include <QCoreApplication>

#include <cstdio>

namespace zarumina {

MsgResult StderrMessages::show(QWidget*, const QString& text, const QString&, MsgButtons buttons,
                               MsgIcon) {
    // The temporary UTF-8 bytes last until the call returns, so the pointer stays valid.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    ++count;
    // With nobody to ask, a Yes/No question is declined.
    return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

void NoPauseSleeper::yieldEvents() { QCoreApplication::processEvents(); }

void HeadlessCompanion::Zrv_DrawSeiriken(const QString& pluginFile, QPaintDevice* target,
                                         QString& stopName, QString& dateText,
                                         const QString& timeText, int32_t routeNumber,
                                         int16_t ticketNumber, int16_t row, int16_t companyIndex) {
    real_.Zrv_DrawSeiriken(pluginFile, target, stopName, dateText, timeText, routeNumber,
                           ticketNumber, row, companyIndex);
}

}  // namespace zarumina
