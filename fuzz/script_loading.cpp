// Fuzzes the module's start-up from its two scripts, and the building of each of its windows from
// the window script.
//
// A whole start: the window script ("Data\Scp\ClanWnd.res") and the icon script
// ("Data\Scp\ClanIcon.res") are given to the host's script loader, the module is started as the
// game starts it, its windows are clicked, typed into and drawn, and it is released. Checked on
// the way: a start that fails says so in the log, a started module has its fifteen windows
// (hidden, on the desktop, with their ids) and the icon table the icon script names; the desktop
// never points into a window that left the tree; after the release no window, image, font use,
// sink or subscription of the module is left.
//
// One window: beside a module started from the project's scripts (the window script cut down)
// and kept running, a window manager of the input's own builds the window of one slot from an
// edited copy of that window's part of the script; the window is opened and acted on (up to 16
// actions, a whole start takes up to 48), and destroyed after the player left the world.
// Checked: the built window is hidden, on the desktop, with its id; the desktop never points into
// a window that left the tree; afterwards the desktop holds the module's windows alone and the
// host's sinks and subscriptions are as they were. Building one window costs a fraction of a
// whole start, so these are most inputs.
//
// Input, by its first byte:
//   '<'    raw, a whole start: [window script]['\0' icon script]['\0' actions]; the scripts as
//          they are (an empty icon script is the project's), the actions as below.
//   < 4    structured, a whole start: the rest drives edits of a window script, then edits of the
//          project's icon script, then the actions. The window script is mostly the project's
//          cut down to what the windows look up (each window then starts fast), with now and then
//          a window of it whole; now and then the whole script, or a skeleton of its fifteen
//          top-level windows with generated children.
//   other  structured, one window: the rest picks the slot, drives edits of the window's part of
//          the script (mostly cut down, now and then whole), then the actions.
// Edits: element names, property names and values come from what the toolkit and the module read
// (type keywords, page names, the script properties); values include huge, negative and
// malformed numbers and lists.
// Actions: clicks, presses, releases, moves and wheel turns on a shown window, keys, typed
// bytes, the panel toggles, opening a window, answers to message boxes, pushes of the simulated
// clan server, host ticks, renders, leaving the world and destroying the windows (not beside the
// kept module).
// Start-up: now and then the first start meets a host without its message service, or fails over
// its scripts, and the export is called again. The simulated server (a small world, copied for
// each input) joins a module that started.
//
// KINHALL_FUZZ_DUMP=<prefix> in the environment writes an input's window script (and the icon
// script of a whole start) to <prefix>ClanWnd.res and <prefix>ClanIcon.res and traces the start,
// the log and the actions on standard error.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>
#include <pugixml.hpp>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "fuzz/FuzzHarness.h"
#include "fuzz/support/SmallWorld.h"
#include "host/Win32.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/host/ScriptFile.h"
#include "sandbox/server/ClanServer.h"

