// Generator's values and elements, the edits of a script tree, and the generated skeleton of
// the fifteen windows.
#include "fuzz/script_loading/ScriptGenerator.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <utility>

namespace script_fuzz {
namespace {

// Edits stop adding elements at this many: a bound that keeps one input fast, far beyond what
// the project's scripts hold.
constexpr size_t kMaxNodes = 3000;

// Values run from 0 without gaps, because EditTree draws a number from 0 to kLast and casts it to
// an Edit. An edit added after kClearChildren is never drawn unless kLast moves with it.
enum class Edit {
  kSetProperty,
  kRemoveProperty,
  kRename,
  kAddChild,
  kRemove,
  kCopy,
  kMove,
  kSwap,
  kClearChildren,
  kLast = kClearChildren
};

}  // namespace

// Two of the five draws reach the default, so small numbers from -8 to 600 are the most frequent
// kind.
int Generator::Int() {
  switch (m_fdp.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return Pick(kInterestingInts);
    case 1:
      return m_fdp.ConsumeIntegral<int>();
    case 2:
      return KnownId();
    default:
      return m_fdp.ConsumeIntegralInRange(-8, 600);
  }
}

// The list of known ids must not be empty: with a size of 0 the upper bound wraps round and the
// index falls outside the list.
int Generator::KnownId() {
  return m_knownIds[m_fdp.ConsumeIntegralInRange<size_t>(0, m_knownIds.size() - 1)];
}

// The limit holds only for about half of the numbers, as the others come from Int and may be
// negative or huge. A count of 0 gives an empty string.
std::string Generator::List(size_t count, int limit) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (i) out += ',';
    const int value = m_fdp.ConsumeBool() ? m_fdp.ConsumeIntegralInRange(0, limit) : Int();
    // Negative numbers appear in hex as their unsigned bits: -1 becomes 0xFFFFFFFF, ten characters
    // and the longest case for a 32-bit int, which fits the buffer with its terminator.
    if (m_fdp.ConsumeIntegralInRange(0, 15) == 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(value));
      out += hex;
    } else {
      out += std::to_string(value);
    }
  }
  return out;
}

// maxLength bounds the bytes taken from the input, not the result: each byte from 0x80 up becomes
// a three-byte UTF-8 character, so 64 bytes can grow to 192.
std::string Generator::Bytes(size_t maxLength) {
  static const char* const kCharacters[] = {"氏", "族", "成", "员", "确", "定", "名", "称",
                                            "等", "级", "职", "位", "联", "盟", "战", "仓"};
  std::string bytes = m_fdp.ConsumeRandomLengthString(maxLength);
  if (m_fdp.ConsumeIntegralInRange(0, 31) == 0) {
    return m_fdp.ConsumeBool() ? bytes : "😀" + bytes;  // the emoji has no GBK form
  }
  std::string text;
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      text += kCharacters[b % 16];
    } else {
      // Control bytes map to letters by remainder: 0x1B is 27, 27 % 26 is 1, giving 'b'; 0x7F is
      // 127, remainder 23, giving 'x'. Printable ASCII, markup characters included, passes
      // through, and ToXml escapes it later.
      text += static_cast<char>(b < 0x20 || b == 0x7F ? 'a' + b % 26 : b);
    }
  }
  return text;
}

std::string Generator::Text() {
  switch (m_fdp.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return Bytes(64);
    case 1: {
      // A long text: a piece repeated, past the module's largest text buffer (2048) now and
      // then.
      std::string piece = Pick(kTexts);
      // Repeating an empty piece would give an empty text however large the count, so a one-letter
      // piece stands in.
      if (piece.empty()) piece = "W";
      const size_t most = m_fdp.ConsumeIntegralInRange(0, 7) ? 256 : 2048;
      const size_t times = m_fdp.ConsumeIntegralInRange<size_t>(1, most);
      std::string out;
      // The size is tested before each append, so the last piece may carry the text past 4096 by
      // less than its own length. A short piece ends on the count instead: "W" gives at most 2048
      // characters.
      for (size_t i = 0; i < times && out.size() < 4096; ++i) out += piece;
      return out;
    }
    default:
      return Pick(kTexts);
  }
}

