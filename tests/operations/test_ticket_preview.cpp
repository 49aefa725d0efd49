// The ticket preview of a whole run with the bundled plugins: chosen on page 5, drawn at
// every stop into the console's picture at the plugin's size, and copied as a picture.
#include "controls/PreviewPicture.h"
#include "support/FareFixture.h"
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>

namespace zarumina {
namespace {

const QString kDemo = QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/plugins/");

// Dark pixels within the rectangle.
int darkIn(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
}

class TicketPreview : public ::testing::Test {
protected:
    void SetUp() override {
        f.companion.realPlugins = &real;
        std::vector<RawFareRecord> recs;
        for (int r = 1; r <= 3; ++r)
            recs.push_back(
                test::fareRecord(QStringLiteral("停%1").arg(r), static_cast<int16_t>(r), {}));
        f.writeRoute(QStringLiteral("7"), recs);
        f.opt().controls().chkUseSeiriPrev->click();
    }
    void choose(const QString& file) {
        f.companion.fileAnswer = file;
        f.opt().controls().Command1->click();
    }
    test::RunFixture f;
    Companion real;
};

TEST_F(TicketPreview, EveryStopDrawsItsTicketAtThePluginsSize) {
    choose(kDemo + QStringLiteral("plain.4SP"));
    ASSERT_EQ(f.options().ticketPlugin(), kDemo + QStringLiteral("plain.4SP"));
    EXPECT_EQ(f.opt().controls().List1->count(), 6);
    f.setRoute(QStringLiteral("7"), QStringLiteral("1"));
    const QImage first = f.ctl().preview().image();
    EXPECT_EQ(first.size(), QSize(120, 93));
    // The caption band and the number band of the plain ticket both hold ink.
    EXPECT_GT(darkIn(first, QRect(0, 2, 120, 20)), 0);
    EXPECT_GT(darkIn(first, QRect(0, 26, 120, 64)), 0);

    f.stepping().Command2_Click(1);
    EXPECT_NE(f.ctl().preview().image(), first);  // ticket 2, not ticket 1

    f.ctl().MnuHideCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              f.ctl().preview().image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(TicketPreview, CompaniesOfThePluginAreListedOnceOnTheConsole) {
    choose(kDemo + QStringLiteral("companies.4SP"));
    choose(kDemo + QStringLiteral("companies.4SP"));
    const QComboBox* list = f.ctl().companyListWindow();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(1), QStringLiteral("みなと観光バス"));
    EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(TicketPreview, PreviewOffDrawsNothing) {
    choose(kDemo + QStringLiteral("barcode.4SP"));
    f.opt().controls().chkUseSeiriPrev->click();
    f.setRoute(QStringLiteral("7"), QStringLiteral("1"));
    const QImage image = f.ctl().preview().image();
    EXPECT_EQ(image.size(), QSize(220, 93));
    EXPECT_EQ(darkIn(image, image.rect()), 0);
}

}  // namespace
}  // namespace zarumina

namespace zarumina {
namespace {

// The plugin the settings file names is read again at every start. One that cannot be
// read, whatever is wrong with it, leaves the run as a missing one does: no message, no
// abilities, no ticket, the stored name kept; route setting and stepping work.
struct StoredPlugin {
    const char* name;
    QByteArray text;  // empty: no file at all
};
std::ostream& operator<<(std::ostream& os, const StoredPlugin& r) { return os << r.name; }

class StoredPluginAtStart : public ::testing::TestWithParam<StoredPlugin> {};

TEST_P(StoredPluginAtStart, LeavesTheRunWithoutAPlugin) {
    QTemporaryDir dir;
    const QString plugin = dir.filePath(QStringLiteral("stored.4SP"));
    const QString settings = dir.filePath(QStringLiteral("zarumina.in4"));
    {
        test::RunFixture before(test::RunFixture::Start::Yes, settings);
        before.opt().controls().chkUseSeiriPrev->click();
        before.opt().controls().txtSeiriPlgDir->setText(plugin);
        ASSERT_TRUE(before.ctl().close());
    }
    if (!GetParam().text.isEmpty()) {
        QFile f(plugin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().text);
    }
    test::RunFixture f(test::RunFixture::Start::No, settings);
    Companion real;
    f.companion.realPlugins = &real;
    f.run().start();
    ASSERT_TRUE(f.companion.infoAsks.contains(plugin));  // the start did read it
    f.opt().controls().Text2[0]->setText(f.fareDir());
    EXPECT_EQ(f.messages.texts(), QStringList());
    EXPECT_EQ(f.options().ticketPlugin(), plugin);
    EXPECT_EQ(f.opt().controls().List1->count(), 0);
    f.writeRoute(QStringLiteral("7"), {test::fareRecord(QStringLiteral("停1"), 1, {}),
                                       test::fareRecord(QStringLiteral("停2"), 2, {})});
    f.setRoute(QStringLiteral("7"), QStringLiteral("1"));
    f.stepping().Command2_Click(1);
    EXPECT_EQ(f.state().CurrentStop, 1);
    const QImage image = f.ctl().preview().image();
    EXPECT_EQ(darkIn(image, image.rect()), 0);
}

QByteArray repeated(const QByteArray& s, int n) {
    QByteArray out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StoredPluginAtStart,
    ::testing::Values(
        StoredPlugin{"missing", {}}, StoredPlugin{"not_a_plugin", "format = 9\n"},
        // 80 KB that once overflowed the parser's stack at every start
        StoredPlugin{"dotted_key_of_40000_parts", "a" + repeated(".a", 39999) + " = 1\n"},
        StoredPlugin{"table_header_of_40000_parts", "[a" + repeated(".a", 39999) + "]\n"}),
    zarumina::test::rowName);

}  // namespace
}  // namespace zarumina
