#pragma once
// The tools that do one of several things take it as their first argument, a command,
// followed by that command's own arguments ("in4tool dump FILE.in4"). The command line is
// parsed as every executable of the program does (platform/CommandLine.h); this checks the
// positional arguments against the tool's commands.

#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>

#include <variant>
#include <vector>

namespace zarumina::tools {

struct Subcommand {
    QString name;
    QStringList arguments;  // the names of its arguments, as the usage shows them
};

// "usage: tool cmd ARG ...", one line per command, for the help and the errors.
inline QString subcommandUsage(const QString& tool, const std::vector<Subcommand>& commands) {
    QStringList lines;
    for (const Subcommand& c : commands)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(lines.isEmpty() ? QStringLiteral("usage:") : QStringLiteral("      "),
                          tool, (QStringList{c.name} + c.arguments).join(u' '));
    return lines.join(u'\n');
}

// Declares the positional arguments of the help: the command and its arguments.
inline void addSubcommandArguments(QCommandLineParser& parser,
                                   const std::vector<Subcommand>& commands) {
    QStringList names;
    for (const Subcommand& c : commands) names << c.name;
    parser.addPositionalArgument(QStringLiteral("command"), names.join(QStringLiteral(", ")),
                                 QStringLiteral("command [arguments...]"));
}

// The command the positional arguments name, with its arguments in order; or, when the
// command is missing or unknown or its arguments are too few or too many, the exit status
// 2 with the error (naming the command or argument) written.
struct ChosenCommand {
    QString name;
    QStringList arguments;
};
inline std::variant<ChosenCommand, int> chooseSubcommand(const QCommandLineParser& parser,
                                                         const QString& tool,
                                                         const std::vector<Subcommand>& commands) {
    const QStringList args = parser.positionalArguments();
    const QString usage = u'\n' + subcommandUsage(tool, commands);
    if (args.isEmpty()) return commandLineError(QStringLiteral("missing command") + usage);
    for (const Subcommand& c : commands) {
        if (c.name != args[0]) continue;
        const qsizetype given = args.size() - 1;
        if (given < c.arguments.size())
            return commandLineError(
                QStringLiteral("%1: missing argument %2").arg(c.name, c.arguments[given]) + usage);
        if (given > c.arguments.size())
            return commandLineError(QStringLiteral("%1: unexpected argument '%2'")
                                        .arg(c.name, args[c.arguments.size() + 1]) +
                                    usage);
        return ChosenCommand{c.name, args.mid(1)};
    }
    return commandLineError(QStringLiteral("unknown command '%1'").arg(args[0]) + usage);
}

}  // namespace zarumina::tools
