/*
 * Creates the page from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/ClanUnionPage.h"

int ClanUnionPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  return CreatePage(parentWindow, node, id, "ClanUnionPage", {}) ? 1 : 0;
}
