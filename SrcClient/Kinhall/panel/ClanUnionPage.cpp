/*
 * Lists the unions, one row for each entry of the last list received. The rows are rebuilt whole
 * inside OnNotify, which also makes the page visible, so visibility doubles as the sign that the
 * page is already listening and filled.
 */
#include "SrcClient/Kinhall/panel/ClanUnionPage.h"

#include "SrcClient/Kinhall/clan/CityName.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "widgets/ListCtrl.h"

namespace {

enum : int { kUnionList = 10402 };

}  // namespace

int ClanUnionPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  return CreatePage(parentWindow, node, id, "ClanUnionPage", {Required(kUnionList, m_unionList)})
             ? 1
             : 0;
}

void ClanUnionPage::OnPageShow() {
  // Choosing the current tab again calls this on a visible page; returning here avoids a second
  // request. OnPageHide clears the visibility, so the next showing asks anew.
  if (IsVisible()) return;
  Listen(kMsgUnionList);
  Request(kMsgUnionList, 0, 0);
}

void ClanUnionPage::OnPageHide() {
  Show(false);
  StopListening(kMsgUnionList);
}

int ClanUnionPage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgUnionList) {
    Fill(UnionListOf(data, extra));
    // A null list leaves the old rows, yet the page is still shown.
    Show(true);
  }
  return 1;
}

void ClanUnionPage::Fill(const UnionList* unions) {
  if (!unions) return;
  m_unionList->BeginUpdate();
  m_unionList->DeleteAllItems();
  m_unionList->ResetSort();
  int row = 0;
  for (const UnionEntry& entry : *unions) {
    m_unionList->InsertItem(row, CityName::WithSuffix(entry.CityIndex()), 0, false);
    // An index beyond the icon table (0xFFFF among them) has no icon: the cell stays empty.
    m_unionList->SetItemBitmap(row, kColumnIcon,
                               context.Module().GetIcon(static_cast<int16_t>(entry.IconIndex())));
    m_unionList->SetItemText(row, kColumnName, entry.UnionName().c_str(), 0);
    ++row;
  }
  m_unionList->EndUpdate();
}
