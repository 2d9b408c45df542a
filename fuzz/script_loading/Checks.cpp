// The script target's checks.
#include "fuzz/script_loading/Checks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "fuzz/script_loading/ScriptVocabulary.h"
#include "sandbox/host/ScriptFile.h"

namespace script_fuzz {
namespace {

// A property that is not there reads as 0, which CheckIcons treats the same as an id of 0.
int PropertyOf(IResObject* node, const char* name) {
  int value = 0;
  node->GetProperty(name, &value, 0);
  return value;
}

void CollectFontSizes(sandbox::ScriptNode* node, std::set<int>* sizes) {
  for (const char* name : kFontSizeProperties) {
    int size = 0;
    // The clamp must agree with the toolkit's, or FontUses would watch the wrong fonts: 0 and -5
    // count as 12, 300 as 256. The set merges sizes that become equal.
    if (node->GetProperty(name, &size, 0)) sizes->insert(size < 1 ? 12 : std::min(size, 256));
  }
  for (size_t i = 0; sandbox::ScriptNode* child = node->Child(i); ++i) {
    CollectFontSizes(child, sizes);
  }
}

}  // namespace

// The trap ends the process with a signal, which the fuzzer records as a crash together with its
// input.
void Fail(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: expected %s\n", file, line, condition);
  __builtin_trap();
}

// The caller starts at depth 0, so levels up to 255 pass. The limit also ends the recursion should
// the links ever form a cycle.
void CheckTree(XWindow* window, int depth) {
  Require(depth < 256);
  for (int i = 0; i < window->GetChildCount(); ++i) {
    XWindow* child = window->GetChild(i);
    Require(child && child->GetParent() == window);
    CheckTree(child, depth + 1);
  }
}

// Null passes, because the desktop may well have no focus, capture or drag target.
bool InTree(XDesktop* desktop, const XWindow* window) {
  return !window || window == desktop || window->IsChildOf(desktop);
}

void CheckHeldWindows(XDesktop* desktop) {
  Require(InTree(desktop, desktop->GetFocusWindow()));
  Require(InTree(desktop, desktop->GetCaptureWindow()));
  Require(InTree(desktop, desktop->GetHoverWindow()));
  Require(InTree(desktop, desktop->GetPressWindow()));
  Require(InTree(desktop, desktop->GetDragTarget()));
}

// The tree goes first, so a broken parent link is reported as such before the held windows are
// looked up in it.
void CheckDesktop(XDesktop* desktop) {
  CheckTree(desktop, 0);
  CheckHeldWindows(desktop);
}

// Works out the expected table from the script and the shared icons on its own, then compares it
// with the module's entry by entry.
void CheckIcons(Kinhall& module, sandbox::SandboxHost& host, const fuzzing::SharedClanIcons& icons,
                IScript* iconScript) {
  constexpr size_t kMaxIcons = 32768;
  constexpr int64_t kMaxIdsWalked = 8 * static_cast<int64_t>(kMaxIcons);
  IResObject* node = iconScript ? iconScript->GetNode(kIconNode) : nullptr;
  Require(node != nullptr);
  const int start = PropertyOf(node, "IconStartId");
  const int end = PropertyOf(node, "IconEndId");
  Require(start != 0 && end != 0 && end > start);
  // The last id walked, computed in 64 bits as start may lie near INT_MAX. With start 1000 and end
  // 1000000 the walk stops at 1000 + 262144 - 1 = 263143.
  const int64_t last = std::min<int64_t>(end, static_cast<int64_t>(start) + kMaxIdsWalked - 1);
  std::vector<IBitmap*> large;
  for (const auto& [id, bitmap] : icons.List()) {
    const int64_t at = id;
    if (at >= start && at <= last && large.size() < kMaxIcons) large.push_back(bitmap);
  }
  Require(module.GetIconCount() == static_cast<int>(large.size()));
  // Compared as two bools, so a missing log line and a needless one both fail. The line is due
  // only when the walk stopped short of end with room left in the table.
  Require(host.Log().Contains("LoadIcons:") == (last < end && large.size() < kMaxIcons));
  const int smallStart = PropertyOf(node, "SmallIconStartId");
  const int smallEnd = PropertyOf(node, "SmallIconEndId");
  const bool small = smallStart != 0 && smallEnd != 0 && smallEnd > smallStart;
  for (size_t i = 0; i < large.size(); ++i) {
    Require(module.GetIcon(static_cast<int16_t>(i)) == large[i]);
    // Small icons pair by position and not by the large icon's id: large ids 1000 and 1004 with
    // smallStart 5000 take 5000 and 5001. smallEnd is inclusive.
    const int64_t smallId = static_cast<int64_t>(smallStart) + static_cast<int64_t>(i);
    IBitmap* expected = small && smallId <= smallEnd ? icons.Find(smallId) : nullptr;
    Require(module.GetSmallIcon(static_cast<int16_t>(i)) == expected);
  }
  // One past the end must give nothing. For a full table of 32768 the cast wraps to -32768, so the
  // call then tests a negative index.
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

std::vector<std::pair<ITTFont*, int>> FontUses(IScript* windowScript) {
  std::set<int> sizes = {12};
  // A script of another type, or none, adds no sizes and leaves just the default 12.
  if (auto* file = dynamic_cast<sandbox::ScriptFile*>(windowScript)) {
    for (size_t i = 0; i < file->NodeCount(); ++i) CollectFontSizes(file->Node(i), &sizes);
  }
  std::vector<std::pair<ITTFont*, int>> uses;
  for (int size : sizes) {
    for (int bold = 0; bold <= 1; ++bold) {
      ITTFont* font = XFontCreate::CreateFontA(nullptr, size, bold);
      if (!font) continue;
      // CreateFontA takes a use itself, so one is subtracted: a font used three times elsewhere
      // reads 4 and is recorded as 3. The use is given back at once, so the returned pointers hold
      // none.
      uses.emplace_back(font, XFontCreate::GetUseCount(font) - 1);
      XFontCreate::ReleaseFont(font);
    }
  }
  return uses;
}

}  // namespace script_fuzz
