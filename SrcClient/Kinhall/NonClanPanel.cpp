/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/NonClanPanel.h"

int NonClanPanel::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "NonClanPanel", {}) ? 1 : 0;
}