namespace {

const char kWindowScriptPath[] = "Data\\Scp\\ClanWnd.res";
const char kIconScriptPath[] = "Data\\Scp\\ClanIcon.res";
constexpr int kIconNode = 100;

// Bounds that keep one input fast; they are far beyond what the project's scripts hold.
constexpr size_t kMaxNodes = 3000;
constexpr size_t kMaxScriptBytes = 1 << 20;
constexpr int kMaxActions = 48;
// One window beside the running module takes fewer: long sessions are the soak's.
constexpr int kMaxWindowActions = 16;
// A structured input whose first byte is below this starts the whole module.
constexpr uint8_t kWholeStartMark = 4;

// A broken expectation: says which one, then stops as a crash would.
void Fail(int line, const char* condition) {
  std::fprintf(stderr, "script_loading.cpp:%d: expected %s\n", line, condition);
  __builtin_trap();
}
#define Require(condition) ((condition) ? (void)0 : Fail(__LINE__, #condition))

// ---- what the toolkit and the module read
// ---------------------------------------------------------

const char* const kTypeKeywords[] = {
    "window",    "mainwnd",   "generalmainwnd", "button",        "static",   "edit",
    "checkbox",  "scrollbar", "image",          "itemcontainer", "listctrl", "menu",
    "tabbutton", "staticbox", "radioiconbox",   "Window",        "BUTTON",   "desktop",
};
const char* const kPageNames[] = {"ClanPage", "MemberPage", "WarehousePage", "ClanBattlePage",
                                  "ClanUnionPage"};
const char* const kOtherNames[] = {"Wnd",   "ActiveStatus", "InActiveStatus", "Column", "Item",
                                   "Label", "Close",        "Icon",           "Count",  "x"};

enum class Form { kInt, kFlag, kColour, kRect, kImage, kText, kSkin, kRange, kKeyword };

struct PropertyName {
  const char* name;
  Form form;
};

const PropertyName kProperties[] = {
    {"id", Form::kInt},
    {"type", Form::kKeyword},
    {"rect", Form::kRect},
    {"caption", Form::kText},
    {"visible", Form::kFlag},
    {"enabled", Form::kFlag},
    {"movable", Form::kFlag},
    {"transparent", Form::kFlag},
    {"alpha", Form::kInt},
    {"mask", Form::kFlag},
    {"cursor", Form::kFlag},
    {"forecolor", Form::kColour},
    {"bgcolor", Form::kColour},
    {"fontname", Form::kText},
    {"fontsize", Form::kInt},
    {"fontbold", Form::kFlag},
    {"bitmap", Form::kImage},
    {"upimg", Form::kImage},
    {"downimg", Form::kImage},
    {"hoverimg", Form::kImage},
    {"disableimg", Form::kImage},
    {"downforecolor", Form::kColour},
    {"hoverforecolor", Form::kColour},
    {"disableforecolor", Form::kColour},
    {"maxlen", Form::kInt},
    {"multiline", Form::kFlag},
    {"readonly", Form::kFlag},
    {"password", Form::kFlag},
    {"checked", Form::kFlag},
    {"checkimg", Form::kImage},
    {"uncheckimg", Form::kImage},
    {"style", Form::kFlag},
    {"size", Form::kInt},
    {"linestep", Form::kInt},
    {"visiblecount", Form::kInt},
    {"range", Form::kRange},
    {"align", Form::kInt},
    {"titleheight", Form::kInt},
    {"margin", Form::kInt},
    {"autowrap", Form::kFlag},
    {"paramlist", Form::kSkin},
    {"itemheight", Form::kInt},
    {"indexCol", Form::kInt},
    {"headerimg", Form::kImage},
    {"sortforecolor", Form::kColour},
    {"headerhovingcolor", Form::kColour},
    {"itemboxcolor", Form::kColour},
    {"itemforcolor", Form::kColour},
    {"disableitemforcolor", Form::kColour},
    {"tipbgcolor", Form::kColour},
    {"tipboxcolor", Form::kColour},
    {"specItemforecolor", Form::kColour},
    {"colwith", Form::kInt},
    {"sortable", Form::kFlag},
    {"itemtype", Form::kInt},
    {"aligntype", Form::kInt},
    {"itemImag", Form::kImage},
    {"menuwidth", Form::kInt},
    {"disablecolor", Form::kColour},
    {"MenuBarColor", Form::kColour},
    {"textFontSize", Form::kInt},
    {"textFontName", Form::kText},
    {"textFontBold", Form::kInt},
    {"titlecolor", Form::kColour},
    {"titleFontSize", Form::kInt},
    {"titleFontName", Form::kText},
    {"titleFontBold", Form::kInt},
    {"Active", Form::kFlag},
    {"SelectColor", Form::kColour},
    {"relationbn", Form::kInt},
};

const char* const kFontSizeProperties[] = {"fontsize", "textFontSize", "titleFontSize"};

const char* const kIconProperties[] = {"id", "IconStartId", "IconEndId", "SmallIconStartId",
                                       "SmallIconEndId"};

const int kInterestingInts[] = {0,     1,      -1,      2,       3,       7,           8,
                                12,    16,     20,      39,      40,      41,          64,
                                100,   255,    256,     257,     1000,    1001,        1016,
                                2001,  2016,   4096,    8192,    32767,   32768,       65535,
                                65536, -32768, 1 << 20, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};

const char* const kMalformedNumbers[] = {
    "",
    " ",
    "-",
    "+",
    "0x",
    "0x1FFFFFFFF",
    "12ab",
    "1,",
    ",1",
    ",",
    "1,,2",
    "1;2;3",
    "1 2 3",
    "99999999999",
    "-2147483649",
    "2147483648",
    "0xFFFFFFFF",
    " 12 ",
    "+0x10",
    "1.5",
    "abc",
    ("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,"
     "33,34,35,36,37,38,39,40,41")};

const char* const kImagePaths[] = {
    "Data\\Ui\\Clan\\skin_box.png",
    "Data\\Ui\\Clan\\panel_frame.png",
    "Data\\Ui\\Clan\\close_up.png",
    "Data\\Ui\\Clan\\tab_active_up.png",
    "Data\\Ui\\Clan\\button48_up.png",
    "data\\ui\\clan\\SKIN_BOX.PNG",
    "Data\\Res\\ClanIcon\\1001.png",
    "Data\\Ui\\Clan\\missing.png",
    "Data\\Ui\\Clan\\",
    "Data\\Scp\\ClanWnd.res",
    "",
    "Data/Ui/Clan/skin_box.png",
};

const char* const kTexts[] = {
    "氏族",
    "确定",
    "取消",
    "只显示在线成员",
    "A",
    "",
    " ",
    "%s%d%n%x",
    "<text color=\"255,0,0\" bold=\"1\">红</text>",
    "<text>open",
    "line\r\nbreak\nagain",
    "\t",
    "宋体",
};

// Ids the windows look their controls up by, besides those of the project's script.
const int kCodeIds[] = {10001, 10010, 10020, 10030, 10040, 10050, 10060, 10070, 10102,
                        10104, 10105, 10107, 10108, 10111, 10202, 10203, 10205, 10206,
                        10207, 10208, 10209, 10210, 10211, 10212, 10213, 10214, 10215,
                        20001, 20002, 20003, 20004, 12000, 12006, 12010, 12100, 12300};

// ---- the slots and their windows
// ------------------------------------------------------------------

struct Slot {
  int resourceId;  // the window's node in the window script
  int windowId;    // the toolkit id the window gets
};

// By slot (ClanWndMgr's order).
const Slot kSlots[ClanWndMgr::kWindowCount] = {
    {30000, 184},  {40000, 185},  {10000, 186},      {50000, 188},      {60000, 189},
    {70000, 190},  {20000, 191},  {80000, 187},      {90000, 192},      {100000, 193},
    {110000, 194}, {120000, 206}, {130000, 1000003}, {140000, 1000004}, {150000, 1000005},
};

// ---- a script as a tree that can be edited ------------------------------------------------------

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

std::string ReadProjectFile(const char* relative) {
  std::ifstream in(std::string(KINHALL_TEST_DATA_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Element ParseProjectScript(const char* relative) {
  pugi::xml_document document;
  const std::string text = ReadProjectFile(relative);
  if (!document.load_buffer(text.data(), text.size())) {
    std::fprintf(stderr, "fuzz: %s does not parse\n", relative);
    std::abort();
  }
  return FromXml(document.document_element());
}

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

std::string ToXml(const Element& root) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  Write(root, &out);
  return out;
}

// Every element, root first, with its parent (null for the root).
void Flatten(Element* element, Element* parent, std::vector<std::pair<Element*, Element*>>* out) {
  out->emplace_back(element, parent);
  for (Element& child : element->children) Flatten(&child, element, out);
}

size_t CountNodes(const Element& element) {
  size_t count = 1;
  for (const Element& child : element.children) count += CountNodes(child);
  return count;
}

bool Contains(const Element& ancestor, const Element* element) {
  if (&ancestor == element) return true;
  for (const Element& child : ancestor.children) {
    if (Contains(child, element)) return true;
  }
  return false;
}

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

  int Int() {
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

  int KnownId() {
    return m_knownIds[m_fdp.ConsumeIntegralInRange<size_t>(0, m_knownIds.size() - 1)];
  }

  // count numbers, each small (within 0..limit) or any; sometimes in hex.
  std::string List(size_t count, int limit) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
      if (i) out += ',';
      const int value = m_fdp.ConsumeBool() ? m_fdp.ConsumeIntegralInRange(0, limit) : Int();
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

  // Bytes from the input as a text the scripts can hold: ASCII stays (control bytes become
  // letters), other bytes become Chinese characters. Now and then the bytes as they are, which
  // are seldom UTF-8 (the file does not open then).
  std::string Bytes(size_t maxLength) {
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
        text += static_cast<char>(b < 0x20 || b == 0x7F ? 'a' + b % 26 : b);
      }
    }
    return text;
  }

  std::string Text() {
    switch (m_fdp.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return Bytes(64);
      case 1: {
        // A long text: a piece repeated, past the module's largest text buffer (2048) now and
        // then.
        std::string piece = Pick(kTexts);
        if (piece.empty()) piece = "W";
        const size_t most = m_fdp.ConsumeIntegralInRange(0, 7) ? 256 : 2048;
        const size_t times = m_fdp.ConsumeIntegralInRange<size_t>(1, most);
        std::string out;
        for (size_t i = 0; i < times && out.size() < 4096; ++i) out += piece;
        return out;
      }
      default:
        return Pick(kTexts);
    }
  }

  std::string Value(Form form) {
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
        return List(m_fdp.ConsumeIntegralInRange(0, 7) == 0
                        ? m_fdp.ConsumeIntegralInRange<size_t>(0, 5)
                        : 3,
                    255);
      case Form::kRect:
        return List(m_fdp.ConsumeIntegralInRange(0, 7) == 0
                        ? m_fdp.ConsumeIntegralInRange<size_t>(0, 6)
                        : 4,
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

  // An XML name: one the scripts use, or made of letters from the input.
  std::string Name(const char* const* names, size_t count) {
    if (m_fdp.ConsumeIntegralInRange(0, 9)) {
      return names[m_fdp.ConsumeIntegralInRange<size_t>(0, count - 1)];
    }
    std::string name = "n";
    for (char c : m_fdp.ConsumeRandomLengthString(12)) {
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
        name += c;
      }
    }
    return name;
  }

  std::string ElementName() {
    switch (m_fdp.ConsumeIntegralInRange(0, 3)) {
      case 0:
        return Name(kPageNames, sizeof kPageNames / sizeof *kPageNames);
      case 1:
        return Name(kOtherNames, sizeof kOtherNames / sizeof *kOtherNames);
      default:
        return Name(kTypeKeywords, sizeof kTypeKeywords / sizeof *kTypeKeywords);
    }
  }

  void SetProperty(Element* element) {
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

  // A new element with properties and, above the given depth, children of its own.
  Element NewElement(int depth) {
    Element element{ElementName(), {}, {}};
    const bool page = std::find(std::begin(kPageNames), std::end(kPageNames), element.name) !=
                      std::end(kPageNames);
    if (page || m_fdp.ConsumeIntegralInRange(0, 3) == 0) {
      element.Set("type",
                  page && m_fdp.ConsumeIntegralInRange(0, 7) ? "window" : Value(Form::kKeyword));
    }
    if (page) element.Set("relationbn", std::to_string(KnownId()));
    if (m_fdp.ConsumeIntegralInRange(0, 7)) element.Set("id", std::to_string(KnownId()));
    if (m_fdp.ConsumeBool()) element.Set("rect", Value(Form::kRect));
    const int properties = m_fdp.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < properties; ++i) SetProperty(&element);
    if (depth > 0) {
      const int children = m_fdp.ConsumeIntegralInRange(0, page ? 8 : 3);
      for (int i = 0; i < children; ++i) element.children.push_back(NewElement(depth - 1));
    }
    return element;
  }

  static Form FormOf(const std::string& name) {
    for (const PropertyName& property : kProperties) {
      if (name == property.name) return property.form;
    }
    return Form::kText;
  }

  FuzzedDataProvider& Data() { return m_fdp; }

 private:
  FuzzedDataProvider& m_fdp;
  const std::vector<int>& m_knownIds;
};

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

void EditTree(Element* root, Generator& gen, int edits) {
  FuzzedDataProvider& fdp = gen.Data();
  std::vector<std::pair<Element*, Element*>> nodes;
  for (int i = 0; i < edits && fdp.remaining_bytes(); ++i) {
    nodes.clear();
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
        if (nodes.size() < kMaxNodes) {
          const size_t at = fdp.ConsumeIntegralInRange<size_t>(0, element->children.size());
          element->children.insert(element->children.begin() + static_cast<ptrdiff_t>(at),
                                   gen.NewElement(fdp.ConsumeIntegralInRange(0, 2)));
        }
        break;
      case Edit::kRemove:
        if (parent) {
          parent->children.erase(parent->children.begin() + (element - parent->children.data()));
        }
        break;
      case Edit::kCopy: {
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
        const size_t moved = CountNodes(*element);
        Element taken = std::move(*element);
        parent->children.erase(parent->children.begin() + (element - parent->children.data()));
        // The subtree was contiguous in the list: a target after it moved up by its size.
        std::vector<std::pair<Element*, Element*>> after;
        Flatten(root, nullptr, &after);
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
        element->children.clear();
        break;
    }
  }
}

// The properties a cut-down element keeps: what makes it the window it is, not its looks.
bool Structural(const std::string& property) {
  return property == "id" || property == "type" || property == "rect" || property == "relationbn";
}

bool Reduce(Element* element, const std::set<int>& needed) {
  std::vector<Element> kept;
  for (Element& child : element->children) {
    if (Reduce(&child, needed)) kept.push_back(std::move(child));
  }
  element->children = std::move(kept);
  bool isNeeded = false;
  std::vector<std::pair<std::string, std::string>> properties;
  for (auto& attribute : element->attributes) {
    if (attribute.first == "id" && needed.count(std::atoi(attribute.second.c_str()))) {
      isNeeded = true;
    }
    if (Structural(attribute.first)) properties.push_back(std::move(attribute));
  }
  element->attributes = std::move(properties);
  return isNeeded || !element->children.empty();
}

// The script cut down: each top-level window keeps its structural properties and, below it, only
// the elements the code looks up by id (kCodeIds) and the elements on the way to them.
Element Reduced(const Element& script) {
  Element reduced = script;
  const std::set<int> needed(std::begin(kCodeIds), std::end(kCodeIds));
  for (Element& window : reduced.children) Reduce(&window, needed);
  return reduced;
}

// The fifteen top-level windows with a type and an id, and generated children.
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

// ---- the process-wide state
// ----------------------------------------------------------------------

struct Environment {
  Environment() {
    // The windows' images (Data\Ui\...) load from the project's data, as in the game.
    CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
    desktop = CTrellisHelper::GetGameDesktop();
    // The toolkit's scroll bar image is made at its first use and kept with the desktop.
    desktop->GetSysScrollBarBitmap();
    // The windows' images stay loaded here, so that the loader finds them in its cache instead
    // of decoding them for every input; each input must give back every use it takes.
    CImageLoader* loader = CImageLoader::GetInstance();
    std::error_code error;
    const std::filesystem::path ui = std::filesystem::path(KINHALL_TEST_DATA_DIR) / "Data" / "Ui";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ui, error)) {
      if (entry.path().extension() != ".png") continue;
      if (IBitmap* image = loader->LoadImageA(entry.path().string().c_str())) {
        keptImages.push_back(image);
      }
    }
    windowSeed = ParseProjectScript("Data/Scp/ClanWnd.res");
    iconSeed = ParseProjectScript("Data/Scp/ClanIcon.res");
    iconText = ReadProjectFile("Data/Scp/ClanIcon.res");
    for (size_t slot = 0; slot < ClanWndMgr::kWindowCount; ++slot) {
      const std::string id = std::to_string(kSlots[slot].resourceId);
      size_t& index = scriptIndexOfSlot[slot];
      for (index = 0; index < windowSeed.children.size(); ++index) {
        const auto& attributes = windowSeed.children[index].attributes;
        if (std::find(attributes.begin(), attributes.end(),
                      std::make_pair(std::string("id"), id)) != attributes.end()) {
          break;
        }
      }
      if (index == windowSeed.children.size()) {
        std::fprintf(stderr, "fuzz: the project's script has no window %s\n", id.c_str());
        std::abort();
      }
    }
    reducedSeed = CutDown(windowSeed);
    reducedText = ToXml(reducedSeed);
    // KINHALL_FUZZ_DUMP: the cut-down script, and what each window kept of the project's.
    if (const char* dump = std::getenv("KINHALL_FUZZ_DUMP")) {
      std::ofstream(std::string(dump) + "CutDown.res", std::ios::binary) << reducedText;
      for (size_t i = 0; i < reducedSeed.children.size(); ++i) {
        const Element& whole = windowSeed.children[i];
        std::string id;
        for (const auto& attribute : whole.attributes) {
          if (attribute.first == "id") id = attribute.second;
        }
        std::fprintf(stderr, "fuzz: cut-down window %s keeps %zu of %zu elements\n", id.c_str(),
                     CountNodes(reducedSeed.children[i]), CountNodes(whole));
      }
    }
    std::set<int> ids(std::begin(kCodeIds), std::end(kCodeIds));
    std::vector<std::pair<Element*, Element*>> nodes;
    Flatten(&windowSeed, nullptr, &nodes);
    for (const auto& node : nodes) {
      for (const auto& attribute : node.first->attributes) {
        if (attribute.first == "id" || attribute.first == "relationbn") {
          ids.insert(std::atoi(attribute.second.c_str()));
        }
      }
    }
    knownIds.assign(ids.begin(), ids.end());
  }

