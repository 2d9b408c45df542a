// Script files: XML in UTF-8 (an element is a node, its attributes its properties), every text
// converted to GBK when the file is read.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

#include "platform/windows/host/WinHost.h"

namespace winhost {

namespace {

constexpr UINT kCodePageGbk = 936;
constexpr int kMaxDepth = 64;

// The text in UTF-16 with its terminating zero; empty when it does not decode.
std::vector<wchar_t> Wide(UINT codePage, const char* text, DWORD flags) {
  // A length of -1 makes the count include the terminating zero, so even an empty text gives 1 and
  // 0 means failure.
  const int length = MultiByteToWideChar(codePage, flags, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::vector<wchar_t> wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, flags, text, -1, wide.data(), length);
  return wide;
}

// An integer of the script: decimal with an optional sign within int, or "0x" and up to eight
// hexadecimal digits (bit patterns: "0xFFFFFFFF" is -1), blanks around it allowed.
bool ParseInteger(const char* text, long* out) {
  while (*text == ' ' || *text == '\t') ++text;
  // The conversions below set errno only on an error, so an old value would look like one.
  errno = 0;
  char* end = nullptr;
  long long value = 0;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // A digit must follow "0x" directly; the conversion itself would also accept blanks or a sign
    // there.
    if (std::strspn(text + 2, "0123456789abcdefABCDEF") == 0) return false;
    const unsigned long long bits = _strtoui64(text + 2, &end, 16);
    // Digits are counted as well as the value checked: "0x000000001" is only 1 but has nine digits
    // and is refused.
    if (errno != 0 || bits > 0xFFFFFFFFull || end - (text + 2) > 8) return false;
    // Going through 32 bits turns the upper half negative: 0x80000000 becomes -2147483648.
    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
  } else {
    const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
    // Refuses an empty text, a lone sign and blanks after the sign.
    if (*digits < '0' || *digits > '9') return false;
    value = _strtoi64(text, &end, 10);
    if (errno != 0 || value < INT32_MIN || value > INT32_MAX) return false;
  }
  while (*end == ' ' || *end == '\t') ++end;
  // Anything left over makes the whole text invalid, so "12px" is not read as 12.
  if (*end != '\0') return false;
  *out = static_cast<long>(value);
  return true;
}

// Copies the element and its children; false (with the reason) for a text without a GBK form or
// a nesting beyond kMaxDepth.
bool Copy(const pugi::xml_node& element, int depth, std::unique_ptr<ScriptNode>* out,
          std::string* why) {
  // ScriptFile::Load starts at depth 1, so 64 levels pass and the 65th fails. This also bounds the
  // recursion.
  if (depth > kMaxDepth) {
    *why = "nested deeper than 64 levels";
    return false;
  }
  std::vector<ScriptNode::Property> properties;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
    ScriptNode::Property p;
    p.name = a.name();
    if (!ToGbk(a.value(), &p.value)) {
      *why = std::string("the text of \"") + a.name() + "\" has no GBK form";
      return false;
    }
    properties.push_back(std::move(p));
  }
  auto node = std::make_unique<ScriptNode>(element.name(), std::move(properties));
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    // Text between the tags and other nodes that are not elements are dropped.
    if (child.type() != pugi::node_element) continue;
    std::unique_ptr<ScriptNode> copied;
    if (!Copy(child, depth + 1, &copied, why)) return false;
    node->AddChild(std::move(copied));
  }
  *out = std::move(node);
  return true;
}

}  // namespace

// On failure the result is left empty, because it is only resized once the conversion is known to
// succeed.
bool ToGbk(const char* utf8, std::string* gbk) {
  gbk->clear();
  if (!*utf8) return true;
  // The flag makes malformed UTF-8 fail instead of being converted with replacement characters.
  const std::vector<wchar_t> wide = Wide(CP_UTF8, utf8, MB_ERR_INVALID_CHARS);
  if (wide.empty()) return false;
  BOOL lossy = FALSE;
  // Without best-fit mapping, a character missing from GBK sets lossy instead of quietly turning
  // into a similar one.
  const int length = WideCharToMultiByte(kCodePageGbk, WC_NO_BEST_FIT_CHARS, wide.data(), -1,
                                         nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return false;
  gbk->resize(static_cast<size_t>(length));
  WideCharToMultiByte(kCodePageGbk, WC_NO_BEST_FIT_CHARS, wide.data(), -1, &(*gbk)[0], length,
                      nullptr, nullptr);
  // The length includes the terminating zero: "AB" is converted as 3 bytes and cut back to 2.
  gbk->resize(static_cast<size_t>(length - 1));
  return true;
}

// Null, empty and undecodable texts all give an empty string, so a caller cannot tell them apart.
std::string ToUtf8(const char* gbk) {
  if (!gbk || !*gbk) return std::string();
  const std::vector<wchar_t> wide = Wide(kCodePageGbk, gbk, 0);
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length - 1));
  return utf8;
}

// ---- ScriptNode ----

ScriptNode::ScriptNode(std::string name, std::vector<Property> properties)
    : m_name(std::move(name)), m_properties(std::move(properties)) {}

