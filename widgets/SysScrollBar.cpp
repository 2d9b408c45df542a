/*
 * Derives the scroll bar size from the desktop's bitmap, looked up anew at each call; a bitmap of
 * height 0 also gives 16.
 */
#include "widgets/SysScrollBar.h"

#include "host/trellis/CTrellisHelper.h"

int SysScrollBarSize() {
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  IBitmap* bitmap = desktop != nullptr ? desktop->GetSysScrollBarBitmap() : nullptr;
  return bitmap != nullptr && bitmap->GetHeight() > 0 ? bitmap->GetHeight() : 16;
}
