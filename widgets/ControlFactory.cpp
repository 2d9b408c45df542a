/*
 * Builds the windows described by a tree of script nodes. CreateWindowTree makes one window
 * through CreateToolkitWindow and then hands it to CreateChildren, which offers each child node to
 * the hook, then to the toolkit, then to the module's own controls, and stops at the first child
 * that none of them can build. A child's own children are not visited here. Controls built here
 * are attached to their parent window before their properties load, so a failed load leaves them
 * in the window.
 */
#include "widgets/ControlFactory.h"

#include <cstring>

#include "host/trellis/CTrellisHelper.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"
#include "widgets/RadioIconBox.h"
#include "widgets/StaticBox.h"
#include "widgets/TabButton.h"

namespace {

// Holds no data, so one instance can serve all callers.
class DecliningControlHook final : public IControlHook {
 public:
  bool CreateCustom(XWindow*, IResObject*, const char*, int) override { return false; }
};

// Constructs the control, gives it the child's stock properties and adds it to wnd, which owns it
// from then on.
template <class Control>
Control* AttachControl(XWindow* wnd, IResObject* child, int id) {
  Control* control = new Control(wnd);
  control->SetParent(wnd);
  // The stock properties go in before the window gets the control, and before ApplyParamList and
  // LoadProperty run on it.
  CTrellisHelper::CreateStockProperty(control, child, id);
  wnd->AddWindow(control);
  return control;
}

// "paramlist": exactly 40 values make the skin, fewer are ignored, more fail the control. At
// most 40 values are ever read.
template <class Control>
bool ApplyParamList(Control* control, IResObject* child) {
  // The first call passes no buffer and asks just for the count.
  const int count = child->GetArrayLong("paramlist", nullptr, 0);
  if (count < kSkinValueCount) return true;
  long values[kSkinValueCount] = {};
  child->GetArrayLong("paramlist", values, kSkinValueCount);
  // The true count is passed on, not the number read: with 41 values in the script, 40 are read
  // and InitParamList receives 41, by which it can refuse them.
  return control->InitParamList(values, count);
}

template <class Control>
bool CreateSkinnedControl(XWindow* wnd, IResObject* child, int id) {
  Control* control = AttachControl<Control>(wnd, child, id);
  if (!ApplyParamList(control, child)) return false;
  return control->LoadProperty(child);
}

// The module's own control for keyword; false when none matches or the control fails.
bool CreateModuleControl(XWindow* wnd, IResObject* child, const char* keyword, int id) {
  if (std::strcmp(keyword, "listctrl") == 0) return CreateSkinnedControl<ListCtrl>(wnd, child, id);
  if (std::strcmp(keyword, "menu") == 0) return CreateSkinnedControl<MenuCtrl>(wnd, child, id);
  if (std::strcmp(keyword, "tabbutton") == 0) {
    // Tab buttons skip the "paramlist" step and load their own properties directly.
    return AttachControl<TabButton>(wnd, child, id)->LoadProperty(child);
  }
  if (std::strcmp(keyword, "staticbox") == 0) {
    return CreateSkinnedControl<StaticBox>(wnd, child, id);
  }
  if (std::strcmp(keyword, "radioiconbox") == 0) {
    return CreateSkinnedControl<RadioIconBox>(wnd, child, id);
  }
  return false;
}

}  // namespace

IControlHook* GetDefaultControlHook() {
  static DecliningControlHook hook;
  return &hook;
}

bool ControlFactory::CreateWindowTree(XWindow* parent, XWindow* wnd, IResObject* res, int id,
                                      IControlHook* hook, XWindow** created) {
  XWindow* window = nullptr;
  const bool made = CreateToolkitWindow(parent, wnd, res, id, &window);
  // Reported before the children are made, so the caller can reach the window even when they fail.
  if (created != nullptr) *created = window;
  if (!made) return false;
  // A window the toolkit made itself (wnd null) is filled too, not only a given one.
  return CreateChildren(window, res, hook);
}

bool ControlFactory::CreateToolkitWindow(XWindow* parent, XWindow* wnd, IResObject* res, int id,
                                         XWindow** created) {
  // Cleared first, so each early return leaves null in the caller's pointer.
  if (created != nullptr) *created = nullptr;
  if (parent == nullptr) parent = CTrellisHelper::GetGameDesktop();
  if (parent == nullptr || res == nullptr) return false;
  if (id == -1) id = res->GetID();
  XWindow* window = CTrellisHelper::CreateXWindow(parent, res, id, wnd);
  if (created != nullptr) *created = window;
  return window != nullptr;
}

bool ControlFactory::CreateChildren(XWindow* wnd, IResObject* res, IControlHook* hook) {
  if (wnd == nullptr || res == nullptr) return false;
  const int count = res->GetChildCount();
  for (int i = 0; i < count; ++i) {
    IResObject* child = res->GetChild(i);
    if (child == nullptr) return false;
    const char* keyword = child->GetName();
    // The fallback reads res, the enclosing node, so all unnamed children of a node share one
    // keyword.
    if (keyword == nullptr || *keyword == '\0') keyword = res->GetPropertyString("type");
    if (keyword == nullptr) return false;
    const int id = child->GetID();
    if (hook != nullptr && hook->CreateCustom(wnd, child, keyword, id)) continue;
    if (CreateToolkitWindow(wnd, nullptr, child, id)) continue;
    if (!CreateModuleControl(wnd, child, keyword, id)) return false;
  }
  return true;
}
