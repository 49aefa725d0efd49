/*
 * Turns twips into pixel positions and widget geometry.
 */
#include "platform/Twips.h"

namespace zarumina {

QPoint fromTwips(int32_t left, int32_t top) {
    return {qRound(left / double(kTwipsPerPixel)), qRound(top / double(kTwipsPerPixel))};
}

void placeTw(QWidget* w, int left, int top, int width, int height) {
    // tw() truncates: 29 twips give 1 pixel here, 2 in fromTwips.
    w->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

}  // namespace zarumina
