// A script as a tree that can be edited: elements with their properties in order and their
// children, read from the project's files and written back as the XML the host's loader reads.
// The input grammar edits such trees; the process-wide state keeps the project's scripts so.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace script_fuzz {

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<Element> children;

  void Set(const std::string& key, std::string value) {
    for (auto& attribute : attributes) {
      if (attribute.first == key) {
        attribute.second = std::move(value);
        return;
      }
    }
    attributes.emplace_back(key, std::move(value));
  }
};

// A file of the project's data (KINHALL_TEST_DATA_DIR), its bytes as they are.
std::string ReadProjectFile(const char* relative);
// A script of the project's data as a tree; a script that does not parse stops the process.
Element ParseProjectScript(const char* relative);

// The tree as the text of a script file: the XML declaration, then the elements with their
// properties escaped.
std::string ToXml(const Element& root);

// Every element, root first, with its parent (null for the root).
void Flatten(Element* element, Element* parent, std::vector<std::pair<Element*, Element*>>* out);
size_t CountNodes(const Element& element);
// Whether element is ancestor or lies below it.
bool Contains(const Element& ancestor, const Element* element);

}  // namespace script_fuzz
