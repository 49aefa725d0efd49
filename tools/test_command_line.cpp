// Every executable answers its command line alike: --help on standard output with 0,
// --version as "<name> 4.0.0" with 0, and a wrong line (an unknown option, a missing
// argument or option value) named on standard error with 2. The program answers --help
// and --version also without a display.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "support/RowNames.h"
#include "support/ToolProcess.h"

namespace {

using zarumina::test::PrintTo;

// Tells which stream must carry the answer. The test takes from it both the text it searches and
// the text it checks for the contrary.
enum class Stream { Out, Err };

// One row of the table below: a program, its arguments and the answer expected. The rows are
// filled by position, so a field put in the middle shifts every row. The two fields with defaults
// stand last so that most rows can leave them out.
struct ConventionCase {
    // Differs in every row and holds only letters and digits, which is the form GoogleTest asks of
    // a parameter's name.
    const char* name;
    const char* program;  // a path the build passes in
    QStringList args;
    // The rows use 0 for help and version, 2 for a wrong line, and 1 for a right line that finds
    // no display it can open.
    int exitCode;
    Stream stream;         // where the answer goes; the other stream stays empty
    const char* contains;  // a part of the answer
    // When false the program runs on Qt's offscreen platform. When true no platform is named, so
    // the program meets the missing display itself.
    bool withoutDisplay = false;
    // Null leaves DISPLAY unset. Only the row with ":4711" sets it, to tell a display that cannot
    // be opened from one that is not named.
    const char* display = nullptr;  // DISPLAY, without a display otherwise
};

// No display at all (no X, no Wayland, no platform chosen) or the offscreen one.
QProcessEnvironment environment(bool withoutDisplay, const QString& home) {
    // The rest of the caller's environment, such as PATH and the library paths, is kept, since the
    // programs may need it to start.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed in both modes, because a value inherited from a desktop session would otherwise
    // decide the result. This comes before the insert below, which would be undone by it.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!withoutDisplay) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Nothing a user keeps is read or written.
    env.insert(QStringLiteral("HOME"), home);
    // Set as well as HOME because it takes precedence over HOME/.config: an inherited value would
    // still lead to the user's own settings. For a home of /tmp/t it is /tmp/t/config, which is
    // not created here.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // Sockets of the user's session are commonly found through this folder, so it is pointed at
    // the temporary one too.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    return env;
}

// Holds no state. Each row makes its own folder and process in the test body, so the rows do not
// depend on their order.
class CommandLine : public ::testing::TestWithParam<ConventionCase> {};

// Runs one row's program to its end, then checks in turn how it ended, its exit code, the stream
// that answers and the other stream.
TEST_P(CommandLine, AnswersAsEveryExecutableDoes) {
    const ConventionCase& c = GetParam();
    // Declared before the process, so it is destroyed after it and the folder is not removed under
    // a running program. It serves as both home and working folder.
    QTemporaryDir home;
    QProcess p;
    QProcessEnvironment env = environment(c.withoutDisplay, home.path());
    // Comes after environment(), which has removed any DISPLAY from the copy.
    if (c.display) env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    p.setProcessEnvironment(env);
    // Relative names in the rows resolve in this new, empty folder. So "x.in4" names no existing
    // file, and the rows that pass it show that the answer does not depend on one.
    p.setWorkingDirectory(home.path());
    // The arguments go to the program as a list, with no shell to split or expand them. A program
    // that cannot be started makes the wait below return false as well, so it is also reported as
    // "did not end".
    p.start(QString::fromUtf8(c.program), c.args);
    // A hang guard, not a measure of speed.
    if (!p.waitForFinished(20000)) {
        p.kill();
        // A second, bounded wait lets the killed process be collected before p and the folder are
        // destroyed.
        p.waitForFinished(5000);
        FAIL() << "did not end";
    }
    // QProcess gathers both streams while it waits, so a long help text cannot block the program
    // on a full pipe, and nothing is lost by reading only now.
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Asserted, not just expected: after a crash the exit code has no meaning, so the checks below
    // would only mislead.
    ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    // Never Qt's own failure to start, whatever the line.
    EXPECT_FALSE(err.contains(QStringLiteral("Reinstalling"))) << err.toStdString();
    // From here on the checks go on after a failure, so one run shows a wrong code, a wrong stream
    // and a wrong text together.
    EXPECT_EQ(p.exitCode(), c.exitCode) << err.toStdString();
    const QString& answer = c.stream == Stream::Out ? out : err;
    // For "--bogus" the answer is standard error and the other is standard output, which must then
    // be empty. For "--help" it is the other way round, and standard error may hold text so long
    // as the searched part is not in it.
    const QString& other = c.stream == Stream::Out ? err : out;
    EXPECT_TRUE(answer.contains(QString::fromUtf8(c.contains))) << answer.toStdString();
    // Qt may warn on standard error about its environment; the answer never goes there.
    if (c.stream == Stream::Err)
        EXPECT_EQ(other, QString()) << other.toStdString();
    else
        EXPECT_FALSE(other.contains(QString::fromUtf8(c.contains))) << other.toStdString();
}

// Shared by the unknown-option rows of every executable. They search for the name without its
// dashes, which leaves each program free in how it words the message.
const QStringList kUnknown = {QStringLiteral("--no-such-option")};

// Several wrong lines stand here twice, on the offscreen platform and without a display, and must
// give 2 both times. A right line without a display gives 1, so the code shows which check came
// first. The commas inside the rows' braces are shielded by the parentheses of Values, so the
// macro takes the table as one argument. The path macros must be string literals, since one is
// joined to "/demo/plugins/plain.4SP" by the preprocessor's rules for adjacent literals.
INSTANTIATE_TEST_SUITE_P(
    Executables, CommandLine,
    ::testing::Values(
        // The program, with no display for what needs none.
        ConventionCase{
            "ZaruminaHelp", ZARUMINA_PATH, {"--help"}, 0, Stream::Out, "--settings", true},
        ConventionCase{"ZaruminaVersion",
                       ZARUMINA_PATH,
                       {"--version"},
                       0,
                       Stream::Out,
                       "zarumina 4.0.0\n",
                       true},
        ConventionCase{
            "ZaruminaShortHelp", ZARUMINA_PATH, {"-h"}, 0, Stream::Out, "--settings", true},
        ConventionCase{
            "ZaruminaHelpAll", ZARUMINA_PATH, {"--help-all"}, 0, Stream::Out, "--settings", true},
        ConventionCase{"ZaruminaShortVersion",
                       ZARUMINA_PATH,
                       {"-v"},
                       0,
                       Stream::Out,
                       "zarumina 4.0.0\n",
                       true},
        ConventionCase{"ZaruminaVersionAfterSettings",
                       ZARUMINA_PATH,
                       {"--settings", "x.in4", "--version"},
                       0,
                       Stream::Out,
                       "zarumina 4.0.0\n",
                       true},
        ConventionCase{"ZaruminaUnknownOption", ZARUMINA_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{
            "ZaruminaMissingValue", ZARUMINA_PATH, {"--settings"}, 2, Stream::Err, "--settings"},
        ConventionCase{
            "ZaruminaUnexpectedArgument", ZARUMINA_PATH, {"extra"}, 2, Stream::Err, "'extra'"},
        ConventionCase{"ZaruminaWebNotAPort",
                       ZARUMINA_PATH,
                       {"--web", "host.example:80"},
                       2,
                       Stream::Err,
                       "--web takes [ADDRESS:]PORT",
                       true},
        // A wrong line is named before the display is reached; a start without a display
        // says so in one sentence.
        ConventionCase{"ZaruminaUnknownOptionWithoutDisplay",
                       ZARUMINA_PATH,
                       {"--bogus"},
                       2,
                       Stream::Err,
                       "Unknown option 'bogus'",
                       true},
        ConventionCase{"ZaruminaMissingValueWithoutDisplay",
                       ZARUMINA_PATH,
                       {"--settings"},
                       2,
                       Stream::Err,
                       "--settings",
                       true},
        ConventionCase{"ZaruminaUnexpectedArgumentWithoutDisplay",
                       ZARUMINA_PATH,
                       {"extra"},
                       2,
                       Stream::Err,
                       "'extra'",
                       true},
        ConventionCase{"ZaruminaWithoutDisplay",
                       ZARUMINA_PATH,
                       {},
                       1,
                       Stream::Err,
                       "zarumina: no X display: set DISPLAY, or use panel-snapshot for pictures "
                       "without one\n",
                       true},
        ConventionCase{"ZaruminaWithSettingsWithoutDisplay",
                       ZARUMINA_PATH,
                       {"--settings", "x.in4"},
                       1,
                       Stream::Err,
                       "no X display",
                       true},
        ConventionCase{"ZaruminaWithAnUnreachableDisplay",
                       ZARUMINA_PATH,
                       {},
                       1,
                       Stream::Err,
                       "cannot open the X display ':4711'",
                       true,
                       ":4711"},
        // The tools.
        ConventionCase{
            "In4toolHelp", IN4TOOL_PATH, {"--help"}, 0, Stream::Out, "in4tool dump FILE.in4"},
        ConventionCase{
            "In4toolVersion", IN4TOOL_PATH, {"--version"}, 0, Stream::Out, "in4tool 4.0.0\n"},
        ConventionCase{"In4toolUnknownOption", IN4TOOL_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{"In4toolMissingArgument",
                       IN4TOOL_PATH,
                       {"build", "in.txt"},
                       2,
                       Stream::Err,
                       "missing argument OUT.in4"},
        ConventionCase{"In4toolUnknownCommand",
                       IN4TOOL_PATH,
                       {"convert", "a"},
                       2,
                       Stream::Err,
                       "unknown command 'convert'"},
        ConventionCase{"SptoolHelp", SPTOOL_PATH, {"--help"}, 0, Stream::Out, "--png"},
        ConventionCase{
            "SptoolVersion", SPTOOL_PATH, {"--version"}, 0, Stream::Out, "sptool 4.0.0\n"},
        ConventionCase{"SptoolUnknownOption", SPTOOL_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{"SptoolMissingArgument",
                       SPTOOL_PATH,
                       {"check"},
                       2,
                       Stream::Err,
                       "missing argument FILE"},
        ConventionCase{
            "SptoolMissingOption", SPTOOL_PATH, {"render", "a.4SP"}, 2, Stream::Err, "--png"},
        ConventionCase{"SptoolBadValue",
                       SPTOOL_PATH,
                       {"render", ZARUMINA_SOURCE_DIR "/demo/plugins/plain.4SP", "--png", "x.png",
                        "--ticket", "many"},
                       2,
                       Stream::Err,
                       "--ticket"},
        ConventionCase{
            "DemosoundHelp", DEMOSOUND_PATH, {"--help"}, 0, Stream::Out, "demosound sounds DIR"},
        ConventionCase{
            "DemosoundVersion", DEMOSOUND_PATH, {"--version"}, 0, Stream::Out, "demosound 4.0.0\n"},
        ConventionCase{"DemosoundUnknownOption", DEMOSOUND_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{"DemosoundMissingArgument",
                       DEMOSOUND_PATH,
                       {"sounds"},
                       2,
                       Stream::Err,
                       "missing argument DIR"},
        ConventionCase{
            "PanelSnapshotHelp", PANEL_SNAPSHOT_PATH, {"--help"}, 0, Stream::Out, "--route"},
        ConventionCase{"PanelSnapshotVersion",
                       PANEL_SNAPSHOT_PATH,
                       {"--version"},
                       0,
                       Stream::Out,
                       "panel-snapshot 4.0.0\n"},
        ConventionCase{"PanelSnapshotUnknownOption", PANEL_SNAPSHOT_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{
            "PanelSnapshotMissingOption", PANEL_SNAPSHOT_PATH, {}, 2, Stream::Err, "--route"},
        ConventionCase{
            "ZfdtoolVersion", ZFDTOOL_PATH, {"--version"}, 0, Stream::Out, "zfdtool 4.0.0\n"},
        ConventionCase{"ZfdtoolHelp", ZFDTOOL_PATH, {"--help"}, 0, Stream::Out, "from-gtfs"},
        ConventionCase{"ZfdtoolUnknownOption", ZFDTOOL_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{"ZfdtoolMissingOption",
                       ZFDTOOL_PATH,
                       {"from-gtfs", "feed", "out.zfd"},
                       2,
                       Stream::Err,
                       "--route"},
        ConventionCase{
            "TptoolVersion", TPTOOL_PATH, {"--version"}, 0, Stream::Out, "tptool 4.0.0\n"},
        ConventionCase{"TptoolHelp", TPTOOL_PATH, {"--help"}, 0, Stream::Out, "tptool build"},
        ConventionCase{"TptoolUnknownOption", TPTOOL_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option"},
        ConventionCase{"TptoolMissingArgument", TPTOOL_PATH, {"dump"}, 2, Stream::Err, "dump"},
        ConventionCase{"CtlVersion",
                       ZARUMINA_CTL_PATH,
                       {"--version"},
                       0,
                       Stream::Out,
                       "zarumina-ctl 4.0.0\n",
                       true},
        ConventionCase{
            "CtlHelp", ZARUMINA_CTL_PATH, {"--help"}, 0, Stream::Out, "late-night", true},
        ConventionCase{"CtlUnknownOption", ZARUMINA_CTL_PATH, kUnknown, 2, Stream::Err,
                       "no-such-option", true},
        ConventionCase{
            "CtlMissingCommand", ZARUMINA_CTL_PATH, {}, 2, Stream::Err, "no command given", true},
        // The program's remote answers as zarumina-ctl, without a display.
        ConventionCase{"ZaruminaRemoteHelp",
                       ZARUMINA_PATH,
                       {"--remote", "--help"},
                       0,
                       Stream::Out,
                       "late-night",
                       true},
        ConventionCase{"ZaruminaRemoteUnknownCommand",
                       ZARUMINA_PATH,
                       {"--remote", "fly"},
                       2,
                       Stream::Err,
                       "unknown command 'fly'",
                       true},
        ConventionCase{"ZaruminaHelpNamesTheRemote",
                       ZARUMINA_PATH,
                       {"--help"},
                       0,
                       Stream::Out,
                       "--remote",
                       true}),
    zarumina::test::rowName);

}  // namespace

// The test brings its own main so that a Qt application object exists while the tests run. The
// core application is enough and needs no display itself, whatever the rows ask of the programs
// they start.
int main(int argc, char** argv) {
    // Qt keeps a reference to argc, which is main's own and so outlives the object. GoogleTest
    // then takes its own flags out of the same argc and argv.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Gives 0 only when every test that ran has passed, which is how the build's test runner
    // learns the result.
    return RUN_ALL_TESTS();
}
