// ClanUnionPage: the clan panel's page of the unions and their cities.
//
// For now the page is built from its script node and shown and hidden by its tab; its list, its
// requests and its messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanPageBase.h"

class ClanUnionPage : public ClanPageBase {
 public:
  // The ClanPageBase creation, then the page and its children from the node, immovable, hidden.
  int Create(XWindow* parent, IResObject* node, int id) override;
};
