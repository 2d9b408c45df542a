// Where GBK text may break across rows, for the toolkit's wrapping rich text and for hosts that
// wrap text themselves (the sandbox's message boxes).
//
// Rules of Chinese line breaking: a row may end between any two characters, except that closing
// punctuation ("。", "，", "、", "！", "？", "）", "」", "》", ...) never starts a row and opening
// brackets ("（", "「", "《", "“", ...) never end one; a row does not break inside a word of Latin
// letters (single bytes other than the blank) but before it, after its blank or after the
// character it follows, unless the word begins the row.
#pragma once

#include "host/trellis/TrellisApi.h"

class ITTFont;

class TRELLIS_API XLineBreak {
 public:
  // Whether a row may end after the character `before` and the next row start with `after`, each
  // given as its GBK bytes (length 1 or 2). A missing character (length 0) allows the break.
  static bool MayBreakBetween(const char* before, int beforeLength, const char* after,
                              int afterLength);

  // The byte count of the longest leading part of text (length bytes) that is at most width
  // pixels wide in font and ends where a row may break; the whole length when all of it fits.
  // When nothing fits so, 0, or with mustTake the widest part that fits regardless of the rules
  // (at least one character): a row that starts empty always takes something.
  static int FitBytes(ITTFont* font, const char* text, int length, int width, bool mustTake);

  // The byte length of the character at text[pos] (1 or 2), and the start of the last character
  // of text (0 for an empty text): GBK is walked from the start, since it cannot be read
  // backwards.
  static int CharLength(const char* text, int pos, int length);
  static int LastCharStart(const char* text, int length);
};
