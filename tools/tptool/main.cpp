// tptool: the route's broadcast file ("<route>tp.csv") from and to readable text, and a
// check of the user's readings file.
//
//   tptool build IN.txt OUT.csv   UTF-8 lines to the broadcast file (Shift-JIS, CR LF)
//   tptool dump FILE.csv          the broadcast file as UTF-8 lines on stdout
//   tptool readings FILE.csv      what the speech makes of a readings file
//   tptool speak FILE.csv DIR     the synthesised voice of every line as DIR/NNN.wav
//
// Exit status: 0 done, 1 refused input, 2 wrong command line.
#include "data/BroadcastData.h"
#include "data/BroadcastText.h"
#include "data/CsvTable.h"
#include "data/Readings.h"
#include "data/SoundFiles.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "sound/AudioMixer.h"
#include "sound/SpeechEngine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "common/Subcommands.h"
#include "common/ToolInput.h"
#include "common/ToolOutput.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

using namespace zarumina;
using namespace zarumina::tools;

// Longest line of text read: a broadcast line of 64 KiB of half-width kana (one byte of
// Shift-JIS each) takes three times as many bytes of UTF-8.
constexpr qint64 kMaxTextLineBytes = 3 * kMaxBroadcastLineBytes;

// Opens the text of --help, where the command line test looks for "tptool build".
const char kUsage[] =
    "usage: tptool build IN.txt OUT.csv\n"
    "       tptool dump FILE.csv\n"
    "       tptool readings FILE.csv\n"
    "       tptool speak FILE.csv DIR\n"
    "       tptool --help";

// The limits come from the constants themselves, so the help follows when they change. Each arg()
// fills the lowest marker left, so the calls must stay in the order %1 to %7. They apply to the
// second literal only, not to kUsage.
QString description() {
    return QString::fromUtf8(kUsage) +
           QStringLiteral(
               "\n\n"
               "A broadcast file holds one announcement a line: the text, the step flag (1:\n"
               "the speech group's buttons also step the stop data) and the sound flag (1..3:\n"
               "the pre-broadcast sound of that number), for example\n"
               "  次は、市役所前です。,1,2\n"
               "  \"両替は、1,000円札のみです。\",0,0\n"
               "A text holding a comma or a double quote is put in double quotes, an inner\n"
               "quote doubled.\n"
               "\n"
               "build reads UTF-8 lines (empty lines skipped) and writes the broadcast file in\n"
               "Shift-JIS with CR LF line ends, each line in the one form the program reads\n"
               "back unchanged; a line the program would refuse is named and nothing is\n"
               "written. OUT is written only when every line is good (\"-\": standard output;\n"
               "a FIFO or device is written into, never replaced; never over IN).\n"
               "dump reads a broadcast file as the program does and writes its lines as UTF-8;\n"
               "a file the program would refuse is named with its line.\n"
               "readings reads a readings file (readings.csv of the broadcast folder: lines\n"
               "\"表記,読み\", the reading in katakana or hiragana, UTF-8 or Shift-JIS) and\n"
               "tells how many readings the speech uses and which lines it cannot use.\n"
               "speak writes the synthesised voice of every line of a broadcast file into DIR\n"
               "as NNN.wav (001.wav for line 1; DIR is made when missing), read with the\n"
               "readings file beside FILE, in the speech's default voice. Put into the folder\n"
               "beside the broadcast file (12tp/ for 12tp.csv), the files are played in place\n"
               "of the speech; each can be edited or recorded anew. A line with nothing to\n"
               "say gets no file.\n"
               "\n"
               "What is read, and where reading stops:\n"
               "  Every input is a regular file (also through a symbolic link).\n"
               "  A broadcast file holds at most %1 bytes (%2 MiB), a line at most %3 bytes\n"
               "  (%4 KiB) of Shift-JIS; a line of IN is read up to %5 bytes.\n"
               "  A readings file holds at most %6 bytes and %7 readings.")
               .arg(kMaxBroadcastFileBytes)
               .arg(kMaxBroadcastFileBytes / (1024 * 1024))
               .arg(kMaxBroadcastLineBytes)
               .arg(kMaxBroadcastLineBytes / 1024)
               .arg(kMaxTextLineBytes)
               .arg(kMaxReadingsFileBytes)
               .arg(kMaxReadings);
}

