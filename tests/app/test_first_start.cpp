// The first start of an installed program: the user's settings file is made from the
// installed demo settings, whose relative paths then point into the installed demo
// folder; the program's icon travels inside it.
#include "app/FirstStart.h"
#include "data/SettingsFile.h"

#include <gtest/gtest.h>

#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace zarumina;

using test::readAll;
using test::writeAll;

// An installed layout: <prefix>/bin/zarumina and the demo in <prefix>/share/zarumina/demo
// with the demo settings the build makes.
class FirstStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(demo()));
        ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
        demoBytes = readAll(QStringLiteral(ZARUMINA_DEMO_BUILD_DIR "/demo-settings.in4"));
        ASSERT_FALSE(demoBytes.isEmpty());
        writeAll(demo() + QStringLiteral("/demo-settings.in4"), demoBytes);
    }
    QString demo() const { return prefix.filePath(QStringLiteral("share/zarumina/demo")); }
    QString program() const { return prefix.filePath(QStringLiteral("bin/zarumina")); }
    QString userFile() const { return home.filePath(QStringLiteral("zarumina/zarumina.in4")); }

    QTemporaryDir prefix, home;
    QByteArray demoBytes;
};

TEST_F(FirstStart, FindsTheDemoInstalledBesideTheProgram) {
    EXPECT_EQ(installedDemoFolder(program()), QDir::cleanPath(demo()));
    QTemporaryDir bare;  // a program run from its build folder
    EXPECT_EQ(installedDemoFolder(bare.filePath(QStringLiteral("zarumina"))), QString());
}

TEST_F(FirstStart, MakesTheUsersFileFromTheDemoWithPathsIntoTheDemoFolder) {
    ASSERT_TRUE(startFromDemoSettings(userFile(), demo()));
    const SettingsRead made = decodeSettings(readAll(userFile()));
    ASSERT_EQ(made.firstMissingField, 0);
    const SettingsFile& s = made.settings;
    const QString d = QDir::cleanPath(demo());
    // The demo's relative paths (demo/settings/zarumina.txt), now from anywhere.
    EXPECT_EQ(s.Folders.FareFolder, d);
    EXPECT_EQ(s.Folders.BroadcastFolder, d);
    EXPECT_EQ(s.Sound.Sounds[0], d + QStringLiteral("/sounds/routeset.wav"));
    EXPECT_EQ(s.Sound.Sounds[1], d + QStringLiteral("/sounds/click.wav"));
    EXPECT_EQ(s.Sound.Sounds[3], d + QStringLiteral("/sounds/chime.wav"));
    EXPECT_EQ(s.Sound.Sounds[10], d + QStringLiteral("/sounds/step3.mid"));
    EXPECT_EQ(s.Preview.PluginFile, d + QStringLiteral("/plugins/barcode.4SP"));
    // Empty boxes stay empty, and every other value is the demo's.
    EXPECT_EQ(s.Panel.PictureFiles[0], QString());
    SettingsFile rest = s, demoSettings = decodeSettings(demoBytes).settings;
    rest.Folders = demoSettings.Folders;
    rest.Sound.Sounds = demoSettings.Sound.Sounds;
    rest.Preview.PluginFile = demoSettings.Preview.PluginFile;
    EXPECT_TRUE(rest == demoSettings);
}

TEST_F(FirstStart, LeavesAnExistingFileAlone) {
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("zarumina"))));
    writeAll(userFile(), "the user's own");
    EXPECT_FALSE(startFromDemoSettings(userFile(), demo()));
    EXPECT_EQ(readAll(userFile()), QByteArray("the user's own"));
}

TEST_F(FirstStart, WithoutAnInstalledDemoMakesNothing) {
    EXPECT_FALSE(startFromDemoSettings(userFile(), QString()));
    QTemporaryDir empty;
    EXPECT_FALSE(startFromDemoSettings(userFile(), empty.path()));
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

// The icon's pixels, carried in the program, are the installed pictures' as Qt reads them.
TEST(ProgramIcon, CarriesTheFareDisplayAtTheWindowSizes) {
    const QIcon icon = programIcon();
    for (const int size : {48, 128}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage installed =
            QImage(QStringLiteral(ZARUMINA_SOURCE_DIR "/desktop/icons/zarumina-%1.png").arg(size),
                   "PNG")
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(installed.size(), QSize(size, size));
        EXPECT_EQ(
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            installed);
    }
}

}  // namespace