// Three of sixteen draws leave the form aside, so a caller can't rely on the result fitting the
// form it asked for. Even the other draws vary the number of values in a list and the range of
// each.
std::string Generator::Value(Form form) {
  // Now and then a value of another form than the property's, or a malformed one.
  const int twist = m_fdp.ConsumeIntegralInRange(0, 15);
  if (twist == 0) return Pick(kMalformedNumbers);
  if (twist == 1) return List(m_fdp.ConsumeIntegralInRange<size_t>(0, 64), 1 << 16);
  if (twist == 2) return Text();
  switch (form) {
    case Form::kInt:
      return std::to_string(Int());
    case Form::kFlag:
      return std::to_string(m_fdp.ConsumeBool() ? m_fdp.ConsumeIntegralInRange(0, 1) : Int());
    case Form::kColour:
      // Seven times in eight a colour has its three parts; otherwise it has 0 to 5, so that lists
      // too short and too long are tried as well. Rectangles below do the same around four values.
      return List(
          m_fdp.ConsumeIntegralInRange(0, 7) == 0 ? m_fdp.ConsumeIntegralInRange<size_t>(0, 5) : 3,
          255);
    case Form::kRect:
      return List(
          m_fdp.ConsumeIntegralInRange(0, 7) == 0 ? m_fdp.ConsumeIntegralInRange<size_t>(0, 6) : 4,
          800);
    case Form::kRange:
      return List(m_fdp.ConsumeIntegralInRange<size_t>(0, 3), 100);
    case Form::kSkin:
      // The nine-grid skin takes exactly 40 values; fewer are ignored, more fail.
      return List(
          m_fdp.ConsumeIntegralInRange(0, 3) ? 40 : m_fdp.ConsumeIntegralInRange<size_t>(0, 48),
          m_fdp.ConsumeBool() ? 24 : 1024);
    case Form::kImage:
      return m_fdp.ConsumeIntegralInRange(0, 7) ? Pick(kImagePaths) : Bytes(40);
    case Form::kKeyword:
      return m_fdp.ConsumeIntegralInRange(0, 7) ? Pick(kTypeKeywords) : Bytes(16);
    case Form::kText:
      return Text();
  }
  return {};
}

std::string Generator::Name(const char* const* names, size_t count) {
  if (m_fdp.ConsumeIntegralInRange(0, 9)) {
    return names[m_fdp.ConsumeIntegralInRange<size_t>(0, count - 1)];
  }
  // Write puts element names out unescaped, so a made-up name must be valid XML by itself. The
  // leading letter keeps it so when the input starts with a digit or no character passes the
  // filter: "1<b" becomes "n1b", and an empty string gives "n".
  std::string name = "n";
  for (char c : m_fdp.ConsumeRandomLengthString(12)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
      name += c;
    }
  }
  return name;
}

std::string Generator::ElementName() {
  switch (m_fdp.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return Name(kPageNames, sizeof kPageNames / sizeof *kPageNames);
    case 1:
      return Name(kOtherNames, sizeof kOtherNames / sizeof *kOtherNames);
    default:
      return Name(kTypeKeywords, sizeof kTypeKeywords / sizeof *kTypeKeywords);
  }
}

void Generator::SetProperty(Element* element) {
  if (!element->attributes.empty() && m_fdp.ConsumeIntegralInRange(0, 2) == 0) {
    // Another value for a property the element has.
    auto& attribute =
        element
            ->attributes[m_fdp.ConsumeIntegralInRange<size_t>(0, element->attributes.size() - 1)];
    attribute.second = Value(FormOf(attribute.first));
    return;
  }
  const PropertyName& property = Pick(kProperties);
  element->Set(property.name, Value(property.form));
}

// Each level passes depth - 1 down and 0 adds no children, so depth bounds the recursion. With
// depth 2 and pages throughout, one call makes at most 1 + 8 + 64 = 73 elements. When the input
// runs out, draws return their lowest value, so the child counts become 0 and the recursion ends
// early.
Element Generator::NewElement(int depth) {
  Element element{ElementName(), {}, {}};
  const bool page =
      std::find(std::begin(kPageNames), std::end(kPageNames), element.name) != std::end(kPageNames);
  if (page || m_fdp.ConsumeIntegralInRange(0, 3) == 0) {
    element.Set("type",
                page && m_fdp.ConsumeIntegralInRange(0, 7) ? "window" : Value(Form::kKeyword));
  }
  if (page) element.Set("relationbn", std::to_string(KnownId()));
  if (m_fdp.ConsumeIntegralInRange(0, 7)) element.Set("id", std::to_string(KnownId()));
  if (m_fdp.ConsumeBool()) element.Set("rect", Value(Form::kRect));
  const int properties = m_fdp.ConsumeIntegralInRange(0, 6);
  // These come after type, id and rect and go through Set, so one of them may replace a value
  // given above but doesn't add a second property of the same name.
  for (int i = 0; i < properties; ++i) SetProperty(&element);
  if (depth > 0) {
    const int children = m_fdp.ConsumeIntegralInRange(0, page ? 8 : 3);
    for (int i = 0; i < children; ++i) element.children.push_back(NewElement(depth - 1));
  }
  return element;
}

Form Generator::FormOf(const std::string& name) {
  for (const PropertyName& property : kProperties) {
    if (name == property.name) return property.form;
  }
  return Form::kText;
}

