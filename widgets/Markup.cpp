#include "widgets/Markup.h"

#include <cctype>

namespace {

struct Token {
  bool isTag;
  int start;   // byte offset in the input
  int length;  // bytes; a tag includes "<" and, when complete, ">"
  bool complete;
};

// Splits text into tags and the texts between them. A tag runs from "<" to the next ">"; one
// without its ">" runs to the end and is marked incomplete.
std::vector<Token> Tokenize(const char* text, int length) {
  std::vector<Token> tokens;
  int pos = 0;
  while (pos < length) {
    if (text[pos] == '<') {
      int end = pos + 1;
      while (end < length && text[end] != '>') ++end;
      const bool complete = end < length;
      tokens.push_back(Token{true, pos, (complete ? end + 1 : end) - pos, complete});
      pos = complete ? end + 1 : end;
    } else {
      int end = pos;
      while (end < length && text[end] != '<') ++end;
      tokens.push_back(Token{false, pos, end - pos, true});
      pos = end;
    }
  }
  return tokens;
}

struct TagInfo {
  bool closing = false;
  std::string name;  // as written
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

TagInfo ParseTag(const std::string& tag) {
  TagInfo info;
  size_t pos = 1;  // after "<"
  if (pos < tag.size() && tag[pos] == '/') {
    info.closing = true;
    ++pos;
  }
  while (pos < tag.size() && IsBlank(tag[pos])) ++pos;
  const size_t begin = pos;
  while (pos < tag.size() && !IsBlank(tag[pos]) && tag[pos] != '>' && tag[pos] != '/') ++pos;
  info.name = tag.substr(begin, pos - begin);
  return info;
}

bool NameIs(const std::string& name, const char* wanted) {
  size_t i = 0;
  for (; i < name.size() && wanted[i] != '\0'; ++i) {
    if (std::tolower(static_cast<unsigned char>(name[i])) != wanted[i]) return false;
  }
  return i == name.size() && wanted[i] == '\0';
}

bool OnlyLineBreaks(const char* text, int length) {
  for (int i = 0; i < length; ++i) {
    if (text[i] != '\r' && text[i] != '\n') return false;
  }
  return true;
}

// The tag with its line breaks taken out.
std::string CleanTag(const char* text, const Token& token) {
  std::string tag;
  tag.reserve(static_cast<size_t>(token.length));
  for (int i = token.start; i < token.start + token.length; ++i) {
    if (text[i] != '\r' && text[i] != '\n') tag.push_back(text[i]);
  }
  return tag;
}

}  // namespace

bool IsTextMarkup(const char* text, int length) {
  if (text == nullptr || length <= 0) return false;
  bool open = false;
  for (const Token& token : Tokenize(text, length)) {
    if (!token.isTag) continue;
    const TagInfo tag =
        ParseTag(std::string(text + token.start, static_cast<size_t>(token.length)));
    if (tag.closing) {
      if (open) return true;
    } else if (NameIs(tag.name, "text")) {
      open = true;
    }
  }
  return false;
}

bool ConvertTextMarkup(const char* text, int length, std::string* out) {
  if (text == nullptr || length < 0 || out == nullptr) return false;
  out->clear();
  const std::vector<Token> tokens = Tokenize(text, length);
  bool open = false;
  std::string openTag;   // the open element's opening tag, as cleaned
  std::string openName;  // its name
  int autoClosed = 0;    // closing tags still to come for elements closed early
  for (size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    if (token.isTag) {
      if (!token.complete) return false;  // ends inside a tag
      const std::string tag = CleanTag(text, token);
      const TagInfo info = ParseTag(tag);
      if (info.closing) {
        if (open) {
          out->append(tag);
          open = false;
        } else if (autoClosed > 0) {
          --autoClosed;  // its element was already closed when the next one opened
        } else {
          out->append(tag);  // a stray closing tag: the line parser refuses its line
        }
      } else if (NameIs(info.name, "br")) {
        out->append("<br>");
      } else {
        if (open) {
          out->append("</").append(openName).append(">");
          ++autoClosed;
        }
        out->append(tag);
        open = true;
        openTag = tag;
        openName = info.name;
      }
      continue;
    }

    const char* piece = text + token.start;
    if (OnlyLineBreaks(piece, token.length)) continue;
    if (t + 1 == tokens.size()) return false;  // ends inside a text
    // Each "\n" (with a "\r" before it) ends the line; inside an element the element is closed
    // and opened again around the "<br>".
    int lineStart = 0;
    for (int i = 0; i <= token.length; ++i) {
      if (i < token.length && piece[i] != '\n') continue;
      int lineEnd = i;
      if (i < token.length && lineEnd > lineStart && piece[lineEnd - 1] == '\r') --lineEnd;
      out->append(piece + lineStart, static_cast<size_t>(lineEnd - lineStart));
      if (i < token.length) {
        if (open) {
          out->append("</").append(openName).append("><br>").append(openTag);
        } else {
          out->append("<br>");
        }
      }
      lineStart = i + 1;
    }
  }
  return !open;  // an element without its closing tag is refused
}

std::vector<std::string> SplitMarkupLines(const std::string& markup) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t br = markup.find("<br>", start);
    if (br == std::string::npos) break;
    lines.push_back(markup.substr(start, br - start));
    start = br + 4;
  }
  lines.push_back(markup.substr(start));
  return lines;
}
