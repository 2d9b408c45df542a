// One node of a script file: an XML element with its attributes as properties and its child
// elements as child nodes, in file order.
//
// Every text is GBK (converted once when the file was read) and lives as long as the file.
// Number forms are read from the text when asked, without allocating: a script holds far more
// properties than the windows ever read as numbers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/IResObject.h"

namespace sandbox {

class ScriptNode final : public IResObject {
 public:
  struct Property {
    std::string name;  // the attribute name as written (ASCII)
    std::string text;  // GBK
  };

  explicit ScriptNode(std::string name) : m_name(std::move(name)) {}
  ScriptNode(const ScriptNode&) = delete;
  ScriptNode& operator=(const ScriptNode&) = delete;
  ~ScriptNode() = default;

  // IResObject
  const char* GetName() override { return m_name.c_str(); }
  int GetID() override { return m_id; }
  int GetChildCount() override { return static_cast<int>(m_children.size()); }
  IResObject* GetChild(int index) override;
  const char* GetPropertyString(const char* name) override;
  int GetArrayLong(const char* name, long* out, int count) override;
  int GetProperty(const char* name, int* out, int def) override;

  // Building, by the loader. A second property of the same name replaces the first.
  void AddProperty(std::string name, std::string gbkText);
  void ReserveProperties(size_t count) { m_properties.reserve(count); }
  ScriptNode* AddChild(std::unique_ptr<ScriptNode> child);

  const std::string& Name() const { return m_name; }
  const std::vector<Property>& Properties() const { return m_properties; }
  const Property* FindProperty(const char* name) const;
  ScriptNode* Child(size_t index) const {
    return index < m_children.size() ? m_children[index].get() : nullptr;
  }

 private:
  std::string m_name;                  // the element tag
  int m_id = 0;                        // the "id" property, 0 when absent or not a number
  std::vector<Property> m_properties;  // few per node: a linear search is the fast one
  std::vector<std::unique_ptr<ScriptNode>> m_children;
};

// Number forms of a property text: decimal (sign allowed) or 0x hex; unset when not a number.
std::optional<int> ParseScriptInteger(std::string_view text);
// The "1,2,3" form: how many integers the text lists, the first count of them stored in out
// (which may be null); 0 when the text is not a comma-separated list of integers.
int ParseScriptIntegerList(std::string_view text, long* out, int count);

}  // namespace sandbox
