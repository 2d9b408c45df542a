// The editable script tree: reading it from the project's files, writing it as XML, and walking
// it.
#include "fuzz/script_loading/ScriptTree.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace script_fuzz {
namespace {

// Only child elements are kept; text and other kinds of node are dropped, so writing the tree back
// does not restore them. Attribute values arrive with entities decoded, which is why Escape must
// encode them again.
Element FromXml(const pugi::xml_node& node) {
  Element element{node.name(), {}, {}};
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    element.attributes.emplace_back(attribute.name(), attribute.value());
  }
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element) element.children.push_back(FromXml(child));
  }
  return element;
}

// Working byte by byte is sound for UTF-8, whose multi-byte sequences contain no ASCII bytes.
// Single quotes can stay, since Write encloses values in double quotes.
void Escape(const std::string& text, std::string* out) {
  for (char c : text) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      case '"':
        *out += "&quot;";
        break;
      default:
        *out += c;
    }
  }
}

void Write(const Element& element, std::string* out) {
  *out += '<';
  *out += element.name;
  for (const auto& attribute : element.attributes) {
    *out += ' ';
    *out += attribute.first;
    *out += "=\"";
    Escape(attribute.second, out);
    *out += '"';
  }
  if (element.children.empty()) {
    *out += "/>\n";
    return;
  }
  *out += ">\n";
  for (const Element& child : element.children) Write(child, out);
  *out += "</";
  *out += element.name;
  *out += ">\n";
}

}  // namespace

// A file that can't be opened yields an empty string rather than an error.
std::string ReadProjectFile(const char* relative) {
  std::ifstream in(std::string(KINHALL_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Element ParseProjectScript(const char* relative) {
  pugi::xml_document document;
  const std::string text = ReadProjectFile(relative);
  // An empty text has no document element and fails here too, so a missing script also stops the
  // process.
  if (!document.load_buffer(text.data(), text.size())) {
    std::fprintf(stderr, "fuzz: %s does not parse\n", relative);
    std::abort();
  }
  return FromXml(document.document_element());
}

std::string ToXml(const Element& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Write(root, &out);
  return out;
}
// Appends to out without clearing it. The order is depth first, so an element's subtree follows it
// without gaps, which kMove in EditTree relies on. The pointers last only until a vector of
// children changes.
void Flatten(Element* element, Element* parent, std::vector<std::pair<Element*, Element*>>* out) {
  out->emplace_back(element, parent);
  for (Element& child : element->children) Flatten(&child, element, out);
}

// Counts the element itself, so a leaf gives 1.
size_t CountNodes(const Element& element) {
  size_t count = 1;
  for (const Element& child : element.children) count += CountNodes(child);
  return count;
}

// Compares addresses, not contents: an equal copy elsewhere is not contained.
bool Contains(const Element& ancestor, const Element* element) {
  if (&ancestor == element) return true;
  for (const Element& child : ancestor.children) {
    if (Contains(child, element)) return true;
  }
  return false;
}

}  // namespace script_fuzz
