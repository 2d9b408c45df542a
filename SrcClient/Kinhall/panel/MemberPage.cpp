/*
 * Builds the member list, narrows it by the online check box and the filter, and tracks the
 * selected row. Rows are made in Fill, which is reached from OnNotify with a received list or from
 * Refill with the data the controller holds. Fill empties the row text cache, adds the rows, then
 * puts back the sorting and scroll position and clears the selection. A selected row number is
 * therefore good only until the next rebuild. The cells carry ids and flags as values, and the
 * selection code reads them back.
 */
#include "SrcClient/Kinhall/panel/MemberPage.h"

#include <algorithm>
#include <iterator>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Kinhall/panel/MemberPageIds.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XCheckBox.h"
#include "host/trellis/XEdit.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

using namespace memberpage;

namespace {

// The number columns' texts, made from the cells' values when a row is drawn.
size_t LevelBaseText(char* buffer, size_t size, int level) {
  // Both level columns hold the full level as their value; only the tier passed here makes their
  // texts differ.
  return FormatLevelText(buffer, size, kLevelTierBase, level);
}
size_t LevelAboveText(char* buffer, size_t size, int level) {
  return FormatLevelText(buffer, size, kLevelTierAbove, level);
}
size_t ActivityText(char* buffer, size_t size, int activity) {
  return FormatDecimal(buffer, size, activity);
}

}  // namespace

MemberPage::MemberPage() { m_confirm.Bind(this, &MemberPage::OnConfirm); }

int MemberPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  // The search box, the filter button and its menu may be absent, so code that can run without
  // them tests for null. The other controls are set once this succeeds.
  if (!CreatePage(
          parentWindow, node, id, "MemberPage",
          {Required(kCountText, m_countText), Required(kOnlineOnlyCheck, m_onlineOnlyCheck),
           Required(kIconImage, m_iconImage), Required(kMemberList, m_memberList),
           Required(kQuitButton, m_quitButton), Required(kRightsButton, m_rightsButton),
           Required(kTransferButton, m_transferButton), Required(kInviteButton, m_inviteButton),
           Required(kPositionsButton, m_positionsButton), Required(kMemberMenu, m_memberMenu),
           Required(kSubMenus[0], m_subMenus[0]), Required(kSubMenus[1], m_subMenus[1]),
           Required(kSubMenus[2], m_subMenus[2]), Optional(kSearchEdit, m_searchEdit),
           Optional(kPositionFilterButton, m_positionFilterButton),
           Optional(kPositionFilterMenu, m_positionFilterMenu)})) {
    return 0;
  }
  for (MenuCtrl* subMenu : m_subMenus) m_memberMenu->AddChildMenu(subMenu);
  // Levels and activity sort as the numbers they show (each row gives them as the cells' values),
  // and their texts are made from those values for the rows drawn only.
  for (int column : {kColumnLevel, kColumnLevelAbove, kColumnActivity}) {
    m_memberList->SetColumnNumeric(column, true);
  }
  m_memberList->SetColumnFormat(kColumnLevel, LevelBaseText);
  m_memberList->SetColumnFormat(kColumnLevelAbove, LevelAboveText);
  m_memberList->SetColumnFormat(kColumnActivity, ActivityText);

  Connect(m_onlineOnlyCheck->StateChanged, this, &MemberPage::OnOnlineFilterChanged);
  Connect(m_quitButton->Clicked, this, &MemberPage::OnQuit);
  Connect(m_rightsButton->Clicked, this, &MemberPage::OnRights);
  Connect(m_transferButton->Clicked, this, &MemberPage::OnTransfer);
  Connect(m_positionsButton->Clicked, this, &MemberPage::OnPositions);
  Connect(m_inviteButton->Clicked, this, &MemberPage::OnInvite);
  Connect(m_memberList->SelChanged, this, &MemberPage::OnSelChanged);
  Connect(m_memberList->RightClicked, this, &MemberPage::OnRowRightClick);
  Connect(m_memberMenu->ItemSelected, this, &MemberPage::OnMenuChosen);
  // The member menu, its three sub-menus and the position filter menu all report to OnMenuChosen.
  for (MenuCtrl* subMenu : m_subMenus) {
    Connect(subMenu->ItemSelected, this, &MemberPage::OnMenuChosen);
  }
  if (m_searchEdit) Connect(m_searchEdit->Edited, this, &MemberPage::OnSearchEdited);
  // The button is connected only when its menu exists too, which is why OnPositionFilterButton
  // uses both without a test.
  if (m_positionFilterButton && m_positionFilterMenu) {
    Connect(m_positionFilterButton->Clicked, this, &MemberPage::OnPositionFilterButton);
    Connect(m_positionFilterMenu->ItemSelected, this, &MemberPage::OnMenuChosen);
  }
  return 1;
}

