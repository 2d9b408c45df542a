#include "SrcClient/Kinhall/ClanBattlePage.h"

#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/PageWindow.h"

int ClanBattlePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!ClanPageBase::Create(parentWindow, node, id)) return 0;
  if (!BuildPageWindow(this, parentWindow, node, id)) return 0;
  sink = Kinhall::CurrentRequestSink();
  return 1;
}
