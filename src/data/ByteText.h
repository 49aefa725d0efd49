#pragma once
// Byte-wise text functions of the companion library: lengths and ranges counted in
// Shift-JIS bytes, as the stop-name line cuts a name into two-byte cells.

#include <QByteArray>
#include <QString>

namespace zarumina {

// Length of text in CP932 bytes (a character CP932 cannot hold counts as one byte "?").
int LenB_ASCII(const QString& text);

// Bytes start..start+count-1 (start counted from 1) of the CP932 form of text, decoded
// back to text. A range past the end is cut at the end; start < 1 is taken as 1. A range
// that splits a double-byte character decodes its half as U+FFFD.
QString MidB_ASCII(const QString& text, int start, int count);

// The same on bytes already in CP932, for callers that cut one text many times.
QByteArray MidB(const QByteArray& cp932, int start, int count);

}  // namespace zarumina
