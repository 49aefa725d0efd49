#include "platform/Fonts.h"

#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <system_error>

namespace zarumina {

void installFontSubstitutions() {
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")};
    const QStringList pgothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック")};
    QFont::insertSubstitutions(kGothic, gothic);
    QFont::insertSubstitutions(kMincho, mincho);
    QFont::insertSubstitutions(kPGothic, pgothic);
}

int pointsToPixels(double points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QStringList fontFamilies(const QString& family) {
    const QStringList substitutes = QFont::substitutes(family);
    return substitutes.isEmpty() ? QStringList{family} : substitutes;
}

QFont systemFont(const QString& family, double points, bool bold) {
    QFont f;
    f.setFamilies(fontFamilies(family));
    f.setPixelSize(pointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferDefault);
    return f;
}

FontConfigurationReader::FontConfigurationReader() {
    // Qt reads the same configuration at its first use of a font; the library keeps one
    // for the process, so that read finds this one done. Should Qt come first after all,
    // the library still makes one configuration of the two (it is safe across threads).
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: Qt reads the configuration itself, as without this.
    }
}

FontConfigurationReader::~FontConfigurationReader() { finish(); }

void FontConfigurationReader::finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace zarumina
