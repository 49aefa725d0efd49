#pragma once
// Stop names as the panel's stop-name line can draw them. The line cuts a name's Shift-JIS
// bytes into pieces of two bytes, one piece per character cell: it draws full-width
// (double-byte) characters. A half-width character (ASCII, half-width katakana) is one
// byte, so it shares a cell with its neighbour and every double-byte character after it is
// cut in two: "テスト300" shows "30" and "0", "中町,三丁目" shows garbage after the comma.
// The conversions therefore write full-width forms unless asked to keep the names, and
// zfdtool check names every character the line cannot draw.

#include "data/FareFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace zarumina {

enum class NameWidth {
    Keep,       // names as written
    FullWidth,  // half-width forms replaced by fullWidthName
};

// name with half-width ASCII (the space, digits, letters and signs) and half-width katakana
// replaced by their full-width forms: "テスト300" -> "テスト３００", "中町,三丁目" ->
// "中町，三丁目", "ｶﾞｽ" -> "ガス" (a voiced mark joins its kana where Shift-JIS has the
// joined form). Every other character stays as it is.
QString fullWidthName(QStringView name);

// The characters of a name (Shift-JIS bytes) that the line cannot draw, one text each in
// name order: a half-width character, and a user-defined character (lead bytes F0..F9),
// which no font has. Bytes that are no Shift-JIS at all are left to the check of the
// encoding. Empty when the line draws every character.
QStringList undrawableCharacters(QByteArrayView cp932Name);

// What zfdtool says of such names: one line per record that holds any, naming the record,
// the stop and the characters.
QStringList namesBeyondLine(const std::vector<RawFareRecord>& records);

}  // namespace zarumina
