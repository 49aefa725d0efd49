/*
 * Maps the system's Japanese face names to IPA fonts and builds fonts with sizes fixed in pixels.
 * The substitutions are held by QFont for the whole process, so they must be registered before the
 * first font is built from them.
 */
#include "platform/Fonts.h"

#include <QStringList>

#include <cmath>

namespace zarumina {

void installFontSubstitutions() {
    // The order matters: fontFamilies takes the first name of each list.
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")};
    const QStringList pgothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
    QFont::insertSubstitutions(kGothic, gothic);
    QFont::insertSubstitutions(kMincho, mincho);
    QFont::insertSubstitutions(kPGothic, pgothic);
}

// 10 pt gives 13.33 and so 13 px; a half rounds away from zero.
int pointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QStringList fontFamilies(const QString& family) {
    const QStringList substitutes = QFont::substitutes(family);
    return QStringList{substitutes.isEmpty() ? family : substitutes.constFirst()};
}

QFont systemFont(const QString& family, double points, bool bold) {
    QFont f;
    f.setFamilies(fontFamilies(family));
    f.setPixelSize(pointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

}  // namespace zarumina
