// Small text helpers the clan windows share.
//
// LevelText splits a character level over two list columns: levels up to 120 fill the first,
// the part above 120 the second; -1 (not known) shows "?" in both. FormatBounded writes a
// formatted text into a fixed buffer and never leaves half a GBK character at the cut.
// FormatDecimal and FormatLevelText write numbers for lists without the C library's formatting
// and without allocating (a list of thousands of members formats two or three per row).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

enum : int {
  kLevelTierBase = 0,   // the column of levels up to kLevelTierLimit
  kLevelTierAbove = 1,  // the column of the part above it
  kLevelTierLimit = 120,
};

// tier kLevelTierBase: "%3d" of the level when it is at most 120, else empty. tier
// kLevelTierAbove: "%3d" of level - 120 when the level is above 120, else empty. Level -1: "?".
std::string LevelText(int tier, int level);

// Room for any level text (and for any int as "%d").
constexpr size_t kNumberTextSize = 16;

// The text of LevelText into buffer (size bytes, cut to size - 1 as snprintf cuts); answers its
// length (0 without a buffer).
size_t FormatLevelText(char* buffer, size_t size, int tier, int level);

// "%*d" of value with width (0: none): the digits, a '-' for a negative value, blanks before
// them up to width characters; into buffer (size bytes, cut to size - 1 as snprintf cuts).
// Answers the text's length (0 without a buffer).
size_t FormatDecimal(char* buffer, size_t size, int value, int width = 0);

// Whether one of the server's texts holds a '<': put into a window's markup, it would change the
// markup around it (or make the view refuse the whole text), so the window shows plain text.
bool AnyHoldsMarkup(std::initializer_list<std::string_view> texts);

// snprintf into buffer (size bytes, at most size - 1 characters and a zero byte). A text cut at
// the end of the buffer loses the lead byte of a double-byte character that no longer fits.
// Answers buffer; an empty text when size is 0 or the format fails.
char* FormatBounded(char* buffer, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