void MemberPage::OnPageShow() {
  m_iconImage->SetBitmap(nullptr);
  Listen(kMsgClanRecord);
  Request(kMsgClanRecord, 0, 0);
  // Listening has to come before the request, since a cached answer may arrive inside the call.
  // The wait message is the member list, because that message brings both the record and the
  // members Fill needs.
  Listen(kMsgMemberList);
  SetWaitMsg(kMsgMemberList);
  Request(kMsgMemberList, 0, 0);
}

void MemberPage::OnPageHide() {
  StopListening(kMsgClanRecord);
  m_iconImage->SetBitmap(nullptr);
  StopListening(kMsgMemberList);
  m_memberMenu->HideAll();
  if (m_positionFilterMenu) m_positionFilterMenu->HideAll();
  Show(false);
}

int MemberPage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgMemberList) {
    Fill(MemberRecordOf(data, extra), MemberListOf(data, extra));
    Show(true);
  }
  return 1;
}

void MemberPage::Fill(const ClanRecord* record, const MemberList* members) {
  // With either one missing nothing changes, though OnNotify still shows the page.
  if (!record || !members) return;
  const bool onlineOnly = m_onlineOnlyCheck->GetCheck() != 0;
  // The scroll position and sorting are read first because the rebuild below deletes the rows and
  // resets the sort.
  const int scrollPos = m_memberList->GetScrollPos();
  int sortColumn = -1;
  bool ascending = true;
  m_memberList->GetSortState(&sortColumn, &ascending);

  // The rows go in as one batch: the list redraws and sets its scroll bar once, not per row.
  m_memberList->BeginUpdate();
  // Titles and profession names are cached for one fill only, so a changed title shows at the next
  // rebuild.
  m_rowTexts.Forget();
  const ClanController& clan = context.Clan();
  // PositionText may take the code straight from the entry only if this is the controller's own
  // list object and no id occurs twice in it; any other list goes through the lookup by id.
  m_rowTexts.firstEntries = members == &clan.GetMemberList() && !members->HasRepeatedIds();
  m_rowTexts.clanDataHeld = clan.IsClanLeader(0) != -1;
  m_rowTexts.leaderId = clan.GetRecord().leaderId;
  m_memberList->DeleteAllItems();
  m_memberList->ResetSort();
  // An open member menu belongs to a row that has just been deleted.
  m_memberMenu->HideAll();

  const uint32_t playerId = context.PlayerId();
  const ClanMember* player = members->Find(playerId);
  // Without the player's own entry the list stays empty, and the count and icon are left alone.
  // EndUpdate must still be called to close the batch begun above.
  if (!player) {
    m_memberList->EndUpdate();
    return;
  }
  // The player's own row goes in first and skips the online check and the filter, so it is there
  // even when nobody matches.
  AddMemberRow(*player, true);
  for (const ClanMember& member : *members) {
    if (member.id == playerId) continue;
    if (onlineOnly && !member.online) continue;
    if (!m_filter.Matches(member, record->leaderId)) continue;
    AddMemberRow(member, false);
  }
  m_memberList->EndUpdate();
  // Sorting needs all the rows in place, and the scroll position is set last so that it applies to
  // the finished order. A column of -1 means the list was not sorted.
  if (sortColumn != -1) m_memberList->SortItems(sortColumn, ascending);
  m_memberList->SetScrollPos(scrollPos);

  char count[kCountSize];
  if (m_filter.IsActive()) {
    // The third number counts the rows, the player's own among them: with three other members
    // matching it is 4.
    FormatBounded(count, sizeof count, gbk::kMemberCountFiltered, record->onlineCount,
                  record->memberCount, m_memberList->GetItemCount());
  } else {
    FormatBounded(count, sizeof count, "%d/%d", record->onlineCount, record->memberCount);
  }
  m_countText->SetWindowTextA(count);
  m_iconImage->SetBitmap(context.Module().GetIcon(static_cast<int16_t>(record->iconIndex)));

  OnSelect(-1);
  // OnSelect only touches the transfer button for the leader; a rebuild disables it for anyone.
  m_transferButton->SetEnabled(false);
  m_inviteButton->SetEnabled(context.PlayerHasRight(kRightInvite));
}

