// Markup of one line: elements <tag attr=value ...>text</tag> and plain text between them.
#include <strings.h>

#include <cctype>
#include <cstring>
#include <memory>

#include "host/trellis/RichText.h"

// ---- XTagAttributes ----

void XTagAttributes::Add(std::string name, std::string value) {
  m_items.emplace_back(std::move(name), std::move(value));
}

// Names match without regard to case, and the first of several equal names wins. Null means
// absent; an attribute written without a value gives an empty string.
const char* XTagAttributes::Get(const char* name) const {
  if (!name) return nullptr;
  for (const auto& item : m_items) {
    if (::strcasecmp(item.first.c_str(), name) == 0) return item.second.c_str();
  }
  return nullptr;
}

// ---- CTagParserText ----

CTagParserText::CTagParserText() = default;

CTagParserText::~CTagParserText() { XFontCreate::ReleaseFont(m_boldFont); }

void CTagParserText::SetDefaultFont(ITTFont* font) {
  if (font == m_font) return;
  m_font = font;
  // The bold font was made in the old font's size; the next BoldFont call makes a new one.
  XFontCreate::ReleaseFont(m_boldFont);
  m_boldFont = nullptr;
}

ITTFont* CTagParserText::GetDefaultFont() const {
  return m_font ? m_font : XFontCreate::GetDefaultFont();
}

// Made on first use in the default font's size, or 12 without one. If creation fails, the regular
// font is answered and the next call tries again.
ITTFont* CTagParserText::BoldFont() {
  if (!m_boldFont) {
    ITTFont* regular = GetDefaultFont();
    m_boldFont = XFontCreate::CreateFontA(nullptr, regular ? regular->GetSize() : 12, 1);
  }
  return m_boldFont ? m_boldFont : GetDefaultFont();
}

// Reads three decimal numbers from 0 to 255, separated by commas, with spaces allowed around them,
// such as "255, 128,0". color is written only on full success, so CreateItem can preset it with
// the default.
bool CTagParserText::ParseColor(const char* value, WPixel* color) {
  if (!value || !color) return false;
  int parts[3];
  const char* p = value;
  for (int i = 0; i < 3; ++i) {
    while (*p == ' ') ++p;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int number = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      number = number * 10 + (*p++ - '0');
      // Checked after each digit, so number stays below 2560 and cannot overflow.
      if (number > 255) return false;
    }
    parts[i] = number;
    while (*p == ' ') ++p;
    if (i < 2 && *p++ != ',') return false;
  }
  if (*p) return false;
  *color = WPixel(parts[0], parts[1], parts[2]);
  return true;
}

XItem* CTagParserText::CreateItem(const XTagAttributes& attributes, const char* text, int length) {
  WPixel color = m_color;
  ParseColor(attributes.Get("color"), &color);
  const char* bold = attributes.Get("bold");
  // atoi reads a number, so bold=1 is bold while bold=true reads as 0 and stays regular.
  ITTFont* font = bold && std::atoi(bold) != 0 ? BoldFont() : GetDefaultFont();
  return new XItemText(text, length, color, font);
}

// ---- XLineParser ----

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Lower(std::string text) {
  // tolower must not get a negative value, which a byte from 0x80 up would be in a signed char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Reads the inside of a tag ([begin, end), without '<' and '>'): its name and attributes.
// False for an empty name or an unterminated quote.
bool ReadTag(const char* begin, const char* end, std::string* name, XTagAttributes* attributes,
             bool* selfClosing) {
  const char* p = begin;
  while (p < end && IsBlank(*p)) ++p;
  const char* nameStart = p;
  while (p < end && !IsBlank(*p) && *p != '/') ++p;
  *name = Lower(std::string(nameStart, p));
  if (name->empty()) return false;
  *selfClosing = false;
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p >= end) break;
    if (*p == '/') {
      *selfClosing = true;
      ++p;
      continue;
    }
    const char* keyStart = p;
    while (p < end && !IsBlank(*p) && *p != '=' && *p != '/') ++p;
    std::string key(keyStart, p);
    while (p < end && IsBlank(*p)) ++p;
    std::string value;
    if (p < end && *p == '=') {
      ++p;
      while (p < end && IsBlank(*p)) ++p;
      if (p < end && (*p == '"' || *p == '\'')) {
        // Quotes allow blanks and slashes in a value, but not '>', since the caller has already
        // cut the tag at the first one.
        const char quote = *p++;
        const char* valueStart = p;
        while (p < end && *p != quote) ++p;
        if (p >= end) return false;
        value.assign(valueStart, p);
        ++p;
      } else {
        // Runs to the next blank, so a slash belongs to the value: x=1/ gives "1/" and does not
        // close the tag.
        const char* valueStart = p;
        while (p < end && !IsBlank(*p)) ++p;
        value.assign(valueStart, p);
      }
    }
    if (!key.empty()) attributes->Add(std::move(key), std::move(value));
  }
  return true;
}

