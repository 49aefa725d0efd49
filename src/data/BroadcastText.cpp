/*
 * Converts between broadcast records and editable text lines. A text line is encoded, parsed by
 * the same parser the program uses for the file, and then written anew in the one standard form.
 */
#include "data/BroadcastText.h"

#include "platform/Cp932.h"

namespace zarumina {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

QString formatBroadcastText(const BroadcastRecord& record) {
    QString text = record.Text;
    const bool quote = text.contains(u',') || text.contains(u'"') ||
                       (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())));
    if (quote) text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("%1,%2,%3").arg(text).arg(record.StepFlag).arg(record.SoundFlag);
}

std::optional<QByteArray> broadcastLineFromText(const QString& line, QString* problem) {
    qsizetype bad = 0;
    // The strict encoding is used so that a character Shift-JIS lacks is reported, not replaced.
    // The position in the message counts whole characters, so a surrogate pair counts once.
    const auto encoded = cp932::encode(line, &bad);
    if (!encoded) {
        if (problem)
            *problem = QStringLiteral(
                           "character U+%1 (position %2) cannot be written in "
                           "Shift-JIS")
                           .arg(static_cast<uint>(QStringView(line).mid(bad).toUcs4().value(0)), 4,
                                16, QLatin1Char('0'))
                           .arg(QStringView(line).left(bad).toUcs4().size() + 1);
        return std::nullopt;
    }
    BroadcastRecord record;
    if (const QString error = parseBroadcastLine(*encoded, &record); !error.isEmpty()) {
        if (problem) *problem = error;
        return std::nullopt;
    }
    const QByteArray out = *cp932::encode(formatBroadcastText(record));
    // Checked again because the standard form can be longer than what was typed: a"b takes 3
    // bytes, its quoted form "a""b" takes 6.
    if (out.size() > kMaxBroadcastLineBytes) {
        if (problem) *problem = QStringLiteral("line too long");
        return std::nullopt;
    }
    return out;
}

}  // namespace zarumina
