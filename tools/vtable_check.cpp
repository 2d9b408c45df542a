// Compares the tables of virtual operations clang lays out for Microsoft's C++ ABI with the slots
// of tests/abi/Slots.inc.
//
//   vtable-check <Slots.inc> <layout dump>
//
// The dump is what clang prints with -Xclang -fdump-vtable-layouts while compiling
// tests/abi/VtableProbe.cpp for i686-pc-windows-msvc: for every class whose tables it lays out, a
// section "VFTable for 'A' in 'B' (N entries)." whose lines are "<index> | <entry>", entry 0
// being the RTTI locator. The probe lays out KhProbe<C> for every class C of the table (C with one
// operation added at its end, tests/abi/SlotProbe.h), so each lookup reads the tables of
// KhProbe<C>: every entry of C, and past them the probe's own operation. Prints one line per
// mismatch and a summary; exits 1 on any mismatch.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Expectation {
  std::string kind;  // KH_SLOT, KH_SLOT_PAST_DESTRUCTOR, KH_SLOT_AFTER, KH_DESTRUCTOR_SLOT
  std::vector<std::string> args;
  int line = 0;
};

struct Entry {
  int slot;
  std::string text;  // "int IClanWnd::Create(XWindow *, IResObject *, int) [pure]"
};

// The tables of one class (its primary table first), by the class's name.
using Layouts = std::map<std::string, std::vector<std::vector<Entry>>>;

std::string Trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t");
  const size_t end = s.find_last_not_of(" \t\r");
  return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

bool ReadExpectations(const char* path, std::vector<Expectation>* out) {
  std::ifstream in(path);
  if (!in) return false;
  const std::regex line(R"(^\s*(KH_[A-Z_]+)\((.*)\)\s*$)");
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::smatch m;
    if (!std::regex_match(text, m, line)) continue;
    Expectation e;
    e.kind = m[1];
    e.line = number;
    std::stringstream args(m[2].str());
    for (std::string arg; std::getline(args, arg, ',');) e.args.push_back(Trim(arg));
    out->push_back(e);
  }
  return true;
}

bool ReadLayouts(const char* path, Layouts* out) {
  std::ifstream in(path);
  if (!in) return false;
  const std::regex header(R"(^VFTable for '(.*)' \(\d+ entr(y|ies)\)\.$)");
  const std::regex entry(R"(^\s*(\d+) \| (.*)$)");
  std::vector<Entry>* table = nullptr;
  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::smatch m;
    if (std::regex_match(text, m, header)) {
      // "A' in 'B' in 'C": the table of A's part in C, reached through C's base B; it belongs to
      // C. The probe template is printed without its argument, which is its base: the name
      // before it.
      std::vector<std::string> path;
      std::stringstream chain(m[1].str());
      for (std::string name; std::getline(chain, name, '\'');) {
        if (name != " in ") path.push_back(name);
      }
      std::string owner = path.back();
      if (owner == "KhProbe" && path.size() >= 2) owner = "KhProbe<" + path[path.size() - 2] + ">";
      (*out)[owner].emplace_back();
      table = &(*out)[owner].back();
      continue;
    }
    if (text.rfind("VFTable", 0) == 0 || text.rfind("Thunks", 0) == 0 || text.empty()) {
      if (text.rfind("VFTable for", 0) != 0) table = nullptr;
      continue;
    }
    if (table && std::regex_match(text, m, entry)) {
      table->push_back(Entry{std::stoi(m[1]), m[2]});
    }
  }
  // Entry 0 is the RTTI locator; the table the object points to starts after it.
  for (auto& owner : *out) {
    for (auto& t : owner.second) {
      if (t.empty() || t.front().text.find(" RTTI") == std::string::npos) continue;
      t.erase(t.begin());
      for (Entry& e : t) --e.slot;
    }
  }
  return true;
}