// UTF-8 lines in, broadcast file out, a line at a time: only one line is held, and OUT is
// written only whole.
int build(const QString& in, const QString& out) {
    QFile src;
    if (!openForReading(src, in)) return 1;
    auto refuse = [&](int line, const QString& what) {
        err(QStringLiteral("%1: %2").arg(line > 0 ? QStringLiteral("%1:%2").arg(in).arg(line) : in,
                                         what));
        return 1;
    };
    OutputFile dst(out);
    // Must come before open(), which can then refuse an OUT that is the same file as IN before
    // anything is written.
    dst.refuseInput(src, in);
    if (!dst.open()) {
        err(dst.describe());
        return 1;
    }
    // Counts the bytes of the finished file, line ends included, both for the size limit and to
    // notice that no line was written.
    qint64 written = 0;
    // readLine() keeps one byte for a closing zero, so at most the limit plus one byte is read. A
    // line of exactly the limit fits with its newline, while a longer one comes back without it,
    // still over the limit, and is refused. A carriage return counts towards the limit.
    QByteArray buffer(kMaxTextLineBytes + 2, '\0');
    for (int lineNo = 1;; ++lineNo) {
        const qint64 got = src.readLine(buffer.data(), buffer.size());
        if (got <= 0) break;
        // A copy, so trimming it leaves the buffer at full size for the next line.
        QByteArray raw = buffer.left(got);
        if (raw.endsWith('\n')) raw.chop(1);
        if (raw.size() > kMaxTextLineBytes)
            return refuse(lineNo,
                          QStringLiteral("line longer than %1 bytes").arg(kMaxTextLineBytes));
        if (raw.endsWith('\r')) raw.chop(1);
        // Done before the test for an empty line, so that a first line holding only the byte order
        // mark is skipped too.
        if (lineNo == 1 && raw.startsWith("\xEF\xBB\xBF")) raw.remove(0, 3);
        // Skipped lines still raise lineNo, so a message names the line as an editor counts it.
        if (raw.trimmed().isEmpty()) continue;
        // A new decoder for each line keeps an error from carrying over. Stateless makes a
        // character cut off at the line's end an error instead of saving its bytes for a next
        // call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The type must be QString, not auto: decode() does its work only on conversion, and
        // hasError() tells nothing before that.
        const QString line = utf8.decode(raw);
        if (utf8.hasError()) return refuse(lineNo, QStringLiteral("not valid UTF-8"));
        QString problem;
        const auto bytes = broadcastLineFromText(line, &problem);
        if (!bytes) return refuse(lineNo, problem);
        // The 2 is for the CR LF added on writing: a line of 100 bytes counts 102. The limit is
        // checked before the write, and a file of exactly the limit passes.
        written += bytes->size() + 2;
        if (written > kMaxBroadcastFileBytes)
            return refuse(lineNo, QStringLiteral("a broadcast file holds at most %1 bytes")
                                      .arg(kMaxBroadcastFileBytes));
        if (!dst.writeAll(*bytes + "\r\n")) {
            err(dst.describe());
            return 1;
        }
    }
    // Reached with 0 when IN is empty or has only blank lines, since any line written counts at
    // least 2. Returning before commit() leaves an old OUT as it was.
    if (written == 0) return refuse(0, QStringLiteral("no lines: the program reads no empty file"));
    if (!dst.commit()) {
        err(dst.describe());
        return 1;
    }
    return 0;
}

// The whole file is parsed before the first line is printed, so a refused file puts nothing on
// standard output.
int dump(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const BroadcastParse parse = readBroadcastData(file);
    if (!parse.ok()) {
        // The reader's message names the line already.
        err(QStringLiteral("%1: %2").arg(path, parse.error));
        return 1;
    }
    for (const BroadcastRecord& r : parse.records) out(formatBroadcastText(r));
    // A full disk may show only when the printed text is flushed, so success is reported after
    // that.
    return flushed() ? 0 : 1;
}

// Usable entries go to standard output, problems and the count to standard error, so a redirected
// output holds entries only. With 5 good lines and 2 bad ones the 5 are printed and the status is
// still 1.
int readings(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    QString why;
    const auto bytes = readAtMost(file, kMaxReadingsFileBytes, &why);
    if (!bytes) {
        err(QStringLiteral("%1: %2").arg(path, why));
        return 1;
    }
    const ReadingsFile r = parseReadings(*bytes);
    for (const Reading& e : r.entries) out(e.surface + u',' + e.kana);
    for (const QString& p : r.problems) err(QStringLiteral("%1: %2").arg(path, p));
    err(QStringLiteral("%1: %2 readings used, %3 lines not used")
            .arg(path)
            .arg(r.entries.size())
            .arg(r.problems.size()));
    if (!flushed()) return 1;
    return r.problems.isEmpty() ? 0 : 1;
}