// Searches [p, end). p must not lie past end, since the difference becomes a size_t; p equal to
// end finds nothing.
const char* Find(const char* p, const char* end, char c) {
  const void* found = std::memchr(p, c, static_cast<size_t>(end - p));
  return found ? static_cast<const char*>(found) : nullptr;
}

}  // namespace

XLineParser::XLineParser(XItemContainer* container) : m_container(container) {}

// A name registered again replaces its parser. The pointer is stored as given, so the parser must
// stay alive while ParseLine can use it.
void XLineParser::RegisterTag(const char* name, CTagParser* parser) {
  if (!name) return;
  const std::string key = Lower(name);
  for (auto& entry : m_parsers) {
    if (entry.first == key) {
      entry.second = parser;
      return;
    }
  }
  m_parsers.emplace_back(key, parser);
}

void XLineParser::SetPlainStyle(WPixel color, ITTFont* font) {
  m_plainColor = color;
  m_plainFont = font;
}

CTagParser* XLineParser::FindParser(const std::string& name) const {
  for (const auto& entry : m_parsers) {
    if (entry.first == name) return entry.second;
  }
  return nullptr;
}

// All or nothing: the container is touched only after the whole text has parsed, so false leaves
// it unchanged. A negative length means the text ends at its zero byte. An empty text succeeds and
// adds an empty line.
bool XLineParser::ParseLine(const char* text, int length) {
  if (!text || !m_container) return false;
  if (length < 0) length = static_cast<int>(std::strlen(text));
  // A zero byte inside the given length ends the line.
  if (const char* zero =
          static_cast<const char*>(std::memchr(text, 0, static_cast<size_t>(length)))) {
    length = static_cast<int>(zero - text);
  }
  const char* p = text;
  const char* end = text + length;
  // Owns the items until the end, so each early return frees those made so far.
  std::vector<std::unique_ptr<XItem>> items;
  while (p < end) {
    if (*p != '<') {
      const char* next = Find(p, end, '<');
      if (!next) next = end;
      items.emplace_back(new XItemText(p, static_cast<int>(next - p), m_plainColor, m_plainFont));
      p = next;
      continue;
    }
    const char* close = Find(p + 1, end, '>');
    // close is tested first: it lies past p, which proves that p[1] is inside the text.
    if (!close || p[1] == '/') return false;  // unterminated tag, or a closing tag with no element
    std::string name;
    XTagAttributes attributes;
    bool selfClosing = false;
    if (!ReadTag(p + 1, close, &name, &attributes, &selfClosing)) return false;
    CTagParser* parser = FindParser(name);
    if (!parser) return false;
    const char* textStart = close + 1;
    const char* textEnd = textStart;
    p = textStart;
    if (!selfClosing) {
      // The element's text runs to the next tag, which must close this element.
      textEnd = Find(textStart, end, '<');
      // The bound is tested before textEnd[1] is read. Elements do not nest: another opening tag
      // here rejects the line.
      if (!textEnd || textEnd + 1 >= end || textEnd[1] != '/') return false;
      const char* closeEnd = Find(textEnd, end, '>');
      if (!closeEnd) return false;
      const char* closeName = textEnd + 2;
      while (closeName < closeEnd && IsBlank(*closeName)) ++closeName;
      const char* closeNameEnd = closeEnd;
      while (closeNameEnd > closeName && IsBlank(closeNameEnd[-1])) --closeNameEnd;
      if (Lower(std::string(closeName, closeNameEnd)) != name) return false;
      p = closeEnd + 1;
    }
    // A self-closing tag passes an empty text, as textEnd still equals textStart.
    XItem* item = parser->CreateItem(attributes, textStart, static_cast<int>(textEnd - textStart));
    if (!item) return false;
    items.emplace_back(item);
  }
  std::vector<XItem*> line;
  // Room is made before the first release, so push_back cannot throw and lose an item that has no
  // owner at that moment.
  line.reserve(items.size());
  for (auto& item : items) line.push_back(item.release());
  m_container->AddLine(line.data(), static_cast<int>(line.size()));
  return true;
}
