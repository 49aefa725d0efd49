#pragma once
// What every executable of the program does with its command line, so that they all
// answer alike: --help writes the usage to standard output and ends with 0, --version
// writes "<name> <version>" and ends with 0, and an option that is unknown, lacks its
// value or has one it should not is named on standard error with the usage, ending
// with 2.

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

namespace zarumina {

// The program's version, one number for all its executables (the build's project
// version).
QString programVersion();

// Sets the application name and version that --version, the window manager and the
// task switcher show.
void setProgramIdentity(const QString& name);

// Adds --help and --version, then parses `arguments` (the first one the program).
// Empty: go on with the parsed options. Otherwise the status to exit with; the text
// has been written.
[[nodiscard]] std::optional<int> processCommandLine(QCommandLineParser& parser,
                                                    const QStringList& arguments);

// For a parser whose options passed, a further error of the caller's own (a missing
// option, a bad value): written as "<name>: <message>" with the usage hint, status 2.
int commandLineError(const QString& message);

}  // namespace zarumina
