/*
 * Computes expected results for cutting text to a width, breaking lines, ordering cells and
 * composing level, position and city texts, so that other code can be compared with it. Text work
 * starts by splitting bytes into characters, and candidates are joined again and measured whole
 * with the font, which is slow but leaves no incremental arithmetic to get wrong. Expected Chinese
 * texts are written in UTF-8 and converted through Gbk. The functions keep no state between calls
 * apart from constant tables built on first use and the random generator that the caller owns.
 */
#include "tests/support/ReferenceModels.h"

#include <algorithm>
#include <cstdio>

#include "host/trellis/Drawing.h"
#include "tests/support/Gbk.h"

namespace model {

namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// Trail bytes overlap ASCII letters ('A' is 0x41), so a byte cannot be classified on its own; a
// text has to be scanned from its start.
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

int WidthOf(ITTFont* font, const std::string& text) {
  return font->GetTextWidthN(text.data(), static_cast<int>(text.size()));
}

std::string Joined(const std::vector<std::string>& chars, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += chars[i];
  return text;
}

// The GBK forms of UTF-8 characters.
std::vector<std::string> GbkSet(const std::vector<const char*>& utf8) {
  std::vector<std::string> set;
  for (const char* c : utf8) set.push_back(Gbk(c));
  return set;
}

bool IsIn(const std::vector<std::string>& set, const std::string& c) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

// Closing punctuation: never the first character of a row (the katakana middle dot, which has
// no GBK form, cannot be among a text's characters).
const std::vector<std::string>& ClosingMarks() {
  // Built on the first call rather than at program start, because Gbk reports a failed conversion
  // through the test that is running.
  static const std::vector<std::string> set = GbkSet({
      "!",  ")",  ",",  ".",  ":",  ";",  "?",  "]",  "}",  "·",  "’",
      "”",  "…",  "、", "。", "々", "〉", "》", "」", "』", "】", "〕",
      "〗", "！", "％", "）", "，", "．", "：", "；", "？", "］", "｝",
  });
  return set;
}

// Opening brackets and quotes: never the last character of a row.
const std::vector<std::string>& OpeningMarks() {
  static const std::vector<std::string> set = GbkSet({
      "(",
      "[",
      "{",
      "‘",
      "“",
      "〈",
      "《",
      "「",
      "『",
      "【",
      "〔",
      "〖",
      "（",
      "［",
      "｛",
  });
  return set;
}

// A character of a word of Latin letters: a single byte below 0x80 that is not a blank.
bool IsLatin(const std::string& c) {
  // Digits and ASCII punctuation count as word characters too, so "a,b" is one word here. A stray
  // byte from 0x80 up does not.
  return c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80 && c[0] != ' ';
}

// Whether a row may end after the first k characters (0 < k < count).
bool MayEndAfter(const std::vector<std::string>& chars, size_t k) {
  const std::string& before = chars[k - 1];
  const std::string& after = chars[k];
  // The marks are tested before the word rule because ASCII marks such as "(" and "!" are also
  // Latin by IsLatin.
  if (IsIn(OpeningMarks(), before) || IsIn(ClosingMarks(), after)) return false;
  if (IsLatin(before) && IsLatin(after)) {
    // Inside a word the row ends before the word instead (after its blank, or after the
    // character it follows); only a word that begins the row is cut where it must be.
    for (size_t i = 0; i + 1 < k; ++i) {
      if (!IsLatin(chars[i])) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> GbkCharacters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    // A lead byte at the very end, or one followed by an invalid trail, becomes a one-byte
    // character, so the scan advances on malformed text and the pieces joined together give the
    // input back.
    const bool pair = IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                      IsTrail(static_cast<unsigned char>(text[i + 1]));
    const size_t size = pair ? 2 : 1;
    chars.push_back(text.substr(i, size));
    i += size;
  }
  return chars;
}

std::string FitListText(ITTFont* font, const std::string& text, int width, bool* shortened) {
  *shortened = false;
  if (font == nullptr || WidthOf(font, text) <= width) return text;
  *shortened = true;
  std::vector<std::string> chars = GbkCharacters(text);
  std::string copy = text;
  // Three bytes make at least two characters, so pop_back leaves one or more behind. The result
  // may still be wider than the cell when even that remainder does not fit.
  while (WidthOf(font, copy) > width && copy.size() >= 3) {
    chars.pop_back();
    copy = Joined(chars, chars.size());
  }
  size_t kept = chars.size();
  size_t dots = 0;
  while (kept > 1) {
    const size_t size = chars[kept - 1].size();
    // Each removed byte becomes one dot, so the length in bytes stays the same. "abcde" gives
    // "ab...", while three double-byte characters give two and "..", since a second pair would
    // make four dots.
    if (dots + size > 3) break;
    dots += size;
    --kept;
  }
  return Joined(chars, kept) + std::string(dots, '.');
}

int CompareListTexts(const std::string& a, const std::string& b) {
  const size_t shorter = std::min(a.size(), b.size());
  for (size_t i = 0; i < shorter; ++i) {
    // Plain char may be signed, which would put double-byte characters before ASCII; as unsigned,
    // 0xD6 comes after 'z'.
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareUnsignedValues(int a, int b) {
  // The cast moves negative values to the top: -1 becomes 4294967295 and sorts after 1, whereas
  // CompareSignedValues puts it first.
  const uint32_t x = static_cast<uint32_t>(a);
  const uint32_t y = static_cast<uint32_t>(b);
  return x == y ? 0 : (x < y ? -1 : 1);
}

int CompareSignedValues(int a, int b) { return a == b ? 0 : (a < b ? -1 : 1); }

std::string LevelText(int tier, int level) {
  // Tested before the tiers, since tier 0 would otherwise print -1 as a number. Level 120 gives
  // "120" in tier 0, and 121 gives "  1" in tier 1.
  if (level == -1) return "?";
  char text[32];
  if (tier == 0 && level <= 120) {
    std::snprintf(text, sizeof text, "%3d", level);
    return text;
  }
  if (tier == 1 && level > 120) {
    std::snprintf(text, sizeof text, "%3d", level - 120);
    return text;
  }
  return "";
}

std::string SnprintfDecimal(int value, int width, size_t size) {
  // Without this return, an empty vector's data pointer, possibly null, would be turned into a
  // string. Other sizes keep size - 1 characters: 12345 with size 4 gives "123".
  if (size == 0) return "";
  std::vector<char> buffer(size);
  std::snprintf(buffer.data(), size, "%*d", width, value);
  return buffer.data();
}

std::string PositionTitle(int code, const std::string (&customTitles)[6]) {
  auto custom = [&customTitles](int position, const char* fallback) {
    const std::string& title = customTitles[position - 1];
    return title.empty() ? Gbk(fallback) : title;
  };
  // The titles for positions 4 to 6 also serve as prefixes for the deputy, branch and member
  // codes, so a custom title at 4 changes codes 4, 7, 10, 11, 16 and 17.
  const std::string hall4 = custom(4, "战斗堂");
  const std::string hall5 = custom(5, "后勤堂");
  const std::string hall6 = custom(6, "亲卫队");
  switch (code) {
    case 0:
      return Gbk("成员");
    case 1:
      return custom(1, "族长");
    case 2:
      return custom(2, "副族长");
    case 3:
      return custom(3, "族长伴侣");
    case 4:
      return hall4 + Gbk("堂主");
    case 5:
      return hall5 + Gbk("堂主");
    case 6:
      return hall6 + Gbk("队长");
    case 7:
      return hall4 + Gbk("副堂主");
    case 8:
      return hall5 + Gbk("副堂主");
    case 9:
      return hall6 + Gbk("副队长");
    case 10:
      return hall4 + Gbk("一分舵舵主");
    case 11:
      return hall4 + Gbk("二分舵舵主");
    case 12:
      return hall5 + Gbk("一分舵舵主");
    case 13:
      return hall5 + Gbk("二分舵舵主");
    case 14:
      return hall6 + Gbk("一分队队长");
    case 15:
      return hall6 + Gbk("二分队队长");
    case 16:
      return hall4 + Gbk("一分舵成员");
    case 17:
      return hall4 + Gbk("二分舵成员");
    case 18:
      return hall5 + Gbk("一分舵成员");
    case 19:
      return hall5 + Gbk("二分舵成员");
    case 20:
      return hall6 + Gbk("一分队成员");
    case 21:
      return hall6 + Gbk("二分队成员");
    default:
      return "";
  }
}

std::string CityName(int index, bool withSuffix) {
  const char* names[] = {"Dastrel", "Corvenna", "Belluna", "Arvane", "Dastrel"};
  if (index < 1 || index > 5) return Gbk("无效");
  return withSuffix ? names[index - 1] + Gbk("城") : names[index - 1];
}

std::string HeadTitleCities(const std::vector<uint8_t>& cities, size_t room) {
  std::vector<int> order(cities.begin(), cities.end());
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  // The stable partition keeps the ascending order behind city 4: {5, 4, 1, 4} becomes 1, 4, 5 and
  // then 4, 1, 5.
  std::stable_partition(order.begin(), order.end(), [](int city) { return city == 4; });
  std::string text;
  for (int city : order) {
    const std::string next = (text.empty() ? "" : " ") + CityName(city, false);
    // The blank counts towards the room. Stopping here, instead of skipping, keeps a shorter later
    // name from taking the place of one that did not fit.
    if (text.size() + next.size() > room - 1) break;
    text += next;
  }
  return text;
}

int FitLineBytes(ITTFont* font, const std::string& text, int width, bool mustTake) {
  if (text.empty()) return 0;
  if (font == nullptr || WidthOf(font, text) <= width) return static_cast<int>(text.size());
  const std::vector<std::string> chars = GbkCharacters(text);
  size_t widest = 0;
  while (widest < chars.size() && WidthOf(font, Joined(chars, widest + 1)) <= width) ++widest;
  // The whole text was found too wide above, so widest is below the character count and
  // MayEndAfter can read the character after the cut.
  for (size_t k = widest; k > 0; --k) {
    if (MayEndAfter(chars, k)) return static_cast<int>(Joined(chars, k).size());
  }
  if (!mustTake) return 0;
  // At least one character is taken even when it is wider than the row, so a caller breaking a
  // text row by row still moves forward.
  return static_cast<int>(Joined(chars, std::max<size_t>(widest, 1)).size());
}

std::string RandomGbkText(std::mt19937& random, int count, int asciiShare) {
  static const char kAscii[] = " abcdefghijklmnopqrstuvwxyzABCXYZ0123456789!(),.:;?[]{}-_~";
  static const std::vector<std::string> kPool =
      GbkSet({"中", "文", "字", "氏", "族", "长", "啊", "齐", "。", "，", "、", "！",
              "？", "）", "」", "》", "（", "「", "《", "“",  "”",  "…",  "·",  "％"});
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(random() % 100) < asciiShare) {
      text += kAscii[random() % (sizeof kAscii - 1)];
    } else if (random() % 2 == 0) {
      text += kPool[random() % kPool.size()];
    } else {
      // The trail is drawn before the lead; changing the order or number of draws changes the text
      // a seed produces. The range is 0x40 to 0xFE, with the invalid 0x7F moved to 0x80.
      unsigned char trail = static_cast<unsigned char>(0x40 + random() % (0xFF - 0x40));
      if (trail == 0x7F) trail = 0x80;
      text += static_cast<char>(0x81 + random() % (0xFF - 0x81));
      text += static_cast<char>(trail);
    }
  }
  return text;
}

std::string Escaped(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so a literal "\x41" in the text cannot be mistaken for an
    // escaped byte.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return "\"" + out + "\"";
}

}  // namespace model
