/*
 * Builds a list of name and kana pairs from CSV bytes and cuts a text into pieces by it.
 * loadReadings bounds the read and passes the bytes to parseReadings, which folds both fields,
 * checks them and keeps the first usable line for a name. applyReadings then scans a text against
 * such entries and relies on a rule the parser keeps: no surface is empty. It compares characters
 * as they stand, so the text must already be in NFKC form for full-width or half-width variants to
 * match.
 */
#include "data/Readings.h"

#include "data/CsvSplitter.h"
#include "data/CsvTable.h"
#include "platform/Files.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace zarumina {

namespace {

// The middle dot U+30FB lies between the two katakana ranges and is refused.
bool isKana(char16_t c) {
    return (c >= 0x3041 && c <= 0x3096) ||  // hiragana
           (c >= 0x309D && c <= 0x309E) ||  // ゝゞ
           (c >= 0x30A1 && c <= 0x30FA) ||  // katakana
           (c >= 0x30FC && c <= 0x30FE) ||  // ー ヽ ヾ
           c == u' ' || c == 0x3000;        // a pause
}

}  // namespace

QString toKatakana(const QString& kana) {
    QString out = kana;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // The two blocks run in parallel 0x60 apart: か U+304B becomes カ U+30AB, and ゝ U+309D
        // becomes ヽ U+30FD.
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) c = QChar(u + 0x60);
    }
    return out;
}

ReadingsFile parseReadings(QByteArrayView bytes) {
    ReadingsFile file;
    if (bytes.size() > kMaxReadingsFileBytes) {
        file.problems.append(
            QStringLiteral("ファイルが大きすぎます（%1 バイトまで）").arg(kMaxReadingsFileBytes));
        return file;
    }
    const DecodedText decoded = decodeUtf8OrCp932(bytes);
    // Line by line, so that a line the CSV rules refuse (a stray quote) is named and the
    // lines after it are still used.
    QString text = decoded.text;
    // CR LF must go first; otherwise it would turn into two line ends and the reported line
    // numbers would run ahead.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = text.split(u'\n');
    QHash<QString, int> lineOf;
    bool first = true;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        const QString& raw = lines[n];
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(u'#')) continue;
        // Cleared before the checks, so a heading is recognised only on the first line that is
        // neither blank nor a remark, even if that line is refused.
        const bool isFirst = std::exchange(first, false);
        const QString line = QStringLiteral("%1行目: ").arg(lineNo);
        // Each line gets its own splitter, so a quoted field cannot run on into the next line.
        CsvSplitter splitter(raw);
        const auto rec = splitter.next();
        if (!rec) {
            file.problems.append(line + (splitter.error() ? splitter.error()->message
                                                          : QStringLiteral("読めません")));
            continue;
        }
        if (rec->fields.size() != 2) {
            file.problems.append(line + QStringLiteral("「表記,読み」の2項目ではありません"));
            continue;
        }
        // Folding comes before the kana check, so a half-width reading such as ﾄｳﾀﾞｲ becomes トウダイ
        // and passes.
        const QString surface = rec->fields[0].normalized(QString::NormalizationForm_KC).trimmed();
        const QString kana = rec->fields[1].normalized(QString::NormalizationForm_KC).trimmed();
        if (isFirst && surface == u"表記" && kana == u"読み") continue;
        if (surface.isEmpty()) {
            file.problems.append(line + QStringLiteral("表記が空です"));
            continue;
        }
        if (kana.isEmpty() ||
            !std::all_of(kana.begin(), kana.end(), [](QChar c) { return isKana(c.unicode()); })) {
            file.problems.append(line + QStringLiteral("読み「%1」がかな（カタカナかひらがな）"
                                                       "ではありません")
                                            .arg(kana));
            continue;
        }
        // Only accepted lines are in lineOf, so a name whose first line had a bad reading can
        // still be given correctly further down.
        if (lineOf.contains(surface)) {
            file.problems.append(line + QStringLiteral("「%1」は%2行目にもあります（%2行目の"
                                                       "読みを使います）")
                                            .arg(surface)
                                            .arg(lineOf.value(surface)));
            continue;
        }
        // Reached only by a line that is otherwise usable; the limit is reported once and the
        // remaining lines are not examined.
        if (static_cast<int>(file.entries.size()) == kMaxReadings) {
            file.problems.append(line +
                                 QStringLiteral("%1件を超える読みは使いません").arg(kMaxReadings));
            break;
        }
        lineOf.insert(surface, lineNo);
        file.entries.push_back({surface, toKatakana(kana)});
    }
    return file;
}

ReadingsFile loadReadings(const QString& folder) {
    QFile f;
    const QString path = folder + kReadingsFileName;
    if (!openRegularFile(f, path).ok()) return {};
    QString why;
    const auto bytes = readAtMost(f, kMaxReadingsFileBytes, &why);
    ReadingsFile file = bytes ? parseReadings(*bytes) : ReadingsFile{};
    if (!bytes)
        file.problems.append(
            QStringLiteral("ファイルが大きすぎます（%1 バイトまで）").arg(kMaxReadingsFileBytes));
    file.path = path;
    return file;
}

std::vector<ReadingPiece> applyReadings(const QString& text, const std::vector<Reading>& entries) {
    std::vector<ReadingPiece> pieces;
    if (entries.empty()) {
        if (!text.isEmpty()) pieces.push_back({text, false});
        return pieces;
    }
    // Candidates by first character, longest first.
    QHash<QChar, std::vector<const Reading*>> byFirst;
    // The lists point into entries, which must stay unchanged during the scan; front() needs a
    // non-empty surface.
    for (const Reading& r : entries) byFirst[r.surface.front()].push_back(&r);
    for (auto& list : byFirst)
        std::stable_sort(list.begin(), list.end(), [](const Reading* a, const Reading* b) {
            return a->surface.size() > b->surface.size();
        });
    QString plain;
    for (qsizetype i = 0; i < text.size();) {
        const Reading* hit = nullptr;
        const auto it = byFirst.constFind(text[i]);
        if (it != byFirst.constEnd())
            for (const Reading* r : *it)
                if (QStringView(text).mid(i).startsWith(r->surface)) {
                    hit = r;
                    break;
                }
        if (hit == nullptr) {
            plain += text[i++];
            continue;
        }
        // Pending plain text goes out before the reading to keep the order. With names AB and ABC,
        // the text xABCd gives x, the reading of ABC, then d; the scan resumes after the name, so
        // a reading is never searched again.
        if (!plain.isEmpty()) pieces.push_back({std::exchange(plain, QString()), false});
        pieces.push_back({hit->kana, true});
        i += hit->surface.size();
    }
    if (!plain.isEmpty()) pieces.push_back({plain, false});
    return pieces;
}

}  // namespace zarumina
