// zfdtool: fare data files (*.zfd) to readable CSV and back, and a check of a file
// against what route setting accepts.
//
//   zfdtool dump FILE.zfd          CSV (UTF-8) on stdout, one line per record
//   zfdtool build IN.csv OUT.zfd   OUT from CSV; OUT is left untouched on any error
//   zfdtool check FILE.zfd         record count and problems; exit 1 if unusable
//   zfdtool --help                 this, with the limits of what is read
//
// Exit status: 0 done, 1 refused or unusable input, 2 wrong command line.
#include "data/FareCsv.h"
#include "platform/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "common/ToolOutput.h"

#include <cstdio>
#include <new>

#include <sys/stat.h>

namespace {

using namespace zarumina;
using namespace zarumina::tools;

const char kUsage[] =
    "usage: zfdtool dump FILE.zfd\n"
    "       zfdtool build IN.csv OUT.zfd\n"
    "       zfdtool check FILE.zfd\n"
    "       zfdtool --help";

int usage() {
    err(QString::fromUtf8(kUsage));
    return 2;
}

int help() {
    out(QString::fromUtf8(kUsage));
    out(QStringLiteral(
            "\n"
            "dump writes a fare file's records as CSV (UTF-8), one line each; build writes\n"
            "the fare file of such a CSV (OUT only once it is complete, never over IN);\n"
            "check tells what route setting would make of a fare file.\n"
            "\n"
            "What is read, and where reading stops:\n"
            "  Every input is a regular file (also through a symbolic link). A FIFO, socket\n"
            "  or device is refused before it is opened.\n"
            "  A fare file is read up to its %1st record: the fare table holds %1 stops, so\n"
            "  dump and check say that the records after it are not read.\n"
            "  A CSV file takes at most %2 bytes (%3 MiB), a CSV line at most %4 bytes\n"
            "  (%5 KiB; a record whose quoted name holds line breaks counts as one line),\n"
            "  and build takes at most %1 records.")
            .arg(kTableRows)
            .arg(kMaxFareCsvFileBytes)
            .arg(kMaxFareCsvFileBytes / (1024 * 1024))
            .arg(kMaxFareCsvLineBytes)
            .arg(kMaxFareCsvLineBytes / 1024));
    return 0;
}

// Opens an input only when it is a regular file, without waiting on a FIFO.
bool openForReading(QFile& file, const QString& path) {
    const OpenResult r = openRegularFile(file, path);
    if (r.ok()) return true;
    err(QStringLiteral("%1: %2").arg(path, r.description));
    return false;
}

// Standard output was written in full (a full disk or a closed pipe is a failure).
bool flushed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    err(QStringLiteral("standard output: write error"));
    return false;
}

int dump(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const FareDump d = dumpFareFile(
        file, [](const QString& line) { out(line); },
        [&](const QString& warning) { err(QStringLiteral("%1: %2").arg(path, warning)); });
    if (!flushed()) return 1;
    if (d.failure) {
        err(QStringLiteral("%1: %2").arg(path, d.failure->description));
        return 1;
    }
    if (d.pastTable) {
        err(QStringLiteral("%1: record count %2: records after %3 do not fit the fare table "
                           "and are not read")
                .arg(path)
                .arg(*d.count)
                .arg(kTableRows));
        return 1;
    }
    return 0;
}

// The same file as the open input (another path, a hard or symbolic link to it).
bool isSameFile(const QFile& input, const QString& path) {
    struct stat in {
    }, other{};
    return ::fstat(input.handle(), &in) == 0 &&
           ::stat(QFile::encodeName(path).constData(), &other) == 0 && in.st_dev == other.st_dev &&
           in.st_ino == other.st_ino;
}

int build(const QString& in, const QString& outPath) {
    QFile src;
    if (!openForReading(src, in)) return 1;
    if (isSameFile(src, outPath)) {
        err(QStringLiteral("%1: the output is the input %2; nothing is written").arg(outPath, in));
        return 1;
    }
    // Written to a temporary file beside OUT and renamed over it only when complete; on
    // any failure the temporary file is removed and OUT stays as it was.
    QSaveFile dst(outPath);
    if (!dst.open(QIODevice::WriteOnly)) {
        err(QStringLiteral("%1: %2").arg(outPath, dst.errorString()));
        return 1;
    }
    FareCsvError error;
    const auto n = buildFareFile(src, dst, &error);
    if (!n) {
        if (error.writing)
            err(QStringLiteral("%1: %2").arg(outPath, error.message));
        else if (error.line > 0)
            err(QStringLiteral("%1:%2: %3").arg(in).arg(error.line).arg(error.message));
        else
            err(QStringLiteral("%1: %2").arg(in, error.message));
        return 1;
    }
    if (!dst.commit()) {
        err(QStringLiteral("%1: %2").arg(outPath, dst.errorString()));
        return 1;
    }
    if (*n < 2)
        err(QStringLiteral("%1: warning: %2 records; route setting accepts 2..%3")
                .arg(outPath)
                .arg(*n)
                .arg(kTableRows));
    return 0;
}

int check(const QString& path) {
    QFile file;
    if (!openForReading(file, path)) return 1;
    const FareFileCheck c = checkFareFile(
        file, [](int16_t n) { out(QStringLiteral("records: %1").arg(n)); },
        [](const QString& problem) { out(problem); });
    if (c.problemCount == 0) out(QStringLiteral("ok"));
    if (!flushed()) return 1;
    return c.usable ? 0 : 1;
}

int run(const QStringList& args) {
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) return help();
    if (args.size() == 2 && args[0] == u"dump") return dump(args[1]);
    if (args.size() == 3 && args[0] == u"build") return build(args[1], args[2]);
    if (args.size() == 2 && args[0] == u"check") return check(args[1]);
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Every read is bounded, so memory runs out only when the system itself is short of it:
    // then the tool says so and fails instead of aborting.
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const std::bad_alloc&) {
        std::fputs("zfdtool: out of memory\n", stderr);
        return 1;
    }
}
