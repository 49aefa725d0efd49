// The demo routes agree with themselves: each route's announcements name its stops in
// the order of its fare file, and a fare they state is the one its fare table charges.
#include "data/BroadcastData.h"
#include "data/BroadcastRecordings.h"
#include "data/FareCsv.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

using namespace zarumina;

QString demoFile(const QString& rel) {
    QFile f(QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/") + rel);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << rel.toStdString();
    return QString::fromUtf8(f.readAll());
}

class DemoRoute : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const QString route = QString::fromUtf8(GetParam());
        const auto recs = parseFareCsv(demoFile(QStringLiteral("fares/%1.csv").arg(route)));
        ASSERT_TRUE(recs.ok()) << recs.failure.message.toStdString();
        records = *recs.value;
        for (const QString& line : demoFile(QStringLiteral("broadcast/%1tp.txt").arg(route))
                                       .split(u'\n', Qt::SkipEmptyParts)) {
            BroadcastRecord r;
            ASSERT_TRUE(parseBroadcastLine(*cp932::encode(line), &r).isEmpty())
                << line.toStdString();
            announcements.push_back(r);
        }
    }
    std::vector<RawFareRecord> records;
    std::vector<BroadcastRecord> announcements;
};

TEST_P(DemoRoute, AnnouncesItsStopsInOrder) {
    static const QRegularExpression next(QStringLiteral("^次は、(?:終点、)?(.+?)です。"));
    QStringList named;
    for (const BroadcastRecord& a : announcements) {
        const auto m = next.match(a.Text);
        if (!m.hasMatch()) continue;
        named.append(m.captured(1));
        EXPECT_EQ(a.StepFlag, 1) << a.Text.toStdString();  // the stop data steps along
    }
    QStringList stops;
    for (size_t i = 1; i < records.size(); ++i) stops.append(cp932::decode(records[i].name));
    EXPECT_EQ(named, stops);
}

// A fare stated at a stop is the fare from the route's first stop (ticket 1) there; a
// child pays half, rounded up to 10 yen.
TEST_P(DemoRoute, StatesTheFaresOfItsTable) {
    static const QRegularExpression next(QStringLiteral("^次は、(?:終点、)?(.+?)です。"));
    static const QRegularExpression fare(QStringLiteral("大人(\\d+)円、小児(\\d+)円"));
    int stated = 0;
    for (const BroadcastRecord& a : announcements) {
        const auto m = fare.match(a.Text);
        if (!m.hasMatch()) continue;
        const QString stop = next.match(a.Text).captured(1);
        const auto rec = std::find_if(records.begin(), records.end(), [&](const RawFareRecord& r) {
            return cp932::decode(r.name) == stop;
        });
        ASSERT_NE(rec, records.end()) << stop.toStdString();
        const int adult = rec->fares[0];
        EXPECT_EQ(m.captured(1).toInt(), adult) << a.Text.toStdString();
        EXPECT_EQ(m.captured(2).toInt(), (adult / 2 + 9) / 10 * 10) << a.Text.toStdString();
        ++stated;
    }
    if (QString::fromUtf8(GetParam()) == u"12") EXPECT_EQ(stated, 1);  // the ferry terminal
}

// Route 12 is heard recorded on first start: the built demo holds a wave file for each of
// its lines, beside its broadcast file; route 1 is spoken.
TEST_P(DemoRoute, Route12HasARecordingForEveryLine) {
    const QString csv = QStringLiteral(ZARUMINA_DEMO_BUILD_DIR "/%1tp.csv").arg(GetParam());
    const BroadcastRecordings r = findRecordings(csv, static_cast<int>(announcements.size()));
    if (QString::fromUtf8(GetParam()) != u"12") {
        EXPECT_EQ(r.recorded(), 0);
        return;
    }
    ASSERT_TRUE(r.all()) << r.recorded() << " of " << announcements.size();
    for (const QString& file : r.files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray head = f.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << file.toStdString();
        EXPECT_GT(f.size(), 44 + 22050) << "half a second at least";
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, DemoRoute, ::testing::Values("1", "12"));

}  // namespace
