// ClanBattlePage: the clan panel's page of the clans of the current clan battle, each with its
// icon and whether its battle has started.
//
// Flow: OnPageShow (when the page is not shown yet) listens to 1059 and asks for it; every 1059
// notified while it listens refills the list and shows the page. OnPageHide hides the page and
// stops listening.
//
// Columns of list 10502: 0 the clan name, 1 the clan's large icon (the script's image column),
// 2 the state ("未开始" for state 0, "已开始" for any other).
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/kit/ClanPageBase.h"

class ListCtrl;

class ClanBattlePage : public ClanPageBase {
 public:
  enum : int {
    kColumnName = 0,
    kColumnIcon = 1,
    kColumnState = 2,
  };

  // IClanWnd: the ClanPageBase creation, then the page and its list; 0 on any failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1059: Fill, then show the page. Other ids are ignored. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanPageBase
  void OnPageShow() override;
  void OnPageHide() override;

  // Rebuilds the list from the battle entries in their order; nothing for a null list.
  void Fill(const BattleList* battles);

 private:
  ListCtrl* m_battleList = nullptr;  // 10502
};
