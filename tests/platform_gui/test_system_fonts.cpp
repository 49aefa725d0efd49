// The faces of the system, on the fonts installed: each is the IPA face it stands for,
// and a character that face lacks still comes from another installed font.
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace zarumina {
namespace {

TEST(SystemFonts, EachFaceIsItsIpaFaceAndFallsBackForWhatItLacks) {
    struct Case {
        const QString& face;
        const char* family;
    };
    const Case cases[] = {
        {kGothic, "IPAGothic"},
        {kMincho, "IPAMincho"},
        {kPGothic, "IPAPGothic"},
    };
    // Armenian: in none of the IPA faces, in the common sans faces of a desktop.
    constexpr char32_t kLacked = 0x0531;
    const bool elsewhere = !QFontDatabase::families(QFontDatabase::Armenian).isEmpty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        const QFont font = systemFont(c.face, 12);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
        EXPECT_EQ(QFontInfo(font).pixelSize(), 16);
        EXPECT_TRUE(QFontMetrics(font).inFontUcs4(U'運'));

        QFont alone = font;
        alone.setStyleStrategy(QFont::NoFontMerging);
        EXPECT_FALSE(QFontMetrics(alone).inFontUcs4(kLacked));
        if (elsewhere) EXPECT_TRUE(QFontMetrics(font).inFontUcs4(kLacked));
    }
    if (!elsewhere) GTEST_SKIP() << "no installed font has Armenian to fall back on";
}

}  // namespace
}  // namespace zarumina
