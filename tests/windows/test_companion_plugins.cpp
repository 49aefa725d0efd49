// The companion library's ticket-plugin bridge with real plugin files: the abilities, the
// comment, the company names, the drawing, and a file that is not a plugin.
#include "windows/Companion.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace zarumina {
namespace {

// The macro has to be a string literal: the compiler joins it with the text after it. The value
// ends in a slash, so a file name is appended directly.
const QString kDemo = QStringLiteral(ZARUMINA_SOURCE_DIR "/demo/plugins/");

// Opening with WriteOnly truncates, so a second call with the same name replaces the file's whole
// content. The path comes back even if the file could not be opened.
QString write(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text);
    return path;
}

TEST(CompanionPlugins, ValidPluginGivesItsRecordCommentAndCompanies) {
    Companion lib;
    const QString file = kDemo + QStringLiteral("companies.4SP");
    PluginInfo info;
    ASSERT_NE(lib.Zrv_GetPlgInfo(file, info), 0);
    EXPECT_EQ(info.PreviewWidth, 160);
    EXPECT_EQ(info.PreviewHeight, 93);
    EXPECT_EQ(info.CompanyCount, 3);

    QString comment;
    lib.Zrv_SetPlgComment(file, comment);
    EXPECT_EQ(comment,
              QStringLiteral(
                  "社名を切り替えられる整理券です。\n集中操作盤の一覧で社名を選んでください。"));

    // The names are added after what the list holds, and nothing gets selected.
    QComboBox list;
    // A QComboBox selects its first entry by itself when an empty list is filled, so the -1
    // expected below needs the selection to be cleared.
    lib.Zrv_SetCorpAddList(file, &list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(0), QStringLiteral("ザルミナ交通"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("山の手乗合自動車"));
    EXPECT_EQ(list.currentIndex(), -1);
    // The second call appends the same three names again, 3 + 3 = 6, which shows that the list is
    // not emptied first.
    lib.Zrv_SetCorpAddList(file, &list);
    EXPECT_EQ(list.count(), 6);
}

TEST(CompanionPlugins, FileThatIsNotAPluginIsRefusedAndDrawsNothing) {
    QTemporaryDir dir;
    // In order: text that does not parse, a readable file with format 9, a path that was never
    // written, a directory and a null string.
    const QString files[] = {write(dir, "junk.4SP", "this is not = = toml"),
                             write(dir, "future.4SP", "format = 9\n"), dir.filePath("missing.4SP"),
                             dir.path(), QString()};
    for (const QString& file : files) {
        Companion lib;
        PluginInfo info;
        info.RouteMax = 77;  // left as it came in
        EXPECT_EQ(lib.Zrv_GetPlgInfo(file, info), 0) << file.toStdString();
        EXPECT_EQ(info.RouteMax, 77);

        QString comment = QStringLiteral("before");
        lib.Zrv_SetPlgComment(file, comment);
        EXPECT_EQ(comment, QString());
        QComboBox list;
        // One entry put in beforehand tells "nothing added" (count 1) apart from "list cleared"
        // (count 0).
        list.addItem(QStringLiteral("kept"));
        lib.Zrv_SetCorpAddList(file, &list);
        EXPECT_EQ(list.count(), 1);

        QImage image(50, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QString name = QStringLiteral("駅前"), date = QStringLiteral("01-02-2026");
        lib.Zrv_DrawSeiriken(file, &image, name, date, QStringLiteral("10:00:00"), 1, 1, 1, -1);
        EXPECT_EQ(image.pixel(10, 10), QColor(Qt::white).rgb());
        EXPECT_EQ(name, QStringLiteral("駅前"));
    }
}

TEST(CompanionPlugins, DrawsTheTicketAndRereadsAChangedFile) {
    QTemporaryDir dir;
    const QByteArray red = R"(format = 1
[abilities]
prints_date = false
prints_time = false
prints_route = false
prints_stop_name = false
prints_barcode = false
barcode_count = 0
route_max = 1
barcode_route_scheme = "serial"
stop_range_from = 1
stop_range_to = 1
[ticket]
width = 40
height = 20
background = "#FF0000"
)";
    const QString file = write(dir, "t.4SP", red);
    Companion lib;
    // The image is larger than the 40 x 20 ticket. Pixel (39, 19) is therefore the ticket's last
    // one, and (45, 25) lies beyond both edges.
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QString name, date;
    lib.Zrv_DrawSeiriken(file, &image, name, date, QString(), 1, 1, 1, -1);
    EXPECT_EQ(image.pixel(39, 19), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(45, 25), qRgb(255, 255, 255));  // outside the ticket

    // The same path with other content (and size) is read again.
    QByteArray blue = red;
    blue.replace("#FF0000", "#0000FF");
    // Both colour strings have seven characters, so this extra line is what changes the size. The
    // two writes can follow so closely that their modification times may not differ.
    blue += "# edited\n";
    write(dir, "t.4SP", blue);
    lib.Zrv_DrawSeiriken(file, &image, name, date, QString(), 1, 1, 1, -1);
    EXPECT_EQ(image.pixel(39, 19), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace zarumina
