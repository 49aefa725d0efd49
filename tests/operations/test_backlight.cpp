// The backlight switches: the picture of each state (built in or the user's), the error
// box of a picture that cannot be used, and the ticket-number colour of the state.
#include "support/RowNames.h"
#include "support/RunFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace zarumina {
namespace {

using test::PrintTo;
using test::RunFixture;

const QString kNoContent = QStringLiteral(
    "エラーです。\r\n\r\nエラーコード：481　指定した画像の内容が不正です。この部分では扱えません"
    "。");
const QString kBadPlace = QStringLiteral(
    "エラーです。\r\n\r\nエラーコード：75　画像ファイルが見つからないか、指定している場所が不正です"
    "。");

enum class Shown { BuiltIn, User, Unchanged };

struct PictureCase {
    const char* name;
    bool individual;  // "個別に設定する"
    bool user;        // "ユーザーパネル" for ON1
    // Makes the user's picture in dir; returns the path typed into the box.
    std::function<QString(const QString& dir)> make;
    Shown shown;
    const QString* message;  // null: no box
};

QString redPicture(const QString& dir) {
    QImage img(582, 292, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString p = dir + QStringLiteral("/on1.png");
    img.save(p);
    return p;
}

class BacklightPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BacklightPicture, ComesFromItsChoice) {
    const PictureCase& c = GetParam();
    RunFixture f;
    QTemporaryDir dir;
    QImage before(582, 292, QImage::Format_RGB32);
    before.fill(Qt::blue);
    f.panel().setPicture(before);
    f.opt().controls().Option3[c.individual ? 1 : 0]->setChecked(true);
    f.opt().controls().Option3[c.user ? 2 : 3]->setChecked(true);
    f.opt().controls().txtSelectPanel[1]->setText(c.make(dir.path()));

    f.run().backlight().Option4_Click(1);

    switch (c.shown) {
        case Shown::BuiltIn:
            EXPECT_EQ(f.panel().picture(), f.panel().builtInPicture(1));
            break;
        case Shown::User:
            EXPECT_EQ(f.panel().picture().pixelColor(10, 10), QColor(Qt::red));
            break;
        case Shown::Unchanged:
            EXPECT_EQ(f.panel().picture(), before);
            break;
    }
    if (c.message) {
        ASSERT_EQ(f.messages.shown.size(), 1u);
        EXPECT_EQ(f.messages.shown[0].text, *c.message);
        EXPECT_EQ(f.messages.shown[0].title, QStringLiteral("エラー"));
        EXPECT_EQ(f.messages.shown[0].icon, MsgIcon::Critical);
    } else {
        EXPECT_TRUE(f.messages.shown.empty()) << f.messages.texts().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BacklightPicture,
    ::testing::Values(
        PictureCase{"BuiltInWhenAssignedAutomatically", false, true, redPicture, Shown::BuiltIn,
                    nullptr},
        PictureCase{"BuiltInOfTheState", true, false, redPicture, Shown::BuiltIn, nullptr},
        PictureCase{"UserPicture", true, true, redPicture, Shown::User, nullptr},
        PictureCase{"EmptyBoxKeepsThePicture", true, true, [](const QString&) { return QString(); },
                    Shown::Unchanged, nullptr},
        PictureCase{"MissingFileKeepsThePicture", true, true,
                    [](const QString& d) { return d + QStringLiteral("/none.png"); },
                    Shown::Unchanged, nullptr},
        PictureCase{"UndecodableFile", true, true,
                    [](const QString& d) {
                        QFile f(d + QStringLiteral("/bad.png"));
                        if (f.open(QIODevice::WriteOnly)) f.write("not a picture at all");
                        return f.fileName();
                    },
                    Shown::Unchanged, &kNoContent},
        // A FIFO is never opened: it would wait for a writer for ever.
        PictureCase{"Fifo", true, true,
                    [](const QString& d) {
                        const QString p = d + QStringLiteral("/pipe.png");
                        ::mkfifo(QFile::encodeName(p).constData(), 0600);
                        return p;
                    },
                    Shown::Unchanged, &kBadPlace}),
    zarumina::test::rowName);

// "個別に設定する" with a user picture for ON1 alone: the console's OFF and ON2 show the
// built-in picture, ON1 the user's, whichever way the switch goes.
TEST(Backlight, AUserPictureForOn1OnlyShowsInOn1Only) {
    RunFixture f;
    QTemporaryDir dir;
    f.opt().controls().Option3[1]->setChecked(true);
    f.opt().controls().Option3[2]->setChecked(true);  // ON1 "ユーザーパネル"
    f.opt().controls().txtSelectPanel[1]->setText(redPicture(dir.path()));
    const QImage builtIn = f.panel().builtInPicture(0);
    for (int state : {1, 0, 1, 2, 1}) {
        f.ctl().ui.Option4[static_cast<size_t>(state)]->click();
        if (state == 1)
            EXPECT_EQ(f.panel().picture().pixelColor(10, 10), QColor(Qt::red)) << state;
        else
            EXPECT_EQ(f.panel().picture(), builtIn) << state;
    }
    EXPECT_TRUE(f.messages.shown.empty());
}

// The options' OK with a damaged user picture for the state the console shows (ON2): the
// labels take ON2's colour before the picture is tried, so they already show it while the
// error box is up, and the panel keeps the picture it had.
TEST(Backlight, ADamagedPictureOnOkIsReportedWithTheLabelsAlreadyRecoloured) {
    RunFixture f;
    QTemporaryDir dir;
    QFile bad(dir.path() + QStringLiteral("/on2.gif"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("GIF89a, but nothing after it");
    bad.close();
    f.ctl().ui.Option4[2]->click();
    const QImage before = f.panel().picture();
    const Bgr colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (size_t i = 0; i < 3; ++i) f.opt().controls().Command5[i]->setBackColor(colours[i]);
    f.opt().controls().Option3[1]->setChecked(true);
    f.opt().controls().Option3[5]->setChecked(true);  // ON2 "ユーザーパネル"
    f.opt().controls().txtSelectPanel[2]->setText(bad.fileName());
    QColor duringTheBox;
    f.messages.onShow = [&](const test::ShownMessage&) {
        duringTheBox = f.panel().ticketLabel(9).palette().color(QPalette::WindowText);
    };
    f.opt().show();
    f.opt().controls().Command4->click();  // "OK"
    ASSERT_EQ(f.messages.texts(), QStringList{kNoContent});
    EXPECT_EQ(duringTheBox, toQColor(colours[2]));
    EXPECT_EQ(f.panel().ticketLabel(9).palette().color(QPalette::WindowText), toQColor(colours[2]));
    EXPECT_EQ(f.panel().picture(), before);
}

// Each state gives the ticket-number labels its own colour.
TEST(Backlight, EachStateColoursTheLabels) {
    RunFixture f;
    const Bgr colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int i = 0; i < 3; ++i)
        f.opt().controls().Command5[static_cast<size_t>(i)]->setBackColor(colours[i]);
    for (int i : {2, 0, 1}) {
        f.run().backlight().Option4_Click(i);
        for (int k : {1, 18})
            EXPECT_EQ(f.panel().ticketLabel(k).palette().color(QPalette::WindowText),
                      toQColor(colours[i]))
                << "state " << i << " label " << k;
    }
}

}  // namespace
}  // namespace zarumina
