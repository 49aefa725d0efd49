// zfdtool: fare data files (*.zfd) to readable CSV and back, and a check of a file
// against what route setting accepts.
//
//   zfdtool dump FILE.zfd          CSV (UTF-8) on stdout, one line per record
//   zfdtool build IN.csv OUT.zfd   OUT from CSV; OUT is left untouched on any error
//   zfdtool check FILE.zfd         record count and problems; exit 1 if unusable
//
// Exit status: 0 done, 1 refused or unusable input, 2 wrong command line.
#include "data/FareCsv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QtEndian>

#include <cstdio>

namespace {

using namespace zarumina;

void printTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

void err(const QString& line) { printTo(stderr, line + u'\n'); }

int usage() {
    err(
        QStringLiteral("usage: zfdtool dump FILE.zfd\n"
                       "       zfdtool build IN.csv OUT.zfd\n"
                       "       zfdtool check FILE.zfd"));
    return 2;
}

bool openForReading(QFile& file) {
    if (file.open(QIODevice::ReadOnly)) return true;
    err(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    return false;
}

int dump(const QString& path) {
    QFile file(path);
    if (!openForReading(file)) return 1;
    const FareDump d = dumpFareFile(file);
    printTo(stdout, d.csv);
    for (const QString& w : d.warnings) err(QStringLiteral("%1: %2").arg(path, w));
    if (d.failure) {
        err(QStringLiteral("%1: %2").arg(path, d.failure->description));
        return 1;
    }
    return 0;
}

int build(const QString& in, const QString& out) {
    QFile src(in);
    if (!openForReading(src)) return 1;
    const QByteArray csv = src.readAll();
    FareCsvError error;
    const auto bytes = buildFareFile(csv, &error);
    if (!bytes) {
        err(QStringLiteral("%1:%2: %3").arg(in).arg(error.line).arg(error.message));
        return 1;
    }
    // Written to a temporary file beside OUT and renamed over it only when complete.
    QSaveFile dst(out);
    if (!dst.open(QIODevice::WriteOnly) || dst.write(*bytes) != bytes->size() || !dst.commit()) {
        err(QStringLiteral("%1: %2").arg(out, dst.errorString()));
        return 1;
    }
    const int n = qFromLittleEndian<int16_t>(bytes->constData());
    if (n < 2 || n > kTableRows)
        err(QStringLiteral("%1: warning: %2 records; route setting accepts 2..%3")
                .arg(out)
                .arg(n)
                .arg(kTableRows));
    return 0;
}

int check(const QString& path) {
    QFile file(path);
    if (!openForReading(file)) return 1;
    const FareFileCheck c = checkFareFile(file);
    if (c.count) printTo(stdout, QStringLiteral("records: %1\n").arg(*c.count));
    for (const QString& p : c.problems) printTo(stdout, p + u'\n');
    if (c.problems.isEmpty()) printTo(stdout, QStringLiteral("ok\n"));
    return c.usable ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == u"dump") return dump(args[1]);
    if (args.size() == 3 && args[0] == u"build") return build(args[1], args[2]);
    if (args.size() == 2 && args[0] == u"check") return check(args[1]);
    return usage();
}
