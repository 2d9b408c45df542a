// Plain models of the rules that the fast code of the lists, the clan texts and the toolkit's line
// breaking must follow exactly: each is written from the rule's own words, with no care for
// speed, so that a generated comparison can show where the fast code goes its own way. Texts are
// GBK bytes; the generators make texts of ASCII and double-byte characters from a seed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class ITTFont;

namespace model {

// The characters of a GBK text, each as its bytes: a lead byte (0x81 to 0xFE) with a trail byte
// (0x40 to 0xFE but 0x7F) after it is one character, every other byte one on its own.
std::vector<std::string> GbkCharacters(const std::string& text);

// A list cell's text in a cell width pixels wide: the whole text when it is no wider; else a copy
// loses one character at a time from its end until it fits or is under 3 bytes, then up to three
// of its last bytes turn into "." (a double-byte character into two dots only while the dots stay
// within three; the first character always stays). *shortened: whether the text was cut.
std::string FitListText(ITTFont* font, const std::string& text, int width, bool* shortened);

// The list's order of text cells: byte by byte as unsigned bytes over the shorter length, a
// shorter text that is a prefix of the other first. Negative, 0 or positive.
int CompareListTexts(const std::string& a, const std::string& b);
// Value cells as unsigned 32-bit numbers, and the columns sorted as signed numbers.
int CompareUnsignedValues(int a, int b);
int CompareSignedValues(int a, int b);

// The level column texts: "?" for level -1; tier 0 "%3d" of a level up to 120, else empty; tier 1
// "%3d" of level - 120 above 120, else empty; any other tier empty.
std::string LevelText(int tier, int level);
// What snprintf writes for "%*d" (width, value) into a buffer of size bytes (0: nothing).
std::string SnprintfDecimal(int value, int width, size_t size);

// The title of a position code, with the clan's six custom titles (GBK; empty when not set).
std::string PositionTitle(int code, const std::string (&customTitles)[6]);

// The city table: the bare name, or the name with the city suffix; "无效" outside 1 to 5.
std::string CityName(int index, bool withSuffix);

// The cities line of a head title, for the cities a clan holds (in any order, repeats allowed):
// the bare names in ascending order of index with city 4 in front, one blank between
// neighbours, as many whole names as a text of at most room - 1 bytes holds.
std::string HeadTitleCities(const std::vector<uint8_t>& cities, size_t room);

// Chinese line breaking: the bytes of the longest leading part of text that is at most width
// pixels wide and ends where a row may end (the whole text when all of it fits). A row may end
// between any two characters, except that closing punctuation never starts a row, an opening
// bracket never ends one, and a row does not end inside a word of Latin letters (a run of
// single-byte characters other than the blank) but before it: after the blank before the word,
// or after the character it follows. A word that begins the row may be cut. When no part ends
// so: 0, or with mustTake the widest part that fits whatever the rules (at least one character).
int FitLineBytes(ITTFont* font, const std::string& text, int width, bool mustTake);

// Seeded texts: count characters, each ASCII (blanks, letters, digits, punctuation) or a
// double-byte character; asciiShare in percent. Double-byte characters come from a small pool
// of real ones (Chinese, punctuation, brackets) and from random lead and trail bytes.
std::string RandomGbkText(std::mt19937& random, int count, int asciiShare = 50);

// A text's bytes for a failure message: printable ASCII as it is, every other byte as \xNN.
std::string Escaped(const std::string& text);

}  // namespace model
