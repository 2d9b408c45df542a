/*
 * Fills a window's control members from its table in one pass, carrying on past gaps so one run
 * logs them all.
 */
#include "SrcClient/Kinhall/kit/ControlBinding.h"

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"

bool BindControls(XWindow* root, const char* className,
                  std::initializer_list<ControlBinding> controls) {
  bool complete = root != nullptr;
  for (const ControlBinding& control : controls) {
    XWindow* found = root ? root->FindWindowByID(control.id) : nullptr;
    // assign comes first so that it also runs for optional controls.
    if (control.assign(found, control.member) || !control.required) continue;
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogControlMissing, className, control.id);
    complete = false;
  }
  return complete;
}
