// An open script file: the top-level nodes of one XML document, found by id.
//
// The document's root element only holds the top-level nodes; its own tag and attributes carry
// nothing. Each element below it is a node (see ScriptNode). Texts are converted from the file's
// UTF-8 to GBK once, here.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/HostScripts.h"
#include "sandbox/host/HostFaults.h"
#include "sandbox/host/ScriptNode.h"

namespace sandbox {

class ScriptFile final : public IScript {
 public:
  // Parses a document. Null with *error set when it is not well-formed XML, has no root element,
  // or holds a text that is not UTF-8 or has no GBK form.
  static std::unique_ptr<ScriptFile> Parse(const std::string& xml, std::string* error);

  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile() = default;

  // IScript: the first top-level node with that id; null when the hook (which outlives the
  // file, or is null) says so.
  IResObject* GetNode(int id) override;
  void SetNodeFailure(const FaultHook* fails) { m_nodeFails = fails; }

  size_t NodeCount() const { return m_nodes.size(); }
  ScriptNode* Node(size_t index) const {
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
  }
  ScriptNode* FindNode(int id) const;

 private:
  ScriptFile() = default;

  std::vector<std::unique_ptr<ScriptNode>> m_nodes;
  std::unordered_map<int, ScriptNode*> m_byId;  // the first node of each id
  const FaultHook* m_nodeFails = nullptr;
};

}  // namespace sandbox
