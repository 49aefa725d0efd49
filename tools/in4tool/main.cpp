// in4tool: settings files (*.in4) to readable text and back, and a check of a file
// against what the program's start-up accepts.
//
//   in4tool dump FILE.in4          the fields as text (UTF-8) on stdout, one a line
//   in4tool build TEXT OUT.in4     OUT from the text; OUT is left untouched on any error
//   in4tool check FILE.in4         what the program would refuse and why; exit 1 if it would
//
// Exit status: 0 done, 1 refused or unusable input, 2 wrong command line.
#include "data/SettingsText.h"
#include "platform/CommandLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include "common/Subcommands.h"
#include "common/ToolOutput.h"

#include <cstdio>

namespace {

using namespace zarumina;
using namespace zarumina::tools;

// Reads a settings file as the program does: only a regular file, at most what the
// layout can hold.
std::optional<std::pair<SettingsRead, QByteArray>> readFile(const QString& path) {
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        err(QStringLiteral("%1: not a regular file").arg(path));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kSettingsMaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        err(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return std::make_pair(decodeSettings(bytes), bytes);
}

// What a reader makes of the file's length, in words.
QStringList lengthNotes(const SettingsRead& r, const QByteArray& bytes) {
    QStringList notes;
    if (r.firstMissingField != 0)
        notes << QStringLiteral(
                     "short file: it ends at field %1; that field and every later "
                     "one read as 0 or empty")
                     .arg(r.firstMissingField);
    else if (bytes.size() > r.usedBytes)
        notes << QStringLiteral("%1 bytes after the last cell (never read)")
                     .arg(bytes.size() > kSettingsMaxBytes
                              ? QStringLiteral("more than %1").arg(kSettingsMaxBytes - r.usedBytes)
                              : QString::number(bytes.size() - r.usedBytes));
    return notes;
}

QString refusalLine(const SettingsRefusal& r) {
    const SettingsField& f = r.field;
    const QString takes = f.rule == FieldRule::CheckBox
                              ? QStringLiteral("0, 1 or 2")
                              : QStringLiteral("%1..%2").arg(f.low).arg(f.high);
    return QStringLiteral("field %1 (%2): %3 is refused; the control takes %4")
        .arg(f.number)
        .arg(f.displayName())
        .arg(r.value)
        .arg(takes);
}

int dump(const QString& path) {
    const auto read = readFile(path);
    if (!read) return 1;
    const auto& [r, bytes] = *read;
    printTo(stdout, formatSettingsText(r.settings));
    for (const QString& n : lengthNotes(r, bytes)) err(QStringLiteral("%1: %2").arg(path, n));
    // Texts that are not valid Shift-JIS read as U+FFFD and do not build back the same.
    if (r.firstMissingField == 0 && encodeSettings(r.settings) != bytes.left(r.usedBytes))
        err(QStringLiteral("%1: a text is not valid Shift-JIS; building the text back "
                           "gives other bytes")
                .arg(path));
    return flushed() ? 0 : 1;
}

int build(const QString& in, const QString& out) {
    QFile src(in);
    if (!src.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("%1: %2").arg(in, src.errorString()));
        return 1;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(src.readAll());
    if (utf8.hasError()) {
        err(QStringLiteral("%1: not valid UTF-8").arg(in));
        return 1;
    }
    CsvError error;
    const auto settings = parseSettingsText(text, &error);
    if (!settings) {
        err(QStringLiteral("%1:%2: %3").arg(in).arg(error.line).arg(error.message));
        return 1;
    }
    Failure failure;
    const auto bytes = encodeSettings(*settings, &failure);
    if (!bytes) {
        err(QStringLiteral("%1: %2").arg(in, failure.description));
        return 1;
    }
    // Written to a temporary file beside OUT and renamed over it only when complete.
    OutputFile dst(out);
    dst.refuseInput(src, in);
    if (!dst.open() || !dst.writeAll(*bytes) || !dst.commit()) {
        err(dst.describe());
        return 1;
    }
    for (const SettingsRefusal& r : refusedFields(*settings))
        err(QStringLiteral("%1: warning: %2").arg(out, refusalLine(r)));
    return 0;
}

int check(const QString& path) {
    const auto read = readFile(path);
    if (!read) return 1;
    const auto& [r, bytes] = *read;
    QStringList problems = lengthNotes(r, bytes);
    const auto refused = refusedFields(r.settings);
    for (const SettingsRefusal& x : refused) problems << refusalLine(x);
    for (const QString& p : problems) printTo(stdout, p + u'\n');
    if (refused.empty())
        printTo(stdout, QStringLiteral("ok: the program applies it\n"));
    else
        printTo(stdout, QStringLiteral("refused: the program applies none of it\n"));
    if (!flushed()) return 1;
    return refused.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setProgramIdentity(QStringLiteral("in4tool"));
    const std::vector<Subcommand> commands = {
        {QStringLiteral("dump"), {QStringLiteral("FILE.in4")}},
        {QStringLiteral("build"), {QStringLiteral("TEXT"), QStringLiteral("OUT.in4")}},
        {QStringLiteral("check"), {QStringLiteral("FILE.in4")}},
    };
    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Settings files (*.in4) to readable text and back, and a check of a file "
                       "against what the program's start-up accepts.\n\n") +
        subcommandUsage(QStringLiteral("in4tool"), commands) +
        QStringLiteral("\n\n"
                       "dump   the fields as text (UTF-8), one a line: number,name,value\n"
                       "build  OUT from that text; OUT is left untouched on any error (\"-\":\n"
                       "       standard output; a FIFO or device is written into, never\n"
                       "       replaced; never over TEXT)\n"
                       "check  what the program would refuse and why (exit 1 if it would)\n\n"
                       "Exit status: 0 done, 1 refused or unusable input, 2 wrong command "
                       "line."));
    addSubcommandArguments(cli, commands);
    if (const auto status = processCommandLine(cli, QCoreApplication::arguments())) return *status;
    const auto chosen = chooseSubcommand(cli, QStringLiteral("in4tool"), commands);
    if (const int* status = std::get_if<int>(&chosen)) return *status;
    const auto& [command, args] = std::get<ChosenCommand>(chosen);
    if (command == u"dump") return dump(args[0]);
    if (command == u"build") return build(args[0], args[1]);
    return check(args[0]);
}
