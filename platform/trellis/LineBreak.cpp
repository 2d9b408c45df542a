// XLineBreak: Chinese line breaking over GBK text.
#include "host/trellis/LineBreak.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "host/trellis/Drawing.h"
#include "platform/trellis/Gbk.h"

namespace {

// Characters that never start a row: closing punctuation, closing brackets and quotes, and the
// marks that belong to the character before them.
//   ! ) , . : ; ? ] }   · ’ ” …   、 。 々 〉 》 」 』 】 〕 〗 ・   ！ ％ ） ， ． ： ； ？ ］ ｝
constexpr uint32_t kClosing[] = {
    '!',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',    0x00B7, 0x2019, 0x201D,
    0x2026, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x30FB,
    0xFF01, 0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
};

// Characters that never end a row: opening brackets and quotes.
//   ( [ {   ‘ “   〈 《 「 『 【 〔 〖   （ ［ ｛
constexpr uint32_t kOpening[] = {
    '(',    '[',    '{',    0x2018, 0x201C, 0x3008, 0x300A, 0x300C,
    0x300E, 0x3010, 0x3014, 0x3016, 0xFF08, 0xFF3B, 0xFF5B,
};

template <size_t N>
bool IsIn(const uint32_t (&table)[N], uint32_t c) {
  return std::find(std::begin(table), std::end(table), c) != std::end(table);
}

// The character's code point; 0 for bytes that do not decode, which are no punctuation (the
// decoder shows them as "?", which would count as a closing mark).
uint32_t CodeOf(const char* text, int length) {
  if (!text || length <= 0) return 0;
  int pos = 0;
  const uint32_t code = trellis::DecodeGbk(text, pos, length);
  return code == '?' && text[0] != '?' ? 0 : code;
}

// Whether the character at text[pos] belongs to a word of Latin letters: a single byte below
// 0x80 that is not a blank (a trail byte of a double-byte character is none).
bool IsLatinLetter(const char* text, int pos, int length) {
  const unsigned char byte = static_cast<unsigned char>(text[pos]);
  return trellis::GbkCharLength(text, pos, length) == 1 && byte < 0x80 && byte != ' ';
}

}  // namespace

bool XLineBreak::MayBreakBetween(const char* before, int beforeLength, const char* after,
                                 int afterLength) {
  if (!before || beforeLength <= 0 || !after || afterLength <= 0) return true;
  return !IsIn(kOpening, CodeOf(before, beforeLength)) &&
         !IsIn(kClosing, CodeOf(after, afterLength));
}

int XLineBreak::CharLength(const char* text, int pos, int length) {
  return trellis::GbkCharLength(text, pos, length);
}

int XLineBreak::LastCharStart(const char* text, int length) {
  int last = 0;
  for (int pos = 0; pos < length; pos += trellis::GbkCharLength(text, pos, length)) last = pos;
  return last;
}

int XLineBreak::FitBytes(ITTFont* font, const char* text, int length, int width, bool mustTake) {
  if (!text || length <= 0) return 0;
  if (!font || font->GetTextWidthN(text, length) <= width) return length;
  // The characters that fit, with where each starts, and the first that is no Latin letter.
  std::vector<int> starts;
  int pos = 0;
  int used = 0;
  int firstOther = -1;
  while (pos < length) {
    const int next = pos + trellis::GbkCharLength(text, pos, length);
    const int advance = font->GetTextWidthN(text + pos, next - pos);
    if (used + advance > width) break;
    used += advance;
    if (firstOther < 0 && !IsLatinLetter(text, pos, length)) {
      firstOther = static_cast<int>(starts.size());
    }
    starts.push_back(pos);
    pos = next;
  }
  const int widest = pos;
  // Every character fits on its own though the whole text measured wider (a font that rounds each
  // width): the row takes it all, and nothing after the text is read.
  if (widest == length) return length;
  // The break moves back a character at a time until it may stand: closing punctuation does not
  // start the next row, an opening bracket does not end this one, and a word of Latin letters
  // goes whole to the next row (after its blank, or after the character it follows) unless it
  // begins this row.
  for (int k = static_cast<int>(starts.size()); k > 0; --k) {
    const int at = k == static_cast<int>(starts.size()) ? widest : starts[k];
    const int before = starts[k - 1];
    const int atLength = trellis::GbkCharLength(text, at, length);
    if (!MayBreakBetween(text + before, at - before, text + at, atLength)) continue;
    const bool insideWord = IsLatinLetter(text, before, length) && IsLatinLetter(text, at, length);
    if (insideWord && firstOther >= 0 && firstOther < k - 1) continue;
    return at;
  }
  if (!mustTake) return 0;
  return widest > 0 ? widest : trellis::GbkCharLength(text, 0, length);
}
