#pragma once
// The seven-segment shapes of the characters a digit cell shows, written down here from
// the common seven-segment alphabet rather than taken from the faces under test, so that
// a test reading lit segments back from a drawn cell knows what it should see.
//
//      aaa
//     f   b
//      ggg
//     e   c
//      ddd
//
// Segments are bit i for letter "abcdefg"[i]. Where a letter has one usual shape, its
// other case takes the same shape; C/c, H/h, O/o and U/u have both.

#include <cstdint>
#include <string_view>

namespace zarumina::test {

struct SevenSegmentRow {
    char ch;
    const char* lit;  // the segments lit, by letter
};

inline constexpr SevenSegmentRow kSevenSegments[] = {
    {'0', "abcdef"}, {'1', "bc"},     {'2', "abdeg"},  {'3', "abcdg"},   {'4', "bcfg"},
    {'5', "acdfg"},  {'6', "acdefg"}, {'7', "abc"},    {'8', "abcdefg"}, {'9', "abcdfg"},
    {'-', "g"},      {'_', "d"},      {'=', "dg"},     {'A', "abcefg"},  {'a', "abcefg"},
    {'B', "cdefg"},  {'b', "cdefg"},  {'C', "adef"},   {'c', "deg"},     {'D', "bcdeg"},
    {'d', "bcdeg"},  {'E', "adefg"},  {'e', "adefg"},  {'F', "aefg"},    {'f', "aefg"},
    {'G', "acdef"},  {'g', "acdef"},  {'H', "bcefg"},  {'h', "cefg"},    {'I', "ef"},
    {'i', "ef"},     {'J', "bcde"},   {'j', "bcde"},   {'L', "def"},     {'l', "def"},
    {'N', "ceg"},    {'n', "ceg"},    {'O', "abcdef"}, {'o', "cdeg"},    {'P', "abefg"},
    {'p', "abefg"},  {'Q', "abcfg"},  {'q', "abcfg"},  {'R', "eg"},      {'r', "eg"},
    {'S', "acdfg"},  {'s', "acdfg"},  {'T', "defg"},   {'t', "defg"},    {'U', "bcdef"},
    {'u', "cde"},    {'Y', "bcdfg"},  {'y', "bcdfg"},
};

// The segment bits of a row's letters.
inline constexpr uint8_t segmentBits(std::string_view letters) {
    uint8_t bits = 0;
    for (char l : letters) bits |= static_cast<uint8_t>(1u << (l - 'a'));
    return bits;
}

// The segments character c lights: 0 for a blank and for a character of no row.
inline constexpr uint8_t sevenSegmentsOf(char c) {
    for (const SevenSegmentRow& r : kSevenSegments)
        if (r.ch == c) return segmentBits(r.lit);
    return 0;
}

// The character a set of lit segments reads as: ' ' for none, the first row with that
// shape (a digit before a letter of the same shape), '?' for a shape no row has.
inline constexpr char readSevenSegments(uint8_t segments) {
    if (segments == 0) return ' ';
    for (const SevenSegmentRow& r : kSevenSegments)
        if (segmentBits(r.lit) == segments) return r.ch;
    return '?';
}

}  // namespace zarumina::test