void MemberPage::RowTexts::Forget() {
  // Clearing the flags is enough; the old strings stay until their code is asked for again and are
  // then overwritten.
  std::fill(std::begin(professionKnown), std::end(professionKnown), false);
  std::fill(std::begin(titleKnown), std::end(titleKnown), false);
}

// For a code inside the cache the view points into m_rowTexts; for any other code it points at the
// host's string or at an empty literal. AddMemberRow hands it on at once and does not keep it.
std::string_view MemberPage::ProfessionText(int code) {
  const bool cached = code >= 0 && code < RowTexts::kCodes;
  if (cached && m_rowTexts.professionKnown[code]) return m_rowTexts.profession[code];
  IHost* host = context.Host();
  IGameData* gameData = host ? host->gameData : nullptr;
  const char* name = gameData ? gameData->GetProfessionName(code) : nullptr;
  if (!name) name = "";
  if (!cached) return name;
  // A missing name is cached as an empty text, so the host is not asked again for that code during
  // this fill.
  m_rowTexts.profession[code] = name;
  m_rowTexts.professionKnown[code] = true;
  return m_rowTexts.profession[code];
}

std::string_view MemberPage::PositionText(const ClanMember& member) {
  // The title is the controller's title of the position code of the member's first entry (1 for
  // the leader). The entry at hand is that first entry unless its id stands twice in the
  // controller's list: only then is the code looked up.
  int code = 0;
  if (m_rowTexts.firstEntries) {
    // The leader gets code 1 whatever his entry says: a leader whose position is 0 is still shown
    // with the title of code 1. Without clan data the leader id is not consulted.
    code = m_rowTexts.clanDataHeld && member.id == m_rowTexts.leaderId ? 1 : member.position;
  } else {
    code = context.Clan().GetPositionCode(member.id);
  }
  // Codes outside the cache arrays must not index them, so their title is fetched by member id
  // each time.
  if (code < 0 || code >= RowTexts::kCodes) return context.Clan().GetPositionTitle(member.id);
  if (!m_rowTexts.titleKnown[code]) {
    m_rowTexts.title[code] = context.Clan().Title(code);
    m_rowTexts.titleKnown[code] = true;
  }
  return m_rowTexts.title[code];
}

void MemberPage::AddMemberRow(const ClanMember& member, bool isPlayer) {
  // One row in one go. The number columns carry their numbers as the cells' values only (both
  // level columns the level, the activity column the activity): their formats show them.
  const std::string_view noText("");
  std::string_view texts[kColumnCount];
  // Cells not given a value below, position and profession, keep 0.
  int values[kColumnCount] = {};
  texts[kColumnName] = member.name;
  // The name cell carries the member id; OnSelect and RowOnline read it back, so rows can be
  // sorted without losing track of their member.
  values[kColumnName] = static_cast<int>(member.id);
  texts[kColumnLevel] = noText;
  values[kColumnLevel] = member.level;
  texts[kColumnLevelAbove] = noText;
  values[kColumnLevelAbove] = member.level;
  texts[kColumnPosition] = PositionText(member);
  texts[kColumnProfession] = ProfessionText(member.profession);
  texts[kColumnActivity] = noText;
  values[kColumnActivity] = member.activity;
  texts[kColumnOnline] = member.online ? gbk::kMemberOnline : gbk::kMemberOffline;
  // RowOnline reads this value, not the text.
  values[kColumnOnline] = member.online;
  // Using the current row count as the index appends the row.
  m_memberList->InsertRow(m_memberList->GetItemCount(), texts, values, kColumnCount, isPlayer);
}

