// WarehousePage: the clan panel's page of the clan warehouse's record of deposits and withdrawals.
//
// For now the page is built from its script node and shown and hidden by its tab; its list, its
// requests and its messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanPageBase.h"

class WarehousePage : public ClanPageBase {
 public:
  // The ClanPageBase creation, then the page and its children from the node, immovable, hidden.
  int Create(XWindow* parent, IResObject* node, int id) override;
};