// Compares names exactly, including case. The pointer leads into the node and is valid as long as
// the node lives.
const ScriptNode::Property* ScriptNode::Find(const char* name) const {
  if (!name) return nullptr;
  for (const Property& p : m_properties) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// A missing or unreadable "id" counts as 0, so GetNode(0) can find such a node.
int ScriptNode::GetID() {
  int id = 0;
  GetProperty("id", &id, 0);
  return id;
}

IResObject* ScriptNode::GetChild(int index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)].get();
}

// A missing property gives null, an empty one gives "". The text belongs to the node.
const char* ScriptNode::GetPropertyString(const char* name) {
  const Property* p = Find(name);
  return p ? p->value.c_str() : nullptr;
}

// Returns how many integers the property holds, not how many were written: "1, 2,3" with count 2
// stores 1 and 2 and returns 3. A null out just asks for the size.
int ScriptNode::GetArrayLong(const char* name, long* out, int count) {
  const Property* p = Find(name);
  if (!p) return 0;
  std::vector<long> values;
  size_t start = 0;
  for (;;) {
    const size_t comma = p->value.find(',', start);
    const std::string item =
        p->value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long value = 0;
    // Checked before anything is stored, so out stays untouched. An empty item, as in "1,,2" or
    // after a trailing comma, also spoils the list.
    if (!ParseInteger(item.c_str(), &value)) return 0;  // not a list of integers
    values.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (int i = 0; out && i < count && i < static_cast<int>(values.size()); ++i) {
    out[i] = values[static_cast<size_t>(i)];
  }
  return static_cast<int>(values.size());
}

int ScriptNode::GetProperty(const char* name, int* out, int def) {
  const Property* p = Find(name);
  long value = 0;
  const bool found = p && ParseInteger(p->value.c_str(), &value);
  // A given out is written in either case; only the return value tells a real value from the
  // default.
  if (out) *out = found ? static_cast<int>(value) : def;
  return found ? 1 : 0;
}

// ---- ScriptFile ----

std::unique_ptr<ScriptFile> ScriptFile::Load(const std::string& path, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *why = "cannot open " + path;
    return nullptr;
  }
  std::vector<char> bytes;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  std::fclose(file);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    *why = path + ": " + parsed.description();
    return nullptr;
  }
  auto script = std::unique_ptr<ScriptFile>(new ScriptFile());
  const pugi::xml_node root = document.document_element();
  // The root element is just a container; its child elements become the nodes.
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    std::unique_ptr<ScriptNode> node;
    // One element that cannot be copied rejects the whole file. The nodes hold their own strings,
    // so the parsed document can go when Load returns.
    if (!Copy(child, 1, &node, why)) {
      *why = path + ": " + *why;
      return nullptr;
    }
    script->m_nodes.push_back(std::move(node));
  }
  return script;
}

// Looks at the top-level nodes only; of several with the same id, the first in the file wins.
IResObject* ScriptFile::GetNode(int id) {
  for (const auto& node : m_nodes) {
    if (node->GetID() == id) return node.get();
  }
  return nullptr;
}

// ---- Scripts ----

std::string GamePathUnder(const std::string& root, const char* gamePath) {
  if (!gamePath || !*gamePath) return std::string();
  std::string relative;
  std::string part;
  for (const char* c = gamePath;; ++c) {
    if (*c == '\\' || *c == '/' || *c == '\0') {
      // An empty part means a leading, trailing or doubled separator. Together with "..", "." and
      // a colon, as in a drive letter, it voids the whole path.
      if (part.empty() || part == "." || part == ".." || part.find(':') != std::string::npos) {
        return std::string();
      }
      relative += (relative.empty() ? "" : "/") + part;
      part.clear();
      if (*c == '\0') break;
    } else {
      part.push_back(*c);
    }
  }
  // With root "data", "ui\main.xml" becomes "data/ui/main.xml"; an empty root leaves the path
  // relative.
  return root + (root.empty() || root.back() == '/' ? "" : "/") + relative;
}

Scripts::Scripts(std::string dataRoot, std::string passKey)
    : m_dataRoot(std::move(dataRoot)), m_passKey(std::move(passKey)) {}

IScript* Scripts::Open(const char* path, int, const char* passKey) {
  if (!passKey || m_passKey != passKey) {
    std::printf("host: script %s refused: wrong pass key\n", path ? path : "(null)");
    return nullptr;
  }
  const std::string file = GamePathUnder(m_dataRoot, path);
  if (file.empty()) return nullptr;
  // Compares the resolved path, so "ui\a.xml" and "ui/a.xml" share one loaded file. Failures are
  // not remembered, and the next call tries again.
  for (const Opened& opened : m_files) {
    if (opened.path == file) return opened.file.get();
  }
  std::string why;
  std::unique_ptr<ScriptFile> script = ScriptFile::Load(file, &why);
  if (!script) {
    std::printf("host: script %s does not open: %s\n", path, why.c_str());
    return nullptr;
  }
  // Scripts owns the file through its pointer, so the address returned stays valid when m_files
  // grows.
  m_files.push_back(Opened{file, std::move(script)});
  return m_files.back().file.get();
}

}  // namespace winhost