  // The window script cut down to what makes each window start: every window in turn is cut to
  // the elements the code looks up (Reduced), or, when it does not start so, loses its elements
  // one at a time, with their children, as long as the module still starts; the elements kept
  // keep their structural properties only.
  Element CutDown(const Element& whole) const {
    Element script = whole;
    const Element reduced = Reduced(whole);
    for (size_t i = 0; i < script.children.size(); ++i) {
      Element kept = script.children[i];
      script.children[i] = reduced.children[i];
      if (Starts(script)) continue;
      script.children[i] = std::move(kept);
      StripLooks(&script.children[i]);
      if (!Starts(script)) {
        script.children[i] = whole.children[i];
        continue;
      }
      Prune(&script, &script.children[i]);
    }
    return Starts(script) ? script : whole;
  }

  static void StripLooks(Element* element) {
    std::vector<std::pair<std::string, std::string>> properties;
    for (auto& attribute : element->attributes) {
      if (Structural(attribute.first)) properties.push_back(std::move(attribute));
    }
    element->attributes = std::move(properties);
    for (Element& child : element->children) StripLooks(&child);
  }

  // Takes the children of element out, last first, each as long as the script still starts;
  // within a child that must stay, its own children in turn.
  void Prune(Element* script, Element* element) const {
    for (size_t k = element->children.size(); k-- > 0;) {
      Element taken = std::move(element->children[k]);
      element->children.erase(element->children.begin() + static_cast<ptrdiff_t>(k));
      if (Starts(*script)) continue;
      element->children.insert(element->children.begin() + static_cast<ptrdiff_t>(k),
                               std::move(taken));
      Prune(script, &element->children[k]);
    }
  }

