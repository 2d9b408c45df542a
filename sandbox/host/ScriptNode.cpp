#include "sandbox/host/ScriptNode.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sandbox {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// Decimal within int's range, or hex ("0x", up to 32 bits, so colours such as 0xFFFFFFFF read
// as their bit pattern); an optional sign before either; blanks around it.
std::optional<int> ParseScriptInteger(const std::string& text) {
  const std::string s = Trim(text);
  if (s.empty()) return std::nullopt;
  size_t pos = 0;
  bool negative = false;
  if (s[pos] == '+' || s[pos] == '-') negative = s[pos++] == '-';
  const bool hex = s.size() - pos > 2 && s[pos] == '0' && (s[pos + 1] == 'x' || s[pos + 1] == 'X');
  if (hex) pos += 2;
  if (pos >= s.size()) return std::nullopt;
  for (size_t i = pos; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (hex ? !std::isxdigit(c) : !std::isdigit(c)) return std::nullopt;
  }
  errno = 0;
  const unsigned long long magnitude = std::strtoull(s.c_str() + pos, nullptr, hex ? 16 : 10);
  if (errno == ERANGE) return std::nullopt;
  if (hex) {
    if (magnitude > UINT32_MAX) return std::nullopt;
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    const uint32_t value = negative ? 0u - bits : bits;
    int result;
    std::memcpy(&result, &value, sizeof result);
    return result;
  }
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(INT_MAX) + 1 : INT_MAX;
  if (magnitude > limit) return std::nullopt;
  const long long value =
      negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  return static_cast<int>(value);
}

std::vector<long> ParseScriptIntegerList(const std::string& text) {
  std::vector<long> values;
  size_t begin = 0;
  while (begin <= text.size()) {
    size_t end = text.find(',', begin);
    if (end == std::string::npos) end = text.size();
    const std::optional<int> value = ParseScriptInteger(text.substr(begin, end - begin));
    if (!value) return {};
    values.push_back(*value);
    begin = end + 1;
  }
  return values;
}

IResObject* ScriptNode::GetChild(int index) {
  if (index < 0) return nullptr;
  return Child(static_cast<size_t>(index));
}

const ScriptNode::Property* ScriptNode::FindProperty(const char* name) const {
  if (!name) return nullptr;
  for (const Property& property : m_properties) {
    if (property.name == name) return &property;
  }
  return nullptr;
}

const char* ScriptNode::GetPropertyString(const char* name) {
  const Property* property = FindProperty(name);
  return property ? property->text.c_str() : nullptr;
}

int ScriptNode::GetArrayLong(const char* name, long* out, int count) {
  const Property* property = FindProperty(name);
  if (!property) return 0;
  const int total = static_cast<int>(property->values.size());
  if (out) {
    for (int i = 0; i < total && i < count; ++i) out[i] = property->values[static_cast<size_t>(i)];
  }
  return total;
}

int ScriptNode::GetProperty(const char* name, int* out, int def) {
  const Property* property = FindProperty(name);
  if (!property || !property->integer) {
    if (out) *out = def;
    return 0;
  }
  if (out) *out = *property->integer;
  return 1;
}

void ScriptNode::AddProperty(const std::string& name, const std::string& gbkText) {
  Property property{name, gbkText, ParseScriptInteger(gbkText), ParseScriptIntegerList(gbkText)};
  if (name == "id") m_id = property.integer.value_or(0);
  for (Property& existing : m_properties) {
    if (existing.name == name) {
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