// The file is parsed and the voice started before the folder is made, so a refused file or a
// missing voice leaves no new folder behind.
int speak(const QString& path, const QString& dirPath) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const BroadcastParse parse = readBroadcastData(file);
    if (!parse.ok()) {
        err(QStringLiteral("%1: %2").arg(path, parse.error));
        return 1;
    }
    AudioMixer mixer;  // never opened: the voice goes to the files only
    // The speech's default voice, rate, pitch and volume: the same files on every machine.
    SpeechEngine engine(mixer);
    if (!engine.create() || !engine.start()) {
        err(QStringLiteral("no speech synthesiser with its Japanese voice is installed"));
        return 1;
    }
    // Set before the first line is spoken. The folder is made absolute and given its slash:
    // /b/12tp.csv leads to "/b/".
    engine.setReadings(loadReadings(QFileInfo(path).absolutePath() + u'/'));
    // Unusable readings are only reported here and do not change the status, unlike in readings().
    for (const QString& p : engine.readings().problems)
        err(QStringLiteral("%1: %2").arg(engine.readings().path, p));
    // mkpath() also succeeds for a folder that is already there.
    if (!QDir().mkpath(dirPath) || !QFileInfo(dirPath).isDir()) {
        err(QStringLiteral("%1: cannot make the folder").arg(dirPath));
        return 1;
    }
    const QDir dir(dirPath);
    // One file that fails sets this to 1, and the loop goes on with the rest.
    int status = 0;
    for (size_t k = 0; k < parse.records.size(); ++k) {
        const int line = static_cast<int>(k + 1);
        const QByteArray pcm = engine.synthesise(parse.records[k].Text);
        if (pcm.isEmpty()) {
            err(QStringLiteral("%1:%2: nothing to say, no file written").arg(path).arg(line));
            continue;
        }
        // Two bytes make one sample. An odd last byte is dropped: 5 bytes give 2 samples, and 4
        // bytes are copied.
        std::vector<int16_t> samples(static_cast<size_t>(pcm.size() / 2));
        std::memcpy(samples.data(), pcm.constData(), samples.size() * 2);
        // Padded to three digits but never cut: 7 gives 007.wav and 1234 gives 1234.wav.
        OutputFile out(dir.filePath(QStringLiteral("%1.wav").arg(line, 3, 10, QChar(u'0'))));
        out.refuseInput(file, path);
        // Stops at the first step that fails, so a file not fully written is never committed.
        if (!out.open() || !out.writeAll(encodeWave(samples, engine.sampleRate())) ||
            !out.commit()) {
            err(out.describe());
            status = 1;
        }
    }
    return status;
}

int run(const QStringList& arguments) {
    // Lists the arguments each command needs. A new command needs a row here and a branch below,
    // because whatever is left over there runs readings().
    const std::vector<Subcommand> commands = {
        {QStringLiteral("build"), {QStringLiteral("IN.txt"), QStringLiteral("OUT.csv")}},
        {QStringLiteral("dump"), {QStringLiteral("FILE.csv")}},
        {QStringLiteral("readings"), {QStringLiteral("FILE.csv")}},
        {QStringLiteral("speak"), {QStringLiteral("FILE.csv"), QStringLiteral("DIR")}},
    };
    QCommandLineParser cli;
    cli.setApplicationDescription(description());
    addSubcommandArguments(cli, commands);
    // A value means the line has been answered already, by help, version or an error, and is the
    // exit status.
    if (const auto status = processCommandLine(cli, arguments)) return *status;
    const auto chosen = chooseSubcommand(cli, QStringLiteral("tptool"), commands);
    if (const int* status = std::get_if<int>(&chosen)) return *status;
    // The int case has returned above, so this get cannot throw. The argument count has been
    // checked by then, which the indexes below rely on.
    const auto& [command, args] = std::get<ChosenCommand>(chosen);
    if (command == u"build") return build(args[0], args[1]);
    if (command == u"dump") return dump(args[0]);
    if (command == u"speak") return speak(args[0], args[1]);
    return readings(args[0]);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Comes before run(), where --version is answered with this name.
    setProgramIdentity(QStringLiteral("tptool"));
    // Every read is bounded: memory runs out only when the system is short of it, and then
    // the tool says so instead of aborting.
    try {
        return run(QCoreApplication::arguments());
    } catch (const std::bad_alloc&) {
        // Plain fputs with a fixed text, because building a QString message would need memory
        // again.
        std::fputs("tptool: out of memory\n", stderr);
        return 1;
    }
}
