// Qt's own buttons and dialogs read Japanese with Qt's real Japanese translation, as the
// program's own texts do: the close confirmation asks はい/いいえ.
#include "platform/MessageBox.h"
#include "platform/Translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

namespace {

using namespace zarumina;

// A button's text as the user reads it: without the mnemonic marker "&" and a mnemonic
// in brackets, "はい(&Y)" reads "はい".
QString shown(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    return text.remove(u'&');
}

QStringList buttonTexts(const QWidget& w) {
    QStringList texts;
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isVisibleTo(&w) || !w.isVisible()) texts << shown(b->text());
    return texts;
}

class QtJapanese : public ::testing::Test {
protected:
    void SetUp() override {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(folder + QStringLiteral("/qtbase_ja.qm")))
            GTEST_SKIP() << "Qt's Japanese translation is not installed (" << folder.toStdString()
                         << "/qtbase_ja.qm, package qt6-translations-l10n)";
        ASSERT_TRUE(installQtJapanese(translator_));
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator_); }

private:
    QTranslator translator_;
};

struct StandardButtonCase {
    QMessageBox::StandardButton button;
    const char* text;
};

TEST_F(QtJapanese, StandardButtonsReadJapanese) {
    const StandardButtonCase cases[] = {
        {QMessageBox::Yes, "はい"},
        {QMessageBox::No, "いいえ"},
        {QMessageBox::Ok, "OK"},
        {QMessageBox::Cancel, "キャンセル"},
    };
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                           QMessageBox::Cancel);
    for (const StandardButtonCase& c : cases)
        EXPECT_EQ(shown(box.button(c.button)->text()), QString::fromUtf8(c.text)) << c.text;
}

// The dialogs the options window opens: their buttons are Qt's own.
TEST_F(QtJapanese, FileAndColourDialogsAnswerOkAndCancelInJapanese) {
    QColorDialog colours;
    const QStringList colourButtons = buttonTexts(colours);
    EXPECT_TRUE(colourButtons.contains(QStringLiteral("OK")))
        << colourButtons.join(u',').toStdString();
    EXPECT_TRUE(colourButtons.contains(QStringLiteral("キャンセル")))
        << colourButtons.join(u',').toStdString();

    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileButtons = buttonTexts(files);
    EXPECT_TRUE(fileButtons.contains(QStringLiteral("キャンセル")))
        << fileButtons.join(u',').toStdString();
    EXPECT_FALSE(fileButtons.contains(QStringLiteral("Cancel")));
}

// The program's real box, as the console's close shows it: the buttons the user sees,
// answered with いいえ.
TEST_F(QtJapanese, TheCloseConfirmationAsksYesOrNoInJapanese) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        for (QAbstractButton* b : box->buttons()) seen << shown(b->text());
        box->button(QMessageBox::No)->click();
    });
    poll.start(0);
    QtMessageBox messages;
    const MsgResult answer =
        messages.show(nullptr, QStringLiteral("ザルミナを終了しますか？"),
                      QStringLiteral("ザルミナの終了確認"), MsgButtons::YesNo, MsgIcon::Question);
    EXPECT_EQ(answer, MsgResult::No);
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("いいえ"), QStringLiteral("はい")}));
}

}  // namespace
