#pragma once
// The Japanese faces of the system resolve to the IPA fonts by substitution, and sizes
// given in points are fixed to pixels at 96 dots per inch, so that every screen and the
// offscreen renderer draw the same pixels.

#include <QFont>
#include <QString>
#include <QStringList>

namespace zarumina {

inline const QString kGothic = QStringLiteral("ＭＳ ゴシック");
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

// Registers the substitutions (idempotent). Call once after the QApplication exists.
void installFontSubstitutions();

// points at 96 dpi -> pixels, rounded: 14.25 pt -> 19 px, 12 pt -> 16 px.
int pointsToPixels(double points);

// The family to ask Qt for a face of the system: its first substitute, else the name
// itself. Asked by that one name, since a request naming a font not installed (the
// system's name) or naming more than one family makes Qt sort every installed font
// against it for fallbacks at once: about a millisecond for each script of each face.
// Asked by one name, Qt looks for a fallback only when a character is missing from it.
QStringList fontFamilies(const QString& family);

// A face of the system (by fontFamilies) at points, fixed to pixels.
QFont systemFont(const QString& family, double points, bool bold = false);

}  // namespace zarumina
