#pragma once
// The settings file as readable text, for in4tool and the demo settings.
//
// One line per field in the file's order: number, name, value, comma-separated, UTF-8:
//   1,fare data folder,"/home/user/運賃"
//   4,ticket-number colour OFF,0x00FFFFFF
//   67,stop-name scroll speed,5
//   75,custom colour 1,0x00000000
//   77,cell 1 shift,0
// Texts are always quoted (RFC 4180: an inner quote doubled; a text may hold commas and
// line breaks); colours are written 0x00BBGGRR; every other number in decimal. The
// names are SettingsField::displayName(), so each line says what it holds.
//
// Reading back wants every field once, in that order, with its number and name: a line
// moved or left out is refused, never read into the wrong field. A colour may be given
// in hexadecimal (0x...) or decimal. A file whose texts are valid Shift-JIS survives
// dump -> build byte for byte, as long as it is complete and holds nothing after its last
// cell.

#include "data/CsvSplitter.h"
#include "data/SettingsFile.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace zarumina {

// Every field as one line, each ended by "\n".
QString formatSettingsText(const SettingsFile& s);

// Refuses, naming the line: a line that is not "number,name,value", a number or name
// that is not the next field's, a value outside its type (-32768..32767, 32 bits), a text
// that Shift-JIS cannot hold or that takes more than 65535 bytes, a missing field, lines
// after the last cell, and the quoting errors of the CSV.
std::optional<SettingsFile> parseSettingsText(QStringView text, CsvError* error);

}  // namespace zarumina
