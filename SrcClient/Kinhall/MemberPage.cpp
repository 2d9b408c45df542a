/*
 * Lists the clan's members, the player first, and enables the actions that fit the selected row
 * and the player's rights. Showing the page requests the clan record and the member list, but only
 * the member list message, which brings the record along, fills and shows it. Fill rebuilds all
 * rows while keeping the sort order and scroll position, then clears the selection. OnSelect keeps
 * the selected row and id in step and sets the transfer button from what AddMemberRow stored in
 * the row.
 */
#include "SrcClient/Kinhall/MemberPage.h"

#include <cstdio>

#include "SrcClient/Kinhall/ClanConnection.h"
#include "SrcClient/Kinhall/ClanController.h"
#include "SrcClient/Kinhall/ClanData.h"
#include "SrcClient/Kinhall/ControlLookup.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/MemberPageIds.h"
#include "SrcClient/Kinhall/PageWindow.h"
#include "SrcClient/Kinhall/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XCheckBox.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

using namespace memberpage;

// The bound handler captures this page's address, so the page must stay where it was constructed.
MemberPage::MemberPage() { m_confirm.Bind(this, &MemberPage::OnConfirm); }

int MemberPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!ClanPageBase::Create(parentWindow, node, id)) return 0;
  if (!BuildPageWindow(this, parentWindow, node, id)) return 0;
  m_countText = FindControl<XWindow>(this, kCountText);
  m_onlineOnlyCheck = FindControl<XCheckBox>(this, kOnlineOnlyCheck);
  m_iconImage = FindControl<XWindow>(this, kIconImage);
  m_memberList = FindControl<ListCtrl>(this, kMemberList);
  m_quitButton = FindControl<XButton>(this, kQuitButton);
  m_rightsButton = FindControl<XButton>(this, kRightsButton);
  m_transferButton = FindControl<XButton>(this, kTransferButton);
  m_inviteButton = FindControl<XButton>(this, kInviteButton);
  m_positionsButton = FindControl<XButton>(this, kPositionsButton);
  m_memberMenu = FindControl<MenuCtrl>(this, kMemberMenu);
  for (int i = 0; i < 3; ++i) m_subMenus[i] = FindControl<MenuCtrl>(this, kSubMenus[i]);
  // AddMemberRow writes to fixed column indexes, so a list with too few columns is refused like a
  // missing control. Nothing is connected until all checks pass, and the other methods use these
  // pointers unchecked.
  if (!m_countText || !m_onlineOnlyCheck || !m_iconImage || !m_memberList || !m_quitButton ||
      !m_rightsButton || !m_transferButton || !m_inviteButton || !m_positionsButton ||
      !m_memberMenu || !m_subMenus[0] || !m_subMenus[1] || !m_subMenus[2] ||
      m_memberList->GetColumnCount() < kColumnCount) {
    return 0;
  }
  for (MenuCtrl* subMenu : m_subMenus) m_memberMenu->AddChildMenu(subMenu);

  m_onlineOnlyCheck->StateChanged.connect(
      new ClanConnection1<MemberPage>(this, &MemberPage::OnOnlineFilterChanged));
  m_quitButton->Clicked.connect(new ClanConnection0<MemberPage>(this, &MemberPage::OnQuit));
  m_rightsButton->Clicked.connect(new ClanConnection0<MemberPage>(this, &MemberPage::OnRights));
  m_transferButton->Clicked.connect(new ClanConnection0<MemberPage>(this, &MemberPage::OnTransfer));
  m_positionsButton->Clicked.connect(
      new ClanConnection0<MemberPage>(this, &MemberPage::OnPositions));
  m_inviteButton->Clicked.connect(new ClanConnection0<MemberPage>(this, &MemberPage::OnInvite));
  m_memberList->SelChanged.connect(
      new ClanConnection1<MemberPage>(this, &MemberPage::OnSelChanged));
  m_memberList->RightClicked.connect(
      new ClanConnection2<MemberPage>(this, &MemberPage::OnRowRightClick));
  m_memberMenu->ItemSelected.connect(
      new ClanConnection1<MemberPage>(this, &MemberPage::OnMenuChosen));
  // The sub-menus share the main menu's handler, which gets one value and no hint of which menu it
  // came from.
  for (MenuCtrl* subMenu : m_subMenus) {
    subMenu->ItemSelected.connect(new ClanConnection1<MemberPage>(this, &MemberPage::OnMenuChosen));
  }
  sink = Kinhall::CurrentRequestSink();
  return 1;
}

// Each listener is added before its request is sent, so neither answer can arrive unheard.
void MemberPage::OnPageShow() {
  m_iconImage->SetBitmap(nullptr);
  Kinhall* module = Kinhall::Current();
  if (module) module->AddListener(kMsgClanRecord, this);
  Request(kMsgClanRecord, 0, 0);
  if (module) module->AddListener(kMsgMemberList, this);
  SetWaitMsg(kMsgMemberList);
  Request(kMsgMemberList, 0, 0);
}

void MemberPage::OnPageHide() {
  Kinhall* module = Kinhall::Current();
  if (module) module->RemoveListener(kMsgClanRecord, this);
  m_iconImage->SetBitmap(nullptr);
  if (module) module->RemoveListener(kMsgMemberList, this);
  m_memberMenu->HideAll();
  Show(false);
}

int MemberPage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgMemberList) {
    // For this message data points to the clan record, and extra carries the pointer to the member
    // list as an integer.
    Fill(static_cast<const ClanRecord*>(data), reinterpret_cast<const MemberList*>(extra));
    Show(true);
  }
  return 1;
}

