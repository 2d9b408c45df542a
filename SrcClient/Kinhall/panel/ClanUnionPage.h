// ClanUnionPage: the clan panel's page of the unions, each with its city, icon and name.
//
// Flow: OnPageShow (when the page is not shown yet) listens to 1071 and asks for it; every 1071
// notified while it listens refills the list and shows the page. OnPageHide hides the page and
// stops listening.
//
// Columns of list 10402: 0 the city's name with the city suffix ("无效" for an index outside the
// city table), 1 the union's large icon, 2 the union name.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/kit/ClanPageBase.h"

class ListCtrl;

class ClanUnionPage : public ClanPageBase {
 public:
  enum : int {
    kColumnCity = 0,
    kColumnIcon = 1,
    kColumnName = 2,
  };

  // IClanWnd: the ClanPageBase creation, then the page and its list; 0 on any failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1071: Fill, then show the page. Other ids are ignored. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanPageBase
  void OnPageShow() override;
  void OnPageHide() override;

  // Rebuilds the list from the union entries in their order; nothing for a null list.
  void Fill(const UnionList* unions);

 private:
  ListCtrl* m_unionList = nullptr;  // 10402
};
