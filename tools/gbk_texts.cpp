// Turns the module's UTF-8 text list into a header of GBK byte strings.
//
//   gbk-texts <list.txt> <GbkTexts.h> <GbkTextsTable.h>
//
// A list line is "kName<blanks>text" ('#' starts a comment line). The text runs to the end of the
// line; \n, \r, \t, \\, \" and \s (a blank, for texts that start with blanks) are escapes.
// GbkTexts.h holds one constant per line, with the readable text beside it; GbkTextsTable.h pairs
// every constant with its UTF-8 text, for the test that checks the conversion.
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;
  std::string utf8;  // escapes resolved
  std::string raw;   // as written in the list, for the comment
  int line;
};

bool Unescape(const std::string& in, std::string* out) {
  out->clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out->push_back(in[i]);
      continue;
    }
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 'n':
        out->push_back('\n');
        break;
      case 'r':
        out->push_back('\r');
        break;
      case 't':
        out->push_back('\t');
        break;
      case 's':
        out->push_back(' ');
        break;
      case '\\':
        out->push_back('\\');
        break;
      case '"':
        out->push_back('"');
        break;
      default:
        return false;
    }
  }
  return true;
}

bool ToGbk(const std::string& utf8, std::string* gbk) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buffer(utf8.size() * 2 + 8);
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* out = buffer.data();
  size_t outLeft = buffer.size();
  const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (ok) gbk->assign(buffer.data(), out);
  return ok;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A C string literal for the bytes; a hex escape is split from a following hex digit.
std::string Literal(const std::string& bytes) {
  std::string s = "\"";
  bool afterHex = false;
  for (unsigned char c : bytes) {
    if (afterHex && IsHex(static_cast<char>(c))) s += "\" \"";
    afterHex = false;
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
      afterHex = true;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s + "\"";
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  std::stringstream current;
  current << old.rdbuf();
  if (old && current.str() == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: gbk-texts <list.txt> <GbkTexts.h> <GbkTextsTable.h>\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::vector<Entry> entries;
  std::string line;
  for (int number = 1; std::getline(list, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t nameEnd = line.find_first_of(" \t");
    const size_t textStart =
        nameEnd == std::string::npos ? nameEnd : line.find_first_not_of(" \t", nameEnd);
    Entry e{line.substr(0, nameEnd), "",
            textStart == std::string::npos ? "" : line.substr(textStart), number};
    if (e.name.size() < 2 || e.name[0] != 'k' || !Unescape(e.raw, &e.utf8)) {
      std::cerr << argv[1] << ":" << number << ": expected 'kName text'\n";
      return 1;
    }
    for (const Entry& other : entries) {
      if (other.name == e.name) {
        std::cerr << argv[1] << ":" << number << ": " << e.name << " is already on line "
                  << other.line << "\n";
        return 1;
      }
    }
    entries.push_back(e);
  }

  std::string header =
      "// Generated from SrcClient/Texts/GbkTexts.txt by tools/gbk_texts.cpp; do not edit.\n"
      "// The module's own texts as GBK bytes, whatever the compiler's execution character set.\n"
      "#pragma once\n\nnamespace gbk {\n\n";
  std::string table =
      "// Generated from SrcClient/Texts/GbkTexts.txt by tools/gbk_texts.cpp; do not edit.\n"
      "// Every text of GbkTexts.h with its UTF-8 source, for the test that checks the "
      "conversion.\n"
      "#pragma once\n\n#include \"SrcClient/Texts/GbkTexts.h\"\n\nnamespace gbk {\n\n"
      "struct TextEntry {\n  const char* name;\n  const char* gbk;\n  const char* utf8;\n};\n\n"
      "inline constexpr TextEntry kAllTexts[] = {\n";
  for (const Entry& e : entries) {
    std::string gbk;
    if (!ToGbk(e.utf8, &gbk)) {
      std::cerr << argv[1] << ":" << e.line << ": " << e.name << " has no GBK form\n";
      return 1;
    }
    header += "inline constexpr char " + e.name + "[] = " + Literal(gbk) + ";  // " + e.raw + "\n";
    table += "    {\"" + e.name + "\", " + e.name + ", " + Literal(e.utf8) + "},\n";
  }
  header += "\n}  // namespace gbk\n";
  table += "};\n\n}  // namespace gbk\n";
  if (!WriteIfChanged(argv[2], header) || !WriteIfChanged(argv[3], table)) {
    std::cerr << "cannot write the headers\n";
    return 1;
  }
  return 0;
}
