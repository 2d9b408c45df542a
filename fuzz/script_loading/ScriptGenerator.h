// The input's bytes as pieces of a script: numbers, texts, values of each property form, element
// names and whole new elements (Generator), and the edits of a script tree (EditTree). Names,
// property names and values come from what the toolkit and the module read (ScriptVocabulary.h:
// type keywords, page names, the script properties); values include huge, negative and malformed
// numbers and lists. Every choice is taken from the input, so that an input means one script.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fuzz/script_loading/ScriptTree.h"
#include "fuzz/script_loading/ScriptVocabulary.h"

namespace script_fuzz {

// ---- values from the input
// -----------------------------------------------------------------------

class Generator {
 public:
  Generator(FuzzedDataProvider& fdp, const std::vector<int>& knownIds)
      : m_fdp(fdp), m_knownIds(knownIds) {}

  template <class T, size_t N>
  const T& Pick(const T (&array)[N]) {
    return array[m_fdp.ConsumeIntegralInRange<size_t>(0, N - 1)];
  }

  // A number: one worth trying, any, an id the scripts or the code use, or a small one.
  int Int();
  int KnownId();
  // count numbers, each small (within 0..limit) or any; sometimes in hex.
  std::string List(size_t count, int limit);
  // Bytes from the input as a text the scripts can hold: ASCII stays (control bytes become
  // letters), other bytes become Chinese characters. Now and then the bytes as they are, which
  // are seldom UTF-8 (the file does not open then).
  std::string Bytes(size_t maxLength);
  // A text: bytes from the input, a piece of kTexts repeated, or one of kTexts.
  std::string Text();
  // A value of the property form, now and then of another form or malformed.
  std::string Value(Form form);
  // An XML name: one the scripts use, or made of letters from the input.
  std::string Name(const char* const* names, size_t count);
  std::string ElementName();
  // A new value for a property the element has, or a property of kProperties set.
  void SetProperty(Element* element);
  // A new element with properties and, above the given depth, children of its own.
  Element NewElement(int depth);

  // The form of the property's values (a property the toolkit does not read takes texts).
  static Form FormOf(const std::string& name);

  FuzzedDataProvider& Data() { return m_fdp; }

 private:
  FuzzedDataProvider& m_fdp;
  const std::vector<int>& m_knownIds;
};

// Up to edits edits of the tree at root, as long as the input lasts, each at an element the input
// picks: a property set or removed, a rename, a new child, the element removed, copied, moved
// below another or swapped with a sibling, its children cleared (the root stays, and keeps its
// name).
void EditTree(Element* root, Generator& gen, int edits);

// The fifteen top-level windows with a type and an id, and generated children.
Element Skeleton(Generator& gen);

}  // namespace script_fuzz
