/*
 * Reads and writes small INI files as a flat map of "group/key" names. write() first calls read()
 * on the same path, lays the changes over what it found, and builds the whole text anew from the
 * merged map. Only keys and values pass through the map, so comment lines and the order of the old
 * file are not carried over.
 */
#include "data/PreferencesFile.h"

#include "platform/Files.h"
#include "platform/OutputFile.h"

#include <QDir>
#include <QFileInfo>

namespace zarumina {
namespace {

const QString kGeneral = QStringLiteral("General");

}  // namespace

PreferencesFile::Values PreferencesFile::read(const QString& path) {
    Values values;
    if (path.isEmpty()) return values;
    QFile file;
    if (!openRegularFile(file, path).ok() || file.size() > kMaxBytes) return values;
    const QByteArray bytes = file.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes) return values;  // grew while being read
    QString group;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Passes over a line without "=" or with nothing before it.
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c". One
        // surrounding pair of quotes is removed; the size check keeps a lone quote as it is.
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // Under "[panel]" the line "x=1" becomes "panel/x"; under "[General]" or before any header
        // it becomes "x". The last of repeated keys wins.
        values[group.isEmpty() || group == kGeneral ? key : group + u'/' + key] = value;
    }
    return values;
}

bool PreferencesFile::write(const QString& path, const Values& changes) {
    if (path.isEmpty()) return false;
    const OpenResult there = checkRegularFile(path);
    // A missing file is fine, since it is about to be created; any other failure stops the write.
    if (!there.ok() && there.failure != OpenFailure::Missing) return false;
    Values values = read(path);
    for (const auto& [key, value] : changes) {
        // A line break would split the value into two lines of the file. Refusing here leaves the
        // old file untouched.
        if (value.contains(u'\n') || value.contains(u'\r')) return false;
        values[key] = value;
    }
    // Grouped as they are named: the keys without a group under [General].
    std::map<QString, std::map<QString, QString>> groups;
    for (const auto& [key, value] : values) {
        // Splits at the first slash: "panel/x/y" goes under "[panel]" as "x/y", which read() joins
        // to the same key again.
        const qsizetype slash = key.indexOf(u'/');
        if (slash < 0)
            groups[kGeneral][key] = value;
        else
            groups[key.left(slash)][key.mid(slash + 1)] = value;
    }
    QByteArray text;
    for (const auto& [group, entries] : groups) {
        if (!text.isEmpty()) text += '\n';
        text += '[' + group.toUtf8() + "]\n";
        for (const auto& [key, value] : entries) text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // Through the one writer of the program's files: whole or not at all, through a link
    // to its target, never over a file its owner made read-only.
    OutputFile file(path, OutputFile::Special::Refuse);
    // Commits only after the open and the full write have succeeded.
    return file.open() && file.writeAll(text) && file.commit();
}

}  // namespace zarumina
