#include "SrcClient/Kinhall/WarehousePage.h"

#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/PageWindow.h"

int WarehousePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!ClanPageBase::Create(parentWindow, node, id)) return 0;
  if (!BuildPageWindow(this, parentWindow, node, id)) return 0;
  sink = Kinhall::CurrentRequestSink();
  return 1;
}
