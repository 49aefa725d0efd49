#pragma once
// The broadcast file as readable text (tptool): one announcement a line, in UTF-8, in the
// file's own syntax (text, step flag, sound flag). A line is written in one form that the
// program's reader reads back to the same record: the text bare, or in double quotes
// (inner quotes doubled) when it holds a comma or a double quote or begins or ends with a
// blank, which the reader would otherwise part or trim; the flags as decimal numbers.
//
//   次は、市役所前です。,1,2
//   "両替は、1,000円札のみです。",0,0

#include "data/BroadcastData.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zarumina {

// The record as one line of text, without line end.
QString formatBroadcastText(const BroadcastRecord& record);

// One line of text (without its line end) as the line of the broadcast file (Shift-JIS,
// without line end), read as the program reads it; nothing (problem set) for a line the
// program would refuse or a character Shift-JIS cannot hold.
std::optional<QByteArray> broadcastLineFromText(const QString& line, QString* problem);

}  // namespace zarumina
