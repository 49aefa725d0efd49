/*
 * Matches the lines of a broadcast file with sound files by name alone, without opening them. The
 * folder's name comes from the broadcast file's, one listing of it becomes a lower-case lookup
 * table, and each line then tries its possible names there. The table of results has one entry a
 * line even when nothing is found, which the counting methods rely on.
 */
#include "data/BroadcastRecordings.h"

#include <QDir>
#include <QHash>

namespace zarumina {

QString BroadcastRecordings::file(int line) const {
    if (line < 1 || line > static_cast<int>(files.size())) return {};
    return files[static_cast<size_t>(line - 1)];
}

int BroadcastRecordings::recorded() const {
    int n = 0;
    for (const QString& f : files) n += f.isEmpty() ? 0 : 1;
    return n;
}

std::vector<int> BroadcastRecordings::missing() const {
    std::vector<int> lines;
    for (size_t k = 0; k < files.size(); ++k)
        if (files[k].isEmpty()) lines.push_back(static_cast<int>(k + 1));
    return lines;
}

QString recordingsFolder(const QString& broadcastFile) {
    QString base = broadcastFile;
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) base.chop(4);
    return base + u'/';
}

BroadcastRecordings findRecordings(const QString& broadcastFile, int lineCount) {
    BroadcastRecordings r;
    r.folder = recordingsFolder(broadcastFile);
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    r.files.resize(static_cast<size_t>(std::max(lineCount, 0)));
    if (lineCount <= 0) return r;
    // The folder is listed once: the lower-cased names of its files to their own names.
    QHash<QString, QString> names;
    const QDir dir(r.folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString key = name.toLower();
        // Names that differ only in letter case share a key; the first one listed is kept.
        if (!names.contains(key)) names.insert(key, name);
    }
    if (names.isEmpty()) return r;
    for (int line = 1; line <= lineCount; ++line) {
        const QString stems[] = {QStringLiteral("%1").arg(line, 3, 10, QChar(u'0')),
                                 QString::number(line)};
        QString found;
        for (const QString& stem : stems) {
            for (const QString& suffix : kRecordingSuffixes) {
                const auto it = names.constFind(stem + u'.' + suffix);
                if (it != names.constEnd()) {
                    found = r.folder + *it;
                    break;
                }
            }
            if (!found.isEmpty()) break;
        }
        r.files[static_cast<size_t>(line - 1)] = found;
    }
    return r;
}

}  // namespace zarumina
