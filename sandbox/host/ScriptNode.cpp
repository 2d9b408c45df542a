#include "sandbox/host/ScriptNode.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace sandbox {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Decimal within int's range, or hex ("0x", up to 32 bits, so colours such as 0xFFFFFFFF read
// as their bit pattern); an optional sign before either; blanks around it.
std::optional<int> ParseScriptInteger(std::string_view text) {
  std::string_view s = Trim(text);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  if (hex) s.remove_prefix(2);
  if (s.empty()) return std::nullopt;
  // Past 32 bits of hex or int's range of decimal the text is not a number; the magnitude stops
  // growing there, so it never overflows.
  const unsigned long long limit = hex        ? UINT32_MAX
                                   : negative ? static_cast<unsigned long long>(INT_MAX) + 1
                                              : INT_MAX;
  unsigned long long magnitude = 0;
  for (char c : s) {
    const int digit = DigitValue(c, hex);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (magnitude > limit) return std::nullopt;
  }
  if (hex) {
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    const uint32_t value = negative ? 0u - bits : bits;
    int result;
    std::memcpy(&result, &value, sizeof result);
    return result;
  }
  const long long value =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return static_cast<int>(value);
}

int ParseScriptIntegerList(std::string_view text, long* out, int count) {
  // A first pass checks the whole list, so that out is untouched by one that is not.
  int total = 0;
  for (std::string_view rest = text;; ++total) {
    const size_t comma = rest.find(',');
    if (!ParseScriptInteger(rest.substr(0, comma))) return 0;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  ++total;
  if (!out) return total;
  std::string_view rest = text;
  for (int i = 0; i < count && i < total; ++i) {
    const size_t comma = rest.find(',');
    out[i] = *ParseScriptInteger(rest.substr(0, comma));
    rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  }
  return total;
}

IResObject* ScriptNode::GetChild(int index) {
  if (index < 0) return nullptr;
  return Child(static_cast<size_t>(index));
}

const ScriptNode::Property* ScriptNode::FindProperty(const char* name) const {
  if (!name) return nullptr;
  // Every control asks for dozens of names a node mostly lacks: compared as views, the lengths
  // tell most of them apart before a byte is compared.
  const std::string_view wanted(name);
  for (const Property& property : m_properties) {
    if (property.name == wanted) return &property;
  }
  return nullptr;
}

const char* ScriptNode::GetPropertyString(const char* name) {
  const Property* property = FindProperty(name);
  return property ? property->text.c_str() : nullptr;
}

int ScriptNode::GetArrayLong(const char* name, long* out, int count) {
  const Property* property = FindProperty(name);
  return property ? ParseScriptIntegerList(property->text, out, count) : 0;
}

int ScriptNode::GetProperty(const char* name, int* out, int def) {
  const Property* property = FindProperty(name);
  const std::optional<int> value = property ? ParseScriptInteger(property->text) : std::nullopt;
  if (out) *out = value.value_or(def);
  return value ? 1 : 0;
}

void ScriptNode::AddProperty(std::string name, std::string gbkText) {
  if (name == "id") m_id = ParseScriptInteger(gbkText).value_or(0);
  Property property{std::move(name), std::move(gbkText)};
  for (Property& existing : m_properties) {
    if (existing.name == property.name) {
      existing = std::move(property);
      return;
    }
  }
  m_properties.push_back(std::move(property));
}

ScriptNode* ScriptNode::AddChild(std::unique_ptr<ScriptNode> child) {
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

}  // namespace sandbox