// The operation's name in an entry: "int IClanWnd::Create(XWindow *, ...)" -> "Create".
std::string NameOf(const std::string& text) {
  const std::string head = text.substr(0, text.find('('));
  const size_t colons = head.rfind("::");
  return colons == std::string::npos ? head : head.substr(colons + 2);
}

// The slot of an operation ("~" for the destructor) in the tables of KhProbe<cls>; -1 with a
// reason when it is missing or found twice.
int FindSlot(const Layouts& layouts, const std::string& cls, const std::string& operation,
             std::string* why) {
  const std::string probe = "KhProbe<" + cls + ">";
  auto it = layouts.find(probe);
  if (it == layouts.end()) {
    *why = "no table layout for " + probe + " in the dump";
    return -1;
  }
  int found = -1;
  int matches = 0;
  for (const auto& table : it->second) {
    for (const Entry& e : table) {
      const std::string name = NameOf(e.text);
      const bool match = operation == "~" ? name.rfind('~', 0) == 0 : name == operation;
      if (!match) continue;
      found = e.slot;
      ++matches;
    }
  }
  if (matches == 0) *why = cls + " has no virtual " + operation;
  if (matches > 1)
    *why = cls + "::" + operation + " is found in " + std::to_string(matches) +
           " entries (overloaded or in several tables)";
  return matches == 1 ? found : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vtable-check <Slots.inc> <layout dump>\n";
    return 2;
  }
  std::vector<Expectation> expectations;
  Layouts layouts;
  if (!ReadExpectations(argv[1], &expectations) || expectations.empty()) {
    std::cerr << "vtable-check: cannot read the slots from " << argv[1] << "\n";
    return 2;
  }
  if (!ReadLayouts(argv[2], &layouts) || layouts.empty()) {
    std::cerr << "vtable-check: no table layouts in " << argv[2] << "\n";
    return 2;
  }

  int failures = 0;
  std::map<std::string, int> classes;
  for (const Expectation& e : expectations) {
    const size_t wanted = e.kind == "KH_SLOT_AFTER" ? 4 : e.kind == "KH_DESTRUCTOR_SLOT" ? 2 : 3;
    std::string why;
    int actual = -1;
    int expected = -1;
    std::string what;
    if (e.args.size() != wanted) {
      what = e.kind + "(";
      for (size_t i = 0; i < e.args.size(); ++i) what += (i ? ", " : "") + e.args[i];
      what += ")";
      why = "malformed entry";
    } else if (e.kind == "KH_DESTRUCTOR_SLOT") {
      what = e.args[0] + "::~" + e.args[0];
      actual = FindSlot(layouts, e.args[0], "~", &why);
      expected = std::stoi(e.args[1]);
    } else if (e.kind == "KH_SLOT_AFTER") {
      what = e.args[0] + "::" + e.args[1];
      actual = FindSlot(layouts, e.args[0], e.args[1], &why);
      const int end = FindSlot(layouts, e.args[2], "KhProbeEnd", &why);
      expected = end < 0 ? -1 : end + std::stoi(e.args[3]);
      if (end < 0) actual = -1;
    } else if (e.kind == "KH_SLOT" || e.kind == "KH_SLOT_PAST_DESTRUCTOR") {
      what = e.args[0] + "::" + e.args[1];
      actual = FindSlot(layouts, e.args[0], e.args[1], &why);
      expected = std::stoi(e.args[2]);
    } else {
      why = "unknown kind " + e.kind;
    }
    if (!e.args.empty()) ++classes[e.args[0]];
    if (actual < 0 || actual != expected) {
      ++failures;
      std::cout << argv[1] << ":" << e.line << ": " << what << ": ";
      if (actual < 0) {
        std::cout << why << "\n";
      } else {
        std::cout << "slot " << actual << ", expected " << expected << "\n";
      }
    }
  }
  std::cout << "vtable-check: " << expectations.size() - failures << " of " << expectations.size()
            << " slots of " << classes.size()
            << " classes match the Microsoft ABI layout clang made\n";
  return failures == 0 ? 0 : 1;
}
