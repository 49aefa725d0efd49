/*
 * Small conversions between what is typed or stored for a route and the values and names used for
 * it, without shared state.
 */
#include "data/RouteRules.h"

#include <algorithm>
#include <cmath>

namespace zarumina {

double leadingNumber(const QString& text) {
    double v = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        // The cap keeps a very long run of digits finite.
        v = std::min(v * 10 + (c.unicode() - u'0'), 1e18);
    }
    return v;
}

int16_t startSectionFromText(const QString& sectionText) {
    double v = leadingNumber(sectionText);
    // Limited before the cast, because converting a double outside the int range is undefined.
    // "99999" becomes 32767 here and 300 below.
    int s = v > 32767 ? 32767 : static_cast<int>(std::nearbyint(v));
    if (s == 0) s = 1;
    if (s >= 301) s = 300;
    return static_cast<int16_t>(s);
}

QString folderWithSeparator(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder.append(u'/');
    return folder;
}

// Works on the characters, not on a number, so a route number of any length keeps its digits.
QString routeFileBaseName(const QString& routeNumber) {
    QString digits;
    for (QChar c : routeNumber) {
        if (c < u'0' || c > u'9') break;
        digits.append(c);
    }
    while (digits.size() > 1 && digits.front() == u'0') digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

int16_t lateNightFare(int16_t fare) {
    if (fare == -1) return fare;
    // Doubled as an int, so 20000 reaches 40000 without overflow before it is clamped.
    return static_cast<int16_t>(std::clamp(2 * static_cast<int>(fare), -32768, 32767));
}

// With limit 3, "12" and the digit 5 give "125", and a further digit leaves it unchanged.
QString appendKeypadDigit(const QString& readout, int digit, int limit) {
    if (readout.size() == limit) return readout;
    return readout + QString::number(digit);
}

}  // namespace zarumina