  // Whether the module starts from the window script and the project's icon script.
  bool Starts(const Element& window) const {
    sandbox::SandboxHost host;
    host.SetQuiet(true);
    icons.GiveTo(host);
    host.Scripts().SetScriptText(kWindowScriptPath, ToXml(window));
    host.Scripts().SetScriptText(kIconScriptPath, iconText);
    IKinhall* out = nullptr;
    const bool started = getKinhallInstance(1, &host, &out) == 1;
    if (Kinhall* module = Kinhall::Current()) module->Release();
    return started;
  }

  fuzzing::SharedClanIcons icons;  // every input's host gets these bitmaps
  // Copied for each input: the home clan's leader, vice leaders, spouse, hall heads and a few
  // more, enough for a list to scroll.
  const sandbox::ClanWorld world = fuzzing::SmallWorld(
      {10001, 10002, 10003, 10004, 10005, 10008, 10011, 10017, 10023, 10035, 10037}, 12);
  XDesktop* desktop = nullptr;
  std::vector<IBitmap*> keptImages;  // one use each
  Element windowSeed;
  Element reducedSeed;      // windowSeed cut down (CutDown)
  std::string reducedText;  // as the host reads it
  Element iconSeed;
  std::string iconText;
  size_t scriptIndexOfSlot[ClanWndMgr::kWindowCount] = {};  // the slot's window in windowSeed
  std::vector<int> knownIds;
};

Environment& Env() {
  static Environment* environment = new Environment();  // lives to the end of the process
  return *environment;
}

// ---- checks
// --------------------------------------------------------------------------------------

// The tree below window is consistent, and no deeper than the script could make it.
void CheckTree(XWindow* window, int depth) {
  Require(depth < 256);
  for (int i = 0; i < window->GetChildCount(); ++i) {
    XWindow* child = window->GetChild(i);
    Require(child && child->GetParent() == window);
    CheckTree(child, depth + 1);
  }
}

bool InTree(XDesktop* desktop, const XWindow* window) {
  return !window || window == desktop || window->IsChildOf(desktop);
}

// What the desktop holds on to lies in its tree.
void CheckHeldWindows(XDesktop* desktop) {
  Require(InTree(desktop, desktop->GetFocusWindow()));
  Require(InTree(desktop, desktop->GetCaptureWindow()));
  Require(InTree(desktop, desktop->GetHoverWindow()));
  Require(InTree(desktop, desktop->GetPressWindow()));
  Require(InTree(desktop, desktop->GetDragTarget()));
}

// ... and the tree itself is consistent.
void CheckDesktop(XDesktop* desktop) {
  CheckTree(desktop, 0);
  CheckHeldWindows(desktop);
}

int PropertyOf(IResObject* node, const char* name) {
  int value = 0;
  node->GetProperty(name, &value, 0);
  return value;
}

// The icon table is the one node 100 of the icon script names: large icons of the ids that
// exist (the host's icons are the shared ones, ascending by id), in id order, until the table
// holds 32768 or 8 x 32768 ids were walked (which the log says); small ones paired by position.
void CheckIcons(Kinhall& module, sandbox::SandboxHost& host, const fuzzing::SharedClanIcons& icons,
                IScript* iconScript) {
  constexpr size_t kMaxIcons = 32768;
  constexpr int64_t kMaxIdsWalked = 8 * static_cast<int64_t>(kMaxIcons);
  IResObject* node = iconScript ? iconScript->GetNode(kIconNode) : nullptr;
  Require(node != nullptr);
  const int start = PropertyOf(node, "IconStartId");
  const int end = PropertyOf(node, "IconEndId");
  Require(start != 0 && end != 0 && end > start);
  const int64_t last = std::min<int64_t>(end, static_cast<int64_t>(start) + kMaxIdsWalked - 1);
  std::vector<IBitmap*> large;
  for (const auto& [id, bitmap] : icons.List()) {
    const int64_t at = id;
    if (at >= start && at <= last && large.size() < kMaxIcons) large.push_back(bitmap);
  }
  Require(module.GetIconCount() == static_cast<int>(large.size()));
  Require(host.Log().Contains("LoadIcons:") == (last < end && large.size() < kMaxIcons));
  const int smallStart = PropertyOf(node, "SmallIconStartId");
  const int smallEnd = PropertyOf(node, "SmallIconEndId");
  const bool small = smallStart != 0 && smallEnd != 0 && smallEnd > smallStart;
  for (size_t i = 0; i < large.size(); ++i) {
    Require(module.GetIcon(static_cast<int16_t>(i)) == large[i]);
    const int64_t smallId = static_cast<int64_t>(smallStart) + static_cast<int64_t>(i);
    IBitmap* expected = small && smallId <= smallEnd ? icons.Find(smallId) : nullptr;
    Require(module.GetSmallIcon(static_cast<int16_t>(i)) == expected);
  }
  Require(module.GetIcon(static_cast<int16_t>(large.size())) == nullptr);
  Require(module.GetIcon(-1) == nullptr);
}

