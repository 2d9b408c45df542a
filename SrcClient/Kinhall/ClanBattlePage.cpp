/*
 * Creates the page from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/ClanBattlePage.h"

int ClanBattlePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  return CreatePage(parentWindow, node, id, "ClanBattlePage", {}) ? 1 : 0;
}
