/*
 * Builds through CreatePage, not CreateFromScript as the windows do.
 */
#include "SrcClient/Kinhall/WarehousePage.h"

int WarehousePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  return CreatePage(parentWindow, node, id, "WarehousePage", {}) ? 1 : 0;
}