void CheckStarted(Kinhall& module, XDesktop* desktop, IScript* windowScript) {
  ClanWndMgr* windows = module.GetWindowManager();
  Require(windows != nullptr);
  for (size_t slot = 0; slot < ClanWndMgr::kWindowCount; ++slot) {
    Require(windowScript && windowScript->GetNode(kSlots[slot].resourceId) != nullptr);
    ClanMainWnd* window = windows->GetSlot(slot);
    Require(window && window->GetParent() == desktop);
    Require(window->GetID() == kSlots[slot].windowId);
    Require(!window->IsVisible());
  }
}

// The font uses of every font the scripts may make, so that the release can be checked against
// them: fontsize, textFontSize and titleFontSize (clamped as the toolkit clamps) and the default
// size, each regular and bold.
void CollectFontSizes(sandbox::ScriptNode* node, std::set<int>* sizes) {
  for (const char* name : kFontSizeProperties) {
    int size = 0;
    if (node->GetProperty(name, &size, 0)) sizes->insert(size < 1 ? 12 : std::min(size, 256));
  }
  for (size_t i = 0; sandbox::ScriptNode* child = node->Child(i); ++i) {
    CollectFontSizes(child, sizes);
  }
}

std::vector<std::pair<ITTFont*, int>> FontUses(IScript* windowScript) {
  std::set<int> sizes = {12};
  if (auto* file = dynamic_cast<sandbox::ScriptFile*>(windowScript)) {
    for (size_t i = 0; i < file->NodeCount(); ++i) CollectFontSizes(file->Node(i), &sizes);
  }
  std::vector<std::pair<ITTFont*, int>> uses;
  for (int size : sizes) {
    for (int bold = 0; bold <= 1; ++bold) {
      ITTFont* font = XFontCreate::CreateFontA(nullptr, size, bold);
      if (!font) continue;
      uses.emplace_back(font, XFontCreate::GetUseCount(font) - 1);
      XFontCreate::ReleaseFont(font);
    }
  }
  return uses;
}

// ---- the simulated server and the actions
// --------------------------------------------------------

constexpr uint16_t kPushes[] = {528,  1062, 2097, 2108, 1047, 2092,
                                2104, 1061, 1051, 514,  1031, 2096};

constexpr unsigned kKeys[] = {VK_RETURN, VK_ESCAPE, VK_SPACE, VK_TAB,  VK_BACK, VK_DELETE,
                              VK_LEFT,   VK_RIGHT,  VK_UP,    VK_DOWN, VK_HOME, VK_END,
                              VK_PRIOR,  VK_NEXT,   'A',      '1',     0,       0xFFFFFFFF};

struct Session {
  Session(sandbox::SandboxHost& h, const sandbox::ClanWorld& world)
      : host(h), server(sandbox::ClanWorld(world)) {
    host.Connection().SetRecording(false);
    host.Connection().SetFrameHandler([this](const sandbox::Frame& frame) {
      heard = true;
      server.OnFrame(frame.bytes.data(), frame.bytes.size());
    });
    host.AddTickHandler([this] { server.DeliverQueued(); });
    ConnectServer();
  }

  // The server as a fresh copy of the world makes it, acting in the role, with nothing queued.
  // Only requests and pushes change a server: one that heard none since it last acted in the same
  // role is that already, and is kept (copying the world costs more than most inputs' actions).
  void Restart(const sandbox::ClanWorld& world, sandbox::Role role) {
    if (heard || role != acting) {
      server = sandbox::ClanServer(sandbox::ClanWorld(world));
      ConnectServer();
    }
    server.ClearTranscript();
    heard = false;
    ActAs(role);
  }

  void Push(uint16_t messageId) {
    heard = true;
    server.Push(messageId);
  }

  void ConnectServer() {
    // Answers wait for a tick, as a network would make them.
    server.SetQueuedDelivery(true);
    server.SetBlockSink([this](sandbox::Block block) {
      host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
    });
    server.SetCharacterSink([this](sandbox::ActorKey key, sandbox::Block block) {
      if (IActor* actor = host.Actors().Find(key.a, key.b)) {
        host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                                kSourceTypeActor, actor);
      }
    });
    server.SetIdentitySink([this](const sandbox::Identity& identity) { Follow(identity); });
  }

  // The host's player becomes the one the server serves.
  void Follow(const sandbox::Identity& identity) {
    sandbox::Actor& player = host.Player();
    host.Actors().Unregister(&player);
    player.SetId(identity.playerId);
    player.SetName(identity.name);
    player.SetClanId(identity.clanId);
    host.Actors().Register(identity.playerId, sandbox::SandboxHost::kPlayerKeyB, &player);
  }

  void ActAs(sandbox::Role role) {
    server.ActAs(role);
    acting = role;
    Follow(server.Acting());
  }

  sandbox::SandboxHost& host;
  sandbox::ClanServer server;
  bool heard = true;  // a request or a push reached the server
  sandbox::Role acting = sandbox::Role::kLeader;
};

// A point on a shown window (or anywhere when none is shown).
POINT PointOnWindow(XDesktop* desktop, FuzzedDataProvider& fdp) {
  std::vector<XWindow*> shown;
  std::vector<XWindow*> pending = {desktop};
  while (!pending.empty()) {
    XWindow* window = pending.back();
    pending.pop_back();
    for (int i = 0; i < window->GetChildCount(); ++i) {
      XWindow* child = window->GetChild(i);
      if (!child->IsVisible()) continue;
      shown.push_back(child);
      pending.push_back(child);
    }
  }
  if (shown.empty() || fdp.ConsumeIntegralInRange(0, 15) == 0) {
    return POINT{fdp.ConsumeIntegralInRange(-8, 1032), fdp.ConsumeIntegralInRange(-8, 776)};
  }
  // Buttons (tabs among them) lead to most of what the windows do: half the points are on one.
  std::vector<XWindow*> buttons;
  for (XWindow* window : shown) {
    if (window->GetWindowType() == kWindowTypeButton) buttons.push_back(window);
  }
  const std::vector<XWindow*>& from = !buttons.empty() && fdp.ConsumeBool() ? buttons : shown;
  const RECT& rc = from[fdp.ConsumeIntegralInRange<size_t>(0, from.size() - 1)]->GetWindowRect();
  const int64_t width = std::max<int64_t>(1, static_cast<int64_t>(rc.right) - rc.left);
  const int64_t height = std::max<int64_t>(1, static_cast<int64_t>(rc.bottom) - rc.top);
  const int64_t x =
      rc.left + fdp.ConsumeIntegralInRange<int64_t>(0, std::min<int64_t>(width, 2048) - 1);
  const int64_t y =
      rc.top + fdp.ConsumeIntegralInRange<int64_t>(0, std::min<int64_t>(height, 2048) - 1);
  return POINT{static_cast<LONG>(std::clamp<int64_t>(x, INT_MIN, INT_MAX)),
               static_cast<LONG>(std::clamp<int64_t>(y, INT_MIN, INT_MAX))};
}

enum class Action {
  kClick,
  kRightClick,
  kPress,
  kRelease,
  kMove,
  kWheel,
  kKey,
  kChar,
  kToggleClanPanel,
  kToggleNonClanPanel,
  kOpenWindow,
  kAnswerBox,
  kPush,
  kTick,
  kRender,
  kLeaveWorld,
  kDestroyWindows,
  kLast = kDestroyWindows
};

