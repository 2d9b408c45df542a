/*
 * Shows the clans of a battle in a list that is filled from the server's reply. Showing the page
 * only sends the request; the window appears once OnNotify has the reply and has passed it to
 * Fill.
 */
#include "SrcClient/Kinhall/panel/ClanBattlePage.h"

#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "widgets/ListCtrl.h"

namespace {

enum : int { kBattleList = 10502 };

}  // namespace

int ClanBattlePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  return CreatePage(parentWindow, node, id, "ClanBattlePage", {Required(kBattleList, m_battleList)})
             ? 1
             : 0;
}

void ClanBattlePage::OnPageShow() {
  // A visible page is already listening, so it neither registers nor asks again.
  if (IsVisible()) return;
  // Listening comes before the request, so the reply cannot arrive unheard.
  Listen(kMsgBattleList);
  Request(kMsgBattleList, 0, 0);
}

void ClanBattlePage::OnPageHide() {
  // The page must be hidden here, or the next OnPageShow would return early without listening.
  Show(false);
  StopListening(kMsgBattleList);
}

int ClanBattlePage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgBattleList) {
    Fill(BattleListOf(data, extra));
    Show(true);
  }
  return 1;
}

void ClanBattlePage::Fill(const BattleList* battles) {
  // The old rows stay, though OnNotify still shows the page.
  if (!battles) return;
  m_battleList->BeginUpdate();
  m_battleList->DeleteAllItems();
  m_battleList->ResetSort();
  int row = 0;
  for (const BattleEntry& entry : *battles) {
    m_battleList->InsertItem(row, entry.ClanName().c_str(), 0, false);
    // An index beyond the icon table (0xFFFF among them) has no icon: the cell stays empty.
    m_battleList->SetItemBitmap(row, kColumnIcon,
                                context.Module().GetIcon(static_cast<int16_t>(entry.IconIndex())));
    m_battleList->SetItemText(row, kColumnState,
                              entry.State() == 0 ? gbk::kBattleNotStarted : gbk::kBattleStarted, 0);
    ++row;
  }
  m_battleList->EndUpdate();
}