void MemberPage::Fill(const ClanRecord* record, const MemberList* members) {
  Kinhall* module = Kinhall::Current();
  // With any of the three missing, the page keeps its earlier contents.
  if (!record || !members || !module) return;
  // The scroll position and sort state are read now because emptying the list and resetting its
  // sort below would lose them.
  const bool onlineOnly = m_onlineOnlyCheck->GetCheck() != 0;
  const int scrollPos = m_memberList->GetScrollPos();
  int sortColumn = -1;
  bool ascending = true;
  m_memberList->GetSortState(&sortColumn, &ascending);

  // The rows go in as one batch: the list redraws and sets its scroll bar once, not per row.
  m_memberList->BeginUpdate();
  m_memberList->DeleteAllItems();
  m_memberList->ResetSort();
  m_memberMenu->HideAll();

  const uint32_t playerId = module->GetPlayerId();
  // If the player is not among the members, the list stays empty while the counts, icon and
  // buttons keep their earlier state. EndUpdate is still needed there to close the batch.
  const ClanMember* player = members->Find(playerId);
  if (!player) {
    m_memberList->EndUpdate();
    return;
  }
  // The player's row comes first and ignores the online filter. With the filter on, a clan of the
  // player, one online and one offline member gives two rows: the player and the online member.
  AddMemberRow(*player, true);
  for (const ClanMember& member : *members) {
    // Already added above; without this the player would be listed twice.
    if (member.id == playerId) continue;
    if (onlineOnly && !member.online) continue;
    AddMemberRow(member, false);
  }
  m_memberList->EndUpdate();
  // A column of -1 means the list was not sorted, and the rows then stay in the order they were
  // added. The scroll position is put back last, once the rows are in their final order.
  if (sortColumn != -1) m_memberList->SortItems(sortColumn, ascending);
  m_memberList->SetScrollPos(scrollPos);

  char count[kCountSize];
  // The counts come from the record and not from the rows: with 5 of 40 members online it reads
  // "5/40" whether or not the filter hides the other 35.
  FormatBounded(count, sizeof count, "%d/%d", record->onlineCount, record->memberCount);
  m_countText->SetWindowTextA(count);
  m_iconImage->SetBitmap(module->GetIcon(static_cast<int16_t>(record->iconIndex)));

  // The old selection refers to rows that were deleted, so it is dropped before anything can act
  // on it.
  OnSelect(-1);
  // OnSelect only touches the transfer button for the leader; a rebuild disables it for anyone.
  m_transferButton->SetEnabled(false);
  const ClanController* controller = module->GetController();
  // Without a controller the rights are 0, which leaves the invite button disabled.
  const uint32_t rights = controller ? controller->GetPlayerRights() : 0;
  m_inviteButton->SetEnabled(((rights >> kRightInvite) & 1u) != 0);
}

void MemberPage::AddMemberRow(const ClanMember& member, bool isPlayer) {
  // Used unchecked: Fill, the caller, has already made sure there is a module. The controller and
  // the host may still be null and are tested below.
  Kinhall* module = Kinhall::Current();
  ClanController* controller = module->GetController();
  IGameData* gameData = module->GetHost() ? module->GetHost()->gameData : nullptr;

  // The current item count is the index of the row about to be added at the end. The member's id
  // goes in with it as the data of column 0, where OnSelect reads it back.
  const int row = m_memberList->GetItemCount();
  m_memberList->InsertItem(row, member.name.c_str(), static_cast<int>(member.id), isPlayer);
  m_memberList->SetItemText(row, kColumnLevel, LevelText(kLevelTierBase, member.level).c_str(), 0);
  m_memberList->SetItemText(row, kColumnLevelAbove,
                            LevelText(kLevelTierAbove, member.level).c_str(), 0);
  m_memberList->SetItemText(row, kColumnPosition,
                            controller ? controller->GetPositionTitle(member.id) : "", 0);
  // A missing name, like missing game data, leaves the cell empty.
  const char* profession = gameData ? gameData->GetProfessionName(member.profession) : nullptr;
  m_memberList->SetItemText(row, kColumnProfession, profession ? profession : "", 0);
  char activity[kNumberSize];
  std::snprintf(activity, sizeof activity, "%d", static_cast<int>(member.activity));
  m_memberList->SetItemText(row, kColumnActivity, activity, 0);
  // The online flag is stored as the cell's data next to its text, so OnSelect can test it without
  // comparing strings.
  m_memberList->SetItemText(
      row, kColumnOnline, member.online ? gbk::kMemberOnline : gbk::kMemberOffline, member.online);
}

// The signal carries the row unsigned; a value of 0xFFFFFFFF turns back into the -1 that OnSelect
// takes as no row.
void MemberPage::OnSelChanged(uint32_t row) { OnSelect(static_cast<int>(row)); }

// A row of -1 means no selection and gives the id 0, which the transfer check below rejects.
void MemberPage::OnSelect(int row) {
  m_selectedRow = row;
  m_selectedId = row == -1 ? 0 : static_cast<uint32_t>(m_memberList->GetItemData(row, 0));
  Kinhall* module = Kinhall::Current();
  // IsClanLeader answers 0 when the player is the leader, so any other value ends here and leaves
  // the button as it was.
  if (!module || module->IsClanLeader(0) != 0) return;
  const bool online = row != -1 && m_memberList->GetItemData(row, kColumnOnline) != 0;
  // The leader can transfer to another member who is online; picking himself, an offline member or
  // no row disables the button.
  m_transferButton->SetEnabled(m_selectedId != 0 && m_selectedId != module->GetPlayerId() &&
                               online);
  m_memberMenu->HideAll();
}

// The new check state is not used here, because Fill reads the box when the list arrives. If it is
// toggled again before that, the later state counts.
void MemberPage::OnOnlineFilterChanged(uint32_t) {
  // The controller answers with 1033 and the list is rebuilt with the new filter.
  Request(kMsgMemberList, 0, 0);
}
