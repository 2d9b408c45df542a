/*
 * Turns XML text into a tree of ScriptNode objects and answers lookups of the top-level ones by
 * id. Parse lets pugixml build a temporary document, then copies the elements below its root
 * through BuildNode, so the result needs nothing from that document afterwards. A failure at any
 * depth abandons the whole file and leaves the reason in *error. The vector owns the nodes; the id
 * map only points at them.
 */
#include "sandbox/host/ScriptFile.h"

#include <iterator>

#include <pugixml.hpp>

#include "sandbox/host/GbkCodec.h"

namespace sandbox {

namespace {

// Deeper documents are refused: building and freeing nodes recurses once per level.
constexpr int kMaxDepth = 64;

// Builds the node of one element and, depth first, of its child elements. Comments, text and
// processing instructions between elements are not part of the script.
std::unique_ptr<ScriptNode> BuildNode(const pugi::xml_node& element, int depth,
                                      std::string* error) {
  // Parse passes 1 for a top-level node, so level 64 is still built and level 65 fails the parse.
  if (depth > kMaxDepth) {
    *error = "elements nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return nullptr;
  }
  auto node = std::make_unique<ScriptNode>(element.name());
  node->ReserveProperties(
      static_cast<size_t>(std::distance(element.attributes_begin(), element.attributes_end())));
  for (const pugi::xml_attribute& attribute : element.attributes()) {
    std::string gbk;
    if (!Utf8ToGbk(attribute.value(), &gbk)) {
      *error = std::string("attribute \"") + attribute.name() + "\" of <" + element.name() +
               "> at offset " + std::to_string(element.offset_debug()) +
               " has no GBK form (or is not UTF-8)";
      return nullptr;
    }
    // Adding "id" also sets the node's id, so a node is complete before Parse files it by GetID.
    node->AddProperty(attribute.name(), std::move(gbk));
  }
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    std::unique_ptr<ScriptNode> childNode = BuildNode(child, depth + 1, error);
    if (!childNode) return nullptr;
    node->AddChild(std::move(childNode));
  }
  return node;
}

}  // namespace

std::unique_ptr<ScriptFile> ScriptFile::Parse(const std::string& xml, std::string* error) {
  std::string ignored;
  // A null error is redirected to a local string, so the writes below need no check.
  if (!error) error = &ignored;
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    *error = std::string("XML error at offset ") + std::to_string(parsed.offset) + ": " +
             parsed.description();
    return nullptr;
  }
  const pugi::xml_node root = document.document_element();
  if (!root) {
    *error = "no root element";
    return nullptr;
  }
  std::unique_ptr<ScriptFile> file(new ScriptFile());
  for (const pugi::xml_node& element : root.children()) {
    if (element.type() != pugi::node_element) continue;
    std::unique_ptr<ScriptNode> node = BuildNode(element, 1, error);
    if (!node) return nullptr;
    // Vector growth moves the owning pointers, not the nodes, so this address stays good for the
    // map.
    ScriptNode* stored = node.get();
    file->m_nodes.push_back(std::move(node));
    file->m_byId.emplace(stored->GetID(), stored);  // emplace keeps the first of an id
  }
  return file;
}

ScriptNode* ScriptFile::FindNode(int id) const {
  const auto found = m_byId.find(id);
  return found == m_byId.end() ? nullptr : found->second;
}

IResObject* ScriptFile::GetNode(int id) {
  // The hook is asked before the lookup, even for an unknown id; FindNode bypasses it.
  if (m_nodeFails && Fails(*m_nodeFails)) return nullptr;
  return FindNode(id);
}

}  // namespace sandbox