// The element passed as root has no parent here, which is what shields it from rename, removal,
// move and swap. OneWindowScript passes the window itself, so there the window keeps its name and
// place, though its properties can change.
void EditTree(Element* root, Generator& gen, int edits) {
  FuzzedDataProvider& fdp = gen.Data();
  std::vector<std::pair<Element*, Element*>> nodes;
  // Without the remaining_bytes test, a used-up input would go on drawing lowest values, and each
  // further round would set a property on the root.
  for (int i = 0; i < edits && fdp.remaining_bytes(); ++i) {
    nodes.clear();
    // The list is rebuilt each round because inserting or erasing children relocates elements and
    // leaves older pointers dangling.
    Flatten(root, nullptr, &nodes);
    auto pick = [&]() { return fdp.ConsumeIntegralInRange<size_t>(0, nodes.size() - 1); };
    const size_t from = pick();
    Element* const element = nodes[from].first;
    Element* const parent = nodes[from].second;
    switch (static_cast<Edit>(fdp.ConsumeIntegralInRange(0, static_cast<int>(Edit::kLast)))) {
      case Edit::kSetProperty:
        gen.SetProperty(element);
        break;
      case Edit::kRemoveProperty:
        if (!element->attributes.empty()) {
          element->attributes.erase(element->attributes.begin() +
                                    fdp.ConsumeIntegralInRange<ptrdiff_t>(
                                        0, static_cast<ptrdiff_t>(element->attributes.size()) - 1));
        }
        break;
      case Edit::kRename:
        if (parent) element->name = gen.ElementName();
        break;
      case Edit::kAddChild:
        // Only the count before the insert is tested, so a tree of 2999 nodes can still gain a
        // whole new subtree. kCopy counts its subtree first and stays within the bound.
        if (nodes.size() < kMaxNodes) {
          const size_t at = fdp.ConsumeIntegralInRange<size_t>(0, element->children.size());
          element->children.insert(element->children.begin() + static_cast<ptrdiff_t>(at),
                                   gen.NewElement(fdp.ConsumeIntegralInRange(0, 2)));
        }
        break;
      case Edit::kRemove:
        if (parent) {
          // Children are stored by value in one vector, so the element's distance from the start
          // of that array is its index.
          parent->children.erase(parent->children.begin() + (element - parent->children.data()));
        }
        break;
      case Edit::kCopy: {
        // The copy is made before the insert because the target may be the element itself or lie
        // below it, and inserting there can relocate what is being copied.
        Element copy = *element;
        Element* target = nodes[pick()].first;
        if (nodes.size() + CountNodes(copy) <= kMaxNodes) {
          const size_t at = fdp.ConsumeIntegralInRange<size_t>(0, target->children.size());
          target->children.insert(target->children.begin() + static_cast<ptrdiff_t>(at),
                                  std::move(copy));
        }
        break;
      }
      case Edit::kMove: {
        // The element and its children go below another element (not one of their own).
        const size_t to = pick();
        if (!parent || Contains(*element, nodes[to].first)) break;
        // Counted before the move, which empties the element's children.
        const size_t moved = CountNodes(*element);
        Element taken = std::move(*element);
        parent->children.erase(parent->children.begin() + (element - parent->children.data()));
        // The subtree was contiguous in the list: a target after it moved up by its size.
        std::vector<std::pair<Element*, Element*>> after;
        Flatten(root, nullptr, &after);
        // For example, an element at 2 with a subtree of 3 takes up 2 to 4; a target at 6 is then
        // found at 6 - 3 = 3, while one at 1 stays at 1. Targets 2 to 4 were turned away by
        // Contains.
        Element* target = after[to > from ? to - moved : to].first;
        const size_t at = fdp.ConsumeIntegralInRange<size_t>(0, target->children.size());
        target->children.insert(target->children.begin() + static_cast<ptrdiff_t>(at),
                                std::move(taken));
        break;
      }
      case Edit::kSwap:
        if (parent && parent->children.size() > 1) {
          Element& other =
              parent->children[fdp.ConsumeIntegralInRange<size_t>(0, parent->children.size() - 1)];
          if (&other != element) std::swap(*element, other);
        }
        break;
      case Edit::kClearChildren:
        // The root qualifies too, so a script can end up without any windows.
        element->children.clear();
        break;
    }
  }
}

// Windows follow the order of kSlots, and each takes its id from its slot. The rect is optional
// and, coming from Value, may be malformed.
Element Skeleton(Generator& gen) {
  Element root{"ClanWnd", {}, {}};
  for (const Slot& slot : kSlots) {
    Element window{
        "Wnd", {{"id", std::to_string(slot.resourceId)}, {"type", "generalmainwnd"}}, {}};
    if (gen.Data().ConsumeBool()) window.Set("rect", gen.Value(Form::kRect));
    const int children = gen.Data().ConsumeIntegralInRange(0, slot.resourceId == 10000 ? 10 : 3);
    for (int i = 0; i < children; ++i) window.children.push_back(gen.NewElement(2));
    root.children.push_back(std::move(window));
  }
  return root;
}

}  // namespace script_fuzz
