#pragma once
// The arithmetic of route setting, stop display and route entry, as pure functions.

#include <QString>

#include <cstdint>

namespace zarumina {

// The numeric value of a text as the entry reads it: its leading decimal digits
// ("" -> 0, "007" -> 7, "12a" -> 12). Saturates far beyond any 16-bit range.
double leadingNumber(const QString& text);

// StartSection from the entered section text: 0 becomes 1, 301 or more becomes 300.
//   "" -> 1, "000" -> 1, "5" -> 5, "300" -> 300, "301" -> 300, "999" -> 300
int16_t startSectionFromText(const QString& sectionText);

// File base name of a route: its number without leading zeros.
//   "00120" -> "120", "" -> "0", "000" -> "0"
QString routeFileBaseName(const QString& routeNumber);

// A route's folder as the start of its files' paths: with a separator at its end unless
// empty, so that "folder + name" is a path; an empty folder leaves a bare file name,
// relative to the working folder.
QString folderWithSeparator(QString folder);

// A fare as the late-night switch shows it: doubled, except the marker -1. A double
// outside the 16-bit range is held at the nearest representable value, so that a
// damaged or extreme fare never stops the display.
//   210 -> 420, -1 -> -1, 0 -> 0, 20000 -> 32767, -20000 -> -32768
int16_t lateNightFare(int16_t fare);

// Keypad digit entry: appends digit to a read-out unless it already holds limit characters.
QString appendKeypadDigit(const QString& readout, int digit, int limit);

}  // namespace zarumina
