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

uint32_t CodeOf(const char* text, int length) {
  if (!text || length <= 0) return 0;
  int pos = 0;
  return trellis::DecodeGbk(text, pos, length);
}

bool IsLatinLetter(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x80 && c != ' ';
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
  // The characters that fit, with where each starts.
  std::vector<int> starts;
  int pos = 0;
  int used = 0;
  int lastBlank = -1;
  while (pos < length) {
    const int next = pos + trellis::GbkCharLength(text, pos, length);
    const int advance = font->GetTextWidthN(text + pos, next - pos);
    if (used + advance > width) break;
    used += advance;
    starts.push_back(pos);
    if (text[pos] == ' ') lastBlank = next;
    pos = next;
  }
  const int widest = pos;
  // Inside a word of Latin letters, break after the last blank instead.
  if (pos > 0 && pos < length && lastBlank > 0 && IsLatinLetter(text[pos]) &&
      IsLatinLetter(text[pos - 1])) {
    pos = lastBlank;
    while (!starts.empty() && starts.back() >= pos) starts.pop_back();
  }
  // Closing punctuation does not start the next row and an opening bracket does not end this
  // one: the break moves back a character at a time.
  while (pos > 0 && pos < length && !starts.empty()) {
    const int before = starts.back();
    if (MayBreakBetween(text + before, pos - before, text + pos,
                        trellis::GbkCharLength(text, pos, length))) {
      break;
    }
    pos = before;
    starts.pop_back();
  }
  if (pos == 0 && mustTake) {
    pos = widest > 0 ? widest : trellis::GbkCharLength(text, 0, length);
  }
  return pos;
}
