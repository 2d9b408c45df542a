// WarehousePage: the clan panel's page of the clan warehouse's record of deposits and withdrawals.
//
// Flow: OnPageShow (only when the page is not shown yet) listens to 1057, asks for the record and
// shows the page at once; every 1057 notified rebuilds the list from the payload, which the page
// decodes itself (the controller passes it through). The refresh button asks again; the controller
// checks the warehouse rights and sends at most once per throttle interval, and within it notifies
// 1057 without data, which leaves the rows as they are.
//
// Payload of 1057: [count: i16] then count entries of 61 bytes: name (32, zero-terminated within
// the field), item id (u32, 0 = money), amount (i32: copper for money, else items), text (20),
// operation (u8: 1 deposit, 2 withdrawal, anything else an error).
//
// Columns: 0 name (highlighted for a deposit), 1 item name ("金钱" for money, the host's item name
// otherwise, empty when the host does not know the item), 2 AmountText, 3 the entry's text,
// 4 "存入" / "取出" / "错误".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanPageBase.h"

class ListCtrl;
class XButton;

class WarehousePage : public ClanPageBase {
 public:
  // The columns the list is filled with; a script list with fewer shows the ones it has.
  enum : int { kColumnCount = 5 };
  enum : size_t { kEntrySize = 61 };

  // IClanWnd: the ClanPageBase creation, then the page, its list and its refresh button; 0 on
  // any failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1057: Fill with the payload, then show the page. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanPageBase
  void OnPageShow() override;
  void OnPageHide() override;

  // Rebuilds the list from a 1057 payload. A null payload changes nothing; a payload shorter than
  // its count or than the entries it announces logs one conversion error (the complete entries
  // before the short one are listed).
  void Fill(const uint8_t* payload, size_t length);

 private:
  void OnRefresh();
  // The name column 1 shows for an item id.
  std::string ItemName(uint32_t itemId) const;

  XButton* m_refreshButton = nullptr;  // 10303
  ListCtrl* m_recordList = nullptr;    // 10302
};

// A money amount (item id 0) in gold, silver and copper, the parts that are 0 left out
// (1234567 -> "123金45银67铜", 10001 -> "1金1铜"; 0 or below -> empty); any other item's amount
// in decimal.
std::string AmountText(uint32_t itemId, int32_t amount);