const char* const kActionNames[] = {"click",
                                    "right click",
                                    "press",
                                    "release",
                                    "move",
                                    "wheel",
                                    "key",
                                    "characters",
                                    "toggle the clan panel",
                                    "toggle the panel without clan",
                                    "open a window",
                                    "answer the oldest message box",
                                    "server push",
                                    "tick",
                                    "render",
                                    "leave the world",
                                    "destroy the windows"};
static_assert(std::size(kActionNames) == static_cast<size_t>(Action::kLast) + 1);

// Answers how many actions ran; trace names them on standard error. With a window under test
// (built apart from the module's own), opening a window opens it now and then, and the module's
// windows are not destroyed: the window under test needs the running module's.
int RunActions(Kinhall& module, Session& session, XDesktop* desktop, FuzzedDataProvider& fdp,
               bool trace, ClanMainWnd* underTest = nullptr) {
  sandbox::SandboxHost& host = session.host;
  // The window a point falls on, for the trace.
  auto Traced = [&](POINT pt) {
    if (trace) {
      const XWindow* hit = desktop->GetWindowFromPoint(pt);
      std::fprintf(stderr, "fuzz:   at (%d, %d), window %d\n", static_cast<int>(pt.x),
                   static_cast<int>(pt.y), hit ? hit->GetID() : -1);
    }
    return pt;
  };
  const int actions = fdp.ConsumeIntegralInRange(0, underTest ? kMaxWindowActions : kMaxActions);
  int i = 0;
  for (; i < actions && fdp.remaining_bytes(); ++i) {
    const unsigned modifiers =
        fdp.ConsumeIntegralInRange(0, 7) == 0
            ? fdp.ConsumeIntegral<uint8_t>() & (kMouseFlagShift | kMouseFlagControl)
            : 0;
    const Action action =
        static_cast<Action>(fdp.ConsumeIntegralInRange(0, static_cast<int>(Action::kLast)));
    if (trace) std::fprintf(stderr, "fuzz: action %s\n", kActionNames[static_cast<int>(action)]);
    switch (action) {
      case Action::kClick:
        desktop->Click(Traced(PointOnWindow(desktop, fdp)));
        break;
      case Action::kRightClick:
        desktop->Click(Traced(PointOnWindow(desktop, fdp)), kMouseButtonRight);
        break;
      case Action::kPress: {
        const int button = fdp.ConsumeIntegralInRange(1, 3);
        desktop->FeedMouseDown(button, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kRelease: {
        const int button = fdp.ConsumeIntegralInRange(1, 3);
        desktop->FeedMouseUp(button, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kMove:
        desktop->FeedMouseMove(PointOnWindow(desktop, fdp), modifiers);
        break;
      case Action::kWheel: {
        const int notches = fdp.ConsumeIntegralInRange(-5, 5);
        desktop->FeedMouseWheel(notches, Traced(PointOnWindow(desktop, fdp)), modifiers);
        break;
      }
      case Action::kKey:
        desktop->FeedKeyDown(kKeys[fdp.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)],
                             modifiers);
        break;
      case Action::kChar: {
        // A few bytes of typed text: GBK lead and trail bytes as they come.
        const std::string typed = fdp.ConsumeRandomLengthString(8);
        for (char c : typed) desktop->FeedChar(static_cast<unsigned char>(c), modifiers);
        break;
      }
      case Action::kToggleClanPanel:
        module.ToggleClanWindow();
        break;
      case Action::kToggleNonClanPanel:
        if (ClanWndMgr* windows = module.GetWindowManager()) {
          windows->ToggleNonClanPanel(fdp.ConsumeIntegral<uint8_t>());
        }
        break;
      case Action::kOpenWindow:
        if (underTest && fdp.ConsumeBool()) {
          underTest->Open();
        } else if (ClanWndMgr* windows = module.GetWindowManager()) {
          if (ClanMainWnd* window = windows->GetSlot(
                  fdp.ConsumeIntegralInRange<size_t>(0, ClanWndMgr::kWindowCount - 1))) {
            window->Open();
          }
        }
        break;
      case Action::kAnswerBox:
        host.Ui().Answer(fdp.ConsumeIntegralInRange(0, 2));
        break;
      case Action::kPush:
        session.Push(kPushes[fdp.ConsumeIntegralInRange<size_t>(0, std::size(kPushes) - 1)]);
        break;
      case Action::kTick:
        host.Tick();
        break;
      case Action::kRender:
        desktop->Render();
        break;
      case Action::kLeaveWorld:
        host.Events().FireEvent(nullptr, 0, kEventLeaveWorld, kSourceTypeGame, nullptr);
        break;
      case Action::kDestroyWindows:
        if (!underTest && fdp.ConsumeIntegralInRange(0, 3) == 0) module.DestroyWindows();
        break;
    }
    // Answers of the server arrive between two actions as often as not.
    if (fdp.ConsumeBool()) {
      if (trace) std::fprintf(stderr, "fuzz: action tick\n");
      host.Tick();
    }
    CheckHeldWindows(desktop);
  }
  return i;
}

// ---- the scripts of one input
// --------------------------------------------------------------------

struct Scripts {
  std::string window;
  std::string icon;
};

Scripts RawScripts(const uint8_t* data, size_t size, std::string* actions) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Scripts scripts;
  const size_t first = input.find('\0');
  scripts.window = input.substr(0, first);
  if (first != std::string::npos) {
    const size_t second = input.find('\0', first + 1);
    scripts.icon =
        input.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (second != std::string::npos) *actions = input.substr(second + 1);
  }
  if (scripts.icon.empty()) scripts.icon = Env().iconText;
  return scripts;
}

Scripts StructuredScripts(FuzzedDataProvider& fdp) {
  Environment& env = Env();
  Generator gen(fdp, env.knownIds);
  Scripts scripts;
  // Most scripts are the cut-down one with now and then a window of the project's script whole,
  // so that an input starts fast; the whole script and generated windows come now and then.
  Element window;
  switch (fdp.ConsumeIntegralInRange(0, 15)) {
    case 0:
      window = Skeleton(gen);
      break;
    case 1:
      window = env.windowSeed;
      break;
    default:
      window = env.reducedSeed;
      for (size_t i = 0; i < window.children.size(); ++i) {
        if (fdp.ConsumeIntegralInRange(0, 31) == 0) window.children[i] = env.windowSeed.children[i];
      }
      break;
  }
  EditTree(&window, gen, fdp.ConsumeIntegralInRange(0, 24));
  scripts.window = ToXml(window);

  Element icon = env.iconSeed;
  const int iconEdits = fdp.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < iconEdits; ++i) {
    std::vector<std::pair<Element*, Element*>> nodes;
    Flatten(&icon, nullptr, &nodes);
    Element* element = nodes[fdp.ConsumeIntegralInRange<size_t>(0, nodes.size() - 1)].first;
    switch (fdp.ConsumeIntegralInRange(0, 4)) {
      case 0:  // a second node (the first of an id counts)
        if (nodes.size() < 8)
          icon.children.push_back(icon.children.empty() ? Element{"IconRange", {}, {}}
                                                        : icon.children.back());
        break;
      case 1:
        if (!element->attributes.empty()) element->attributes.pop_back();
        break;
      default: {
        const char* name = gen.Pick(kIconProperties);
        // Mostly near the project's icons; a range past every icon (each id of it is looked up,
        // up to the bound) now and then.
        const int kind = fdp.ConsumeIntegralInRange(0, 15);
        const int value = kind == 0   ? gen.Int()
                          : kind == 1 ? fdp.ConsumeIntegralInRange(0, 70000)
                                      : fdp.ConsumeIntegralInRange(990, 2030);
        element->Set(name, fdp.ConsumeIntegralInRange(0, 15) ? std::to_string(value)
                                                             : gen.Pick(kMalformedNumbers));
        break;
      }
    }
  }
  scripts.icon = ToXml(icon);
  return scripts;
}

// The player lets go of every mouse button where the cursor is.
void ReleaseButtons(XDesktop* desktop) {
  const POINT at = desktop->GetCursorPos();
  for (int button = kMouseButtonLeft; button <= kMouseButtonMiddle; ++button) {
    desktop->FeedMouseUp(button, at);
  }
}

sandbox::Role RoleOf(FuzzedDataProvider& fdp) {
  return fdp.ConsumeIntegralInRange(0, 3)
             ? sandbox::Role::kLeader
             : static_cast<sandbox::Role>(fdp.ConsumeIntegralInRange(0, 5));
}

// The module started from the input's scripts, acted on, and released.
int RunWholeStart(const uint8_t* data, size_t size) {
  Environment& env = Env();
  XDesktop* desktop = env.desktop;

  Scripts scripts;
  std::string rawActions;
  FuzzedDataProvider structured(data + 1, size - 1);
  const bool raw = data[0] == '<';
  if (raw) {
    scripts = RawScripts(data, size, &rawActions);
  } else {
    scripts = StructuredScripts(structured);
  }
  if (scripts.window.size() > kMaxScriptBytes || scripts.icon.size() > kMaxScriptBytes) return 0;
  FuzzedDataProvider rawProvider(reinterpret_cast<const uint8_t*>(rawActions.data()),
                                 rawActions.size());
  FuzzedDataProvider& fdp = raw ? rawProvider : structured;

  // KINHALL_FUZZ_DUMP: see the top of the file.
  const char* dump = std::getenv("KINHALL_FUZZ_DUMP");
  if (dump) {
    std::ofstream(std::string(dump) + "ClanWnd.res", std::ios::binary) << scripts.window;
    std::ofstream(std::string(dump) + "ClanIcon.res", std::ios::binary) << scripts.icon;
  }

  sandbox::SandboxHost host;
  host.SetQuiet(true);
  env.icons.GiveTo(host);
  host.Scripts().SetScriptText(kWindowScriptPath, scripts.window);
  host.Scripts().SetScriptText(kIconScriptPath, scripts.icon);

  // The same files the module opens (the loader answers the file it opened before).
  const std::string passKey = host.Scripts().PassKey();
  IScript* windowScript = host.Scripts().Open(kWindowScriptPath, 0, passKey.c_str());
  IScript* iconScript = host.Scripts().Open(kIconScriptPath, 0, passKey.c_str());

  Require(desktop->GetChildCount() == 0);
  const int imagesBefore = CImageLoader::GetInstance()->GetImageCount();
  const size_t subscriptionsBefore = host.Events().SubscriptionCount();
  const std::vector<std::pair<ITTFont*, int>> fonts = FontUses(windowScript);

  // Now and then the first start meets a host without its message service (it fails after the
  // windows are built) and the host calls the export again with the service back; a start that
  // failed over a script may be tried again too. A failure caused by a script says why.
  const bool withoutMessages = fdp.ConsumeIntegralInRange(0, 7) == 0;
  if (withoutMessages) host.TakeAway(sandbox::HostService::kMessages);
  IKinhall* out = nullptr;
  size_t logLines = host.Log().Count();
  int started = getKinhallInstance(1, &host, &out);
  Kinhall* module = Kinhall::Current();
  Require(module != nullptr);  // a module that failed to start stays allocated
  Require((started == 1) == module->IsStarted());
  if (!started && !withoutMessages) Require(host.Log().Count() > logLines);
  if (dump)
    std::fprintf(stderr, "fuzz: %s input, start answered %d\n", raw ? "raw" : "structured",
                 started);
  CheckDesktop(desktop);
  if (!started && (withoutMessages || fdp.ConsumeBool())) {
    host.GiveBack(sandbox::HostService::kMessages);
    logLines = host.Log().Count();
    started = getKinhallInstance(1, &host, &out);
    Require(Kinhall::Current() == module);
    Require((started == 1) == module->IsStarted());
    if (!started) Require(host.Log().Count() > logLines);
    if (dump) std::fprintf(stderr, "fuzz: tried again, start answered %d\n", started);
    CheckDesktop(desktop);
  }
  if (dump) {
    for (const sandbox::LogLine& line : host.Log().Lines()) {
      std::fprintf(stderr, "fuzz: log: %s\n", sandbox::GbkToUtf8ForDisplay(line.text).c_str());
    }
  }
  // The simulated server (a copy of its world) only for a module that started.
  std::optional<Session> session;
  if (started) {
    Require(out == module);
    CheckStarted(*module, desktop, windowScript);
    CheckIcons(*module, host, env.icons, iconScript);
    session.emplace(host, env.world);
    session->ActAs(RoleOf(fdp));
    const int actions = RunActions(*module, *session, desktop, fdp, dump != nullptr);
    if (fdp.ConsumeIntegralInRange(0, 7) == 0) desktop->RenderAll();
    if (dump) {
      std::fprintf(stderr, "fuzz: %d actions ran, then the desktop held:\n%s", actions,
                   sandbox::GbkToUtf8ForDisplay(desktop->DumpTree()).c_str());
    }
  }

  // The player lets go of the mouse before or after the module goes.
  const bool releaseButtonsFirst = fdp.ConsumeBool();
  if (releaseButtonsFirst) ReleaseButtons(desktop);
  host.Ui().CloseAllBoxes();
  module->Release();
  Require(Kinhall::Current() == nullptr);
  if (!releaseButtonsFirst) ReleaseButtons(desktop);
  Require(desktop->GetHeldButtons() == 0);

  CheckDesktop(desktop);
  Require(desktop->GetChildCount() == 0);
  Require(desktop->GetFocusWindow() == nullptr && desktop->GetCaptureWindow() == nullptr);
  Require(desktop->GetPressWindow() == nullptr && desktop->GetDragTarget() == nullptr);
  Require(InTree(desktop, desktop->GetHoverWindow()));
  Require(CImageLoader::GetInstance()->GetImageCount() == imagesBefore);
  for (IBitmap* image : env.keptImages)
    Require(CImageLoader::GetInstance()->GetUseCount(image) == 1);
  for (const auto& [font, uses] : fonts) Require(XFontCreate::GetUseCount(font) == uses);
  Require(host.Messages().SinkCount(kMessageClassClan) == 0);
  Require(host.Events().SubscriptionCount() == subscriptionsBefore);
  desktop->FeedMouseMove(POINT{0, 0});
  return 0;
}

// ---- one window beside a running module ---------------------------------------------------------

// The module started from the project's scripts, kept from one input to the next while they build
// single windows; a whole start releases it first (there is one module at a time). Its window
// script is cut down: it starts three times as fast as the whole one, which reached about 2% more
// edges in ten minutes at three quarters of the rate.
struct Standing {
  Standing() : session(host, Env().world) {
    Environment& env = Env();
    host.SetQuiet(true);
    env.icons.GiveTo(host);
    host.Scripts().SetScriptText(kWindowScriptPath, env.reducedText);
    host.Scripts().SetScriptText(kIconScriptPath, env.iconText);
    IKinhall* out = nullptr;
    Require(getKinhallInstance(1, &host, &out) == 1);
    module = Kinhall::Current();
  }
  ~Standing() {
    host.Ui().CloseAllBoxes();
    if (module) module->Release();
  }

  sandbox::SandboxHost host;
  Session session;
  Kinhall* module = nullptr;
};

// The standing host's log and its record of fired events would grow with every input; an input
// that allocates more than it frees costs libFuzzer a leak check.
void ForgetHistory(sandbox::SandboxHost& host) {
  host.Log().Clear();
  host.Events().ClearFired();
}

std::unique_ptr<Standing>& StandingModule() {
  static auto* standing = new std::unique_ptr<Standing>();  // lives to the end of the process
  return *standing;
}

// One window of the module's kind (the slot's class, built by a window manager of its own) from
// the input's edited script: created beside the module's windows, acted on, and destroyed; what
// it took from the desktop and the host goes back with it. (Images and fonts are the whole
// starts' to account for: here the module's own windows load and let go of theirs as the actions
// show and hide them.)
int RunOneWindow(FuzzedDataProvider& fdp) {
  Environment& env = Env();
  XDesktop* desktop = env.desktop;
  std::unique_ptr<Standing>& standing = StandingModule();
  if (!standing) standing = std::make_unique<Standing>();
  sandbox::SandboxHost& host = standing->host;
  Kinhall& module = *standing->module;
  ForgetHistory(host);

  const size_t slot = fdp.ConsumeIntegralInRange<size_t>(0, ClanWndMgr::kWindowCount - 1);
  Generator gen(fdp, env.knownIds);
  Element root{"ClanWnd", {}, {}};
  const size_t index = env.scriptIndexOfSlot[slot];
  root.children.push_back(fdp.ConsumeIntegralInRange(0, 7) ? env.reducedSeed.children[index]
                                                           : env.windowSeed.children[index]);
  EditTree(&root.children.front(), gen, fdp.ConsumeIntegralInRange(0, 24));
  const std::string xml = ToXml(root);
  // A text without a GBK form fails the whole file, before the module sees it: the whole starts
  // try those.
  std::unique_ptr<sandbox::ScriptFile> script = sandbox::ScriptFile::Parse(xml, nullptr);
  if (!script) return 0;
  const char* dump = std::getenv("KINHALL_FUZZ_DUMP");
  if (dump) std::ofstream(std::string(dump) + "ClanWnd.res", std::ios::binary) << xml;

  standing->session.Restart(env.world, RoleOf(fdp));

  const int windowsBefore = desktop->GetChildCount();
  const size_t subscriptionsBefore = host.Events().SubscriptionCount();
  const size_t sinksBefore = host.Messages().SinkCount(kMessageClassClan);

  auto windows = std::make_unique<ClanWndMgr>();
  ClanMainWnd* window = windows->GetSlot(slot);
  Require(window != nullptr);
  const int windowId = kSlots[slot].windowId;
  const int created = window->Create(nullptr, script->GetNode(kSlots[slot].resourceId), windowId);
  if (dump) std::fprintf(stderr, "fuzz: window of slot %zu, created %d\n", slot, created);
  // (Why a window failed is the start's to say: the whole starts check that.)
  if (created) {
    Require(window->GetParent() == desktop && window->GetID() == windowId);
    Require(!window->IsVisible());
    CheckTree(window, 1);
  }
  CheckHeldWindows(desktop);
  if (created) {
    if (fdp.ConsumeIntegralInRange(0, 7)) window->Open();
    RunActions(module, standing->session, desktop, fdp, dump != nullptr, window);
    if (fdp.ConsumeIntegralInRange(0, 7) == 0) desktop->RenderAll();
  }

  const bool releaseButtonsFirst = fdp.ConsumeBool();
  if (releaseButtonsFirst) ReleaseButtons(desktop);
  host.Ui().CloseAllBoxes();
  // Leaving the world drops every listener of the module (the window's among them) and closes
  // the module's windows, so that the next input meets the module as this one did.
  host.Events().FireEvent(nullptr, 0, kEventLeaveWorld, kSourceTypeGame, nullptr);
  windows.reset();
  if (!releaseButtonsFirst) ReleaseButtons(desktop);
  Require(desktop->GetHeldButtons() == 0);

  CheckDesktop(desktop);
  Require(desktop->GetChildCount() == windowsBefore);
  Require(host.Messages().SinkCount(kMessageClassClan) == sinksBefore);
  Require(host.Events().SubscriptionCount() == subscriptionsBefore);
  desktop->FeedMouseMove(POINT{0, 0});
  ForgetHistory(host);
  return 0;
}

// ---- leaks -------------------------------------------------------------------------------------

// libFuzzer's own leak detection (off in this target's options) runs an input again whenever it
// allocated more than it freed, and then scans the heap: beside a running module most inputs
// leave some of its state grown (a list filled, a box asked), and the scans took a third of the
// time. A whole start ends with nothing of the module left, so it is checked here the same way:
// counted, run again when it allocated more than it freed (the first use of a cache does), and the
// heap scanned when the second run did too.
struct AllocationCount {
  bool counting = false;
  long mallocs = 0;
  long frees = 0;
};
AllocationCount g_allocations;

void CountMalloc(const volatile void*, size_t) {
  if (g_allocations.counting) ++g_allocations.mallocs;
}
void CountFree(const volatile void*) {
  if (g_allocations.counting) ++g_allocations.frees;
}

// Whether the whole start allocated no more than it freed.
bool BalancedWholeStart(const uint8_t* data, size_t size) {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
  if (!hooked) return true;
  g_allocations = AllocationCount{true, 0, 0};
  RunWholeStart(data, size);
  g_allocations.counting = false;
  return g_allocations.mallocs <= g_allocations.frees;
}

void CheckedWholeStart(const uint8_t* data, size_t size) {
  if (BalancedWholeStart(data, size) || BalancedWholeStart(data, size)) return;
  if (__lsan_do_recoverable_leak_check()) Fail(__LINE__, "a whole start that leaks nothing");
}

}  // namespace

// Raw inputs and one structured input in 64 start the whole module from their scripts; the others
// build one window beside a module that keeps running, which is many times faster.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Env();
  if (data[0] == '<' || data[0] < kWholeStartMark) {
    StandingModule().reset();
    CheckedWholeStart(data, size);
    return 0;
  }
  FuzzedDataProvider fdp(data + 1, size - 1);
  return RunOneWindow(fdp);
}