// A row of 0xFFFFFFFF becomes -1, which OnSelect takes as no selection.
void MemberPage::OnSelChanged(uint32_t row) { OnSelect(static_cast<int>(row)); }

void MemberPage::OnSelect(int row) {
  m_selectedRow = row;
  // Id 0 stands for nothing selected.
  m_selectedId = row == -1 ? 0 : static_cast<uint32_t>(m_memberList->GetItemData(row, 0));
  // IsClanLeader gives 0 for the leader, so any other result, -1 included, leaves here with the
  // selection stored and the button untouched.
  if (context.Module().IsClanLeader(0) != 0) return;
  const bool online = RowOnline(row);
  // Transfer needs a selected member who is online and is not the player himself.
  m_transferButton->SetEnabled(m_selectedId != 0 && m_selectedId != context.PlayerId() && online);
  m_memberMenu->HideAll();
}

bool MemberPage::RowOnline(int row) const {
  if (row < 0 || row >= m_memberList->GetItemCount()) return false;
  // A list set up with too few columns has no online cell to read; the member is then looked up by
  // id in the controller's list, and counts as offline if not found.
  if (kColumnOnline < m_memberList->GetColumnCount()) {
    return m_memberList->GetItemData(row, kColumnOnline) != 0;
  }
  const ClanController& clan = context.Clan();
  const uint32_t id = static_cast<uint32_t>(m_memberList->GetItemData(row, kColumnName));
  const ClanMember* member = clan.HasMemberList() ? clan.GetMemberList().Find(id) : nullptr;
  return member && member->online;
}

void MemberPage::FocusSearch() {
  if (m_searchEdit && IsShown()) m_searchEdit->SetFocus();
}

void MemberPage::OnKeyDown(unsigned key, unsigned flags) {
  // Escape is taken only while the search box has the focus and a search is active; with an empty
  // search it goes on to the base class.
  if (key == VK_ESCAPE && m_searchEdit && m_searchEdit->IsGlobalFocus() &&
      !m_filter.GetNameText().empty()) {
    m_searchEdit->SetText("");
    // The handler is called directly so that the filter and the rows follow the emptied box.
    OnSearchEdited();
    return;
  }
  ClanPageBase::OnKeyDown(key, flags);
}

void MemberPage::OnSearchEdited() {
  // The search works on the data already held, so typing sends no request.
  m_filter.SetNameText(m_searchEdit->GetText());
  Refill();
}

void MemberPage::OnPositionFilterButton() {
  if (m_positionFilterMenu->IsVisible()) {
    m_positionFilterMenu->HideAll();
    return;
  }
  // Popup places the menu 30 pixels right of the point: it opens under the button's left edge.
  const RECT& button = m_positionFilterButton->GetWindowRect();
  // For a button whose left edge is at 200 the point is 170, and the menu opens at 200.
  POINT pt{button.left - 30, button.bottom};
  m_positionFilterMenu->Popup(&pt);
}

void MemberPage::Refill() {
  const ClanController& clan = context.Clan();
  // Passing the controller's own list lets Fill use the quick way to the position codes. With no
  // list held nothing is rebuilt, and the filter applies when one arrives.
  if (clan.HasMemberList()) Fill(&clan.GetRecord(), &clan.GetMemberList());
}

// The new state is not needed here because Fill reads the check box itself.
void MemberPage::OnOnlineFilterChanged(uint32_t) {
  // The controller answers with 1033 and the list is rebuilt with the new filter.
  Request(kMsgMemberList, 0, 0);
}
