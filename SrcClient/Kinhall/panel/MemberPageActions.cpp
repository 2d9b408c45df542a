// MemberPage: the buttons, the member menu and its sub-menus, the questions and their answers.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/dialogs/PersonAccWnd.h"
#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "SrcClient/Kinhall/panel/MemberPageIds.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

using namespace memberpage;

namespace {

// The menu keeps this far from the page's right and bottom edges (PlaceMenu).
constexpr int kMenuRightMargin = 120;
// A cursor past the margin is moved to this larger distance from the edge: with page.right at 800,
// x = 700 becomes 650, while x = 680 is exactly on the margin and stays.
constexpr int kMenuRightShift = 150;
constexpr int kMenuBottomMargin = 200;
constexpr int kMenuBottomShift = 250;
// Sub-menus open beside the member menu, right of it when it lies in the page's left half.
constexpr int kSubMenuRightOffset = 88;
constexpr int kSubMenuLeftOffset = 148;
// The sub-menu's top edge goes this far above the member menu's bottom edge, plus two pixels for
// each mode: with menu.bottom at 400, modes 1, 2 and 3 give y = 272, 274 and 276.
constexpr int kSubMenuRise = 130;

// Activity × percent / 100, truncated toward zero and kept within int.
int TakeAwayActivity(int32_t activity, int32_t percent) {
  // Multiplying in double keeps a large activity from overflowing int. An activity of 255 at 30
  // percent gives 76.5, which the last line cuts to 76.
  const double share = static_cast<double>(activity) * (static_cast<double>(percent) / 100.0);
  const double limit = static_cast<double>(std::numeric_limits<int>::max());
  // Casting a double that int cannot hold is undefined, so both ends are clamped before the cast.
  // The lower end is the negated maximum, one above the smallest int.
  if (!(share < limit)) return std::numeric_limits<int>::max();
  if (!(share > -limit)) return -std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(share));
}

}  // namespace

std::string MemberPage::SelectedName() const {
  // The text may be null, and a std::string must not be built from a null pointer, so null becomes
  // the empty string.
  const char* name = m_memberList->GetItemText(m_selectedRow, kColumnName);
  return name ? name : "";
}

bool MemberPage::BoxAlreadyOpen() const {
  IHost* host = context.Host();
  // Without a host or its ui no box can be found, so the caller goes on. Only a result of 1 counts
  // as open.
  if (!host || !host->ui || host->ui->HasOpenBox(kBoxKindMessage) != 1) return false;
  context.Notice(gbk::kNoticeFinishConfirmFirst);
  return true;
}

// The action id selects the case in OnConfirm, and param2 comes back there with it. The member is
// not passed along: OnConfirm reads m_selectedId when the answer arrives.
void MemberPage::Ask(int actionId, const char* question, int param2) {
  // The panel owns the question: it ignores the mouse and Escape until the answer.
  m_confirm.Ask(actionId, dynamic_cast<ClanMainWnd*>(parent), question, 1, 2, 0, 0, 0, 0, param2,
                0);
}

// ---- the member menu ----------------------------------------------------------------------------

void MemberPage::OnRowRightClick(int row, int) {
  // Hiding comes before the early returns, so a right click on no row or on the player's own row
  // also closes a menu left open.
  m_memberMenu->HideAll();
  // Only the row is stored here. The menu's actions read m_selectedId as well, which must already
  // be set by the list's selection of this row.
  m_selectedRow = row;
  if (row == -1) return;
  const uint32_t target = static_cast<uint32_t>(m_memberList->GetItemData(row, kColumnName));
  if (target == context.PlayerId()) return;

  const ClanController& clan = context.Clan();
  const bool online = RowOnline(row);
  // IsClanLeader answers 0 for the leader, so != 0 rules him out as a target. Vice leaders cannot
  // be expelled from here either, whatever rights the player has.
  const bool mayExpel = context.PlayerHasRight(kRightExpel) && clan.IsClanLeader(target) != 0 &&
                        clan.GetPositionCode(target) != kPositionViceLeader;
  // The test is for exactly 0, so a missing answer (-1) leaves the transfer item disabled.
  // OnTransfer is looser and stops only on 1.
  const bool playerLeads = context.Module().IsClanLeader(0) == 0;
  const auto canAppoint = [this, target](int code) {
    // Without a sink nobody can confirm the appointment, so the items that depend on it are
    // disabled.
    return sink && sink->CanAppoint(target, code);
  };
  // Each item is set on every popup, because the menu is reused and would otherwise keep the
  // states of the previous member. The three sub-menu items are not touched: OpenSubMenu checks
  // their positions when one is opened.
  m_memberMenu->SetItemEnabled(kItemWhisper, online);
  m_memberMenu->SetItemEnabled(kItemInviteToParty, online);
  m_memberMenu->SetItemEnabled(kItemExpel, mayExpel);
  m_memberMenu->SetItemEnabled(kItemTransfer, playerLeads && online);
  m_memberMenu->SetItemEnabled(kItemAppointViceLeader, canAppoint(kPositionViceLeader));
  m_memberMenu->SetItemEnabled(kItemAppointSpouse, canAppoint(kPositionSpouse));
  m_memberMenu->SetItemEnabled(kItemDismiss, canAppoint(kPositionNone));

  POINT pt{0, 0};
  PlaceMenu(&pt, 0);
  m_memberMenu->Popup(&pt);
  m_memberMenu->SetHoverById(kItemCancel);
}

// Modes 1 to 3 read the member menu's rectangle, so that menu must be placed first. Any other mode
// except 0 leaves *pt at the cursor.
void MemberPage::PlaceMenu(POINT* pt, int mode) {
  *pt = XWindow::GetCursor();
  const RECT& page = GetWindowRect();
  if (mode == 0) {
    if (pt->x > page.right - kMenuRightMargin) pt->x = page.right - kMenuRightShift;
    if (pt->y > page.bottom - kMenuBottomMargin) pt->y = page.bottom - kMenuBottomShift;
  } else if (mode >= 1 && mode <= 3) {
    const RECT& menu = m_memberMenu->GetWindowRect();
    // The menu's left edge is compared with the page's middle. For a page from 100 to 900 the
    // middle is 500: a menu at 300 puts the sub-menu at 388, one at 600 puts it at 452.
    const LONG middle = (page.left + page.right) / 2;
    pt->x = menu.left < middle ? menu.left + kSubMenuRightOffset : menu.left - kSubMenuLeftOffset;
    pt->y = menu.bottom - kSubMenuRise + 2 * mode;
  }
}

void MemberPage::OpenSubMenu(int index) {
  // index must be 0 to 2. The player cannot appoint himself, so his own row opens no sub-menu.
  if (m_selectedId == context.PlayerId()) return;
  MenuCtrl* subMenu = m_subMenus[index];
  for (int i = 0; i < kSubMenuItemCount; ++i) {
    const int code = kSubMenuPositions[index][i];
    const bool enabled = sink && sink->CanAppoint(m_selectedId, code);
    // Item ids run on from the sub-menu's first one in table order: index 1 with i = 2 is item
    // 12202, which stands for position code 12.
    subMenu->SetItemEnabled(static_cast<int>(kSubMenuFirstItem[index]) + i, enabled);
  }
  POINT pt{0, 0};
  PlaceMenu(&pt, index + 1);
  subMenu->Popup(&pt);
}

void MemberPage::OnMenuChosen(uint32_t itemId) { OnMenuItem(itemId); }

void MemberPage::OnMenuItem(uint32_t itemId) {
  // Filter items are handled first and need no selected member, since they change which rows are
  // shown and not a member.
  if (itemId >= kPositionFilterFirstItem &&
      itemId < kPositionFilterFirstItem + kPositionFilterItemCount) {
    // The cast relies on the menu items having the same order as PositionFilter: item 12402
    // becomes value 2.
    m_filter.SetPosition(static_cast<PositionFilter>(itemId - kPositionFilterFirstItem));
    if (m_positionFilterMenu) {
      // The button names the group shown.
      const char* caption = m_positionFilterMenu->GetItemCaption(static_cast<int>(itemId));
      if (m_positionFilterButton && caption) m_positionFilterButton->SetWindowTextA(caption);
      m_positionFilterMenu->HideAll();
    }
    Refill();
    return;
  }
  // The offset from the sub-menu's first item picks the code: 12203 is menu 1, offset 3, so
  // position code 13. Ids in none of the three ranges go on to the switch.
  for (int menu = 0; menu < 3; ++menu) {
    const uint32_t first = kSubMenuFirstItem[menu];
    if (itemId >= first && itemId < first + kSubMenuItemCount) {
      AppointOrDismiss(kSubMenuPositions[menu][itemId - first]);
      return;
    }
  }
  IHost* host = context.Host();
  // Used by the items handled directly below. Transfer and the appointments go through methods
  // that check the selection themselves and show a notice.
  const bool selected = m_selectedId != 0;
  switch (itemId) {
    case kItemWhisper:
      if (selected && host && host->ui) {
        // UiCommand gets a writable pointer, so the name is kept in a local string. &name[0] is
        // valid even for an empty name, where it points at the terminator.
        std::string name = SelectedName();
        host->ui->UiCommand(kUiWhisper, kUiWhisper, &name[0], 0);
      }
      break;
    case kItemInviteToParty:
      if (selected) {
        // A missing host ends in the same notice as a missing party module.
        IPartyModule* party = host ? host->GetPartyModule() : nullptr;
        if (!party) {
          context.Notice(gbk::kNoticeNoPartyModule);
        } else {
          party->InviteToParty(m_selectedId);
        }
      }
      break;
    case kItemExpel:
      if (selected) {
        char question[kLongQuestionSize];
        FormatBounded(question, sizeof question, gbk::kAskExpel, SelectedName().c_str());
        Ask(kMsgExpel, question, 0);
      }
      break;
    case kItemTransfer:
      OnTransfer();
      break;
    case kItemAppointViceLeader:
      AppointOrDismiss(kPositionViceLeader);
      break;
    case kItemAppointSpouse:
      AppointOrDismiss(kPositionSpouse);
      break;
    case kItemDismiss:
      AppointOrDismiss(kPositionNone);
      break;
    case kItemSubMenu1:
    case kItemSubMenu2:
    case kItemSubMenu3:
      // The three item ids must stay consecutive, because their distance from the first is the
      // index into m_subMenus: 12008 gives 2.
      OpenSubMenu(static_cast<int>(itemId - kItemSubMenu1));
      break;
    default:
      break;
  }
}

// ---- appointments -------------------------------------------------------------------------------

void MemberPage::AppointOrDismiss(int code) {
  const ClanController& clan = context.Clan();
  if (m_selectedId == 0) {
    context.Notice(gbk::kNoticeSelectTarget);
    return;
  }
  if (BoxAlreadyOpen()) return;

  const std::string name = SelectedName();
  char question[kQuestionSize];
  // Dismissing has no cost or requirement to show, so it needs no position rule and is asked even
  // without game data.
  if (code == kPositionNone) {
    FormatBounded(question, sizeof question, gbk::kAskDismiss, name.c_str());
  } else {
    IHost* host = context.Host();
    IGameData* gameData = host ? host->gameData : nullptr;
    const PositionRule* rule =
        gameData ? gameData->GetPositionRule(clan.GetRecord().clanKey, code) : nullptr;
    // A position without a rule cannot be given: dropped without a word.
    if (!rule) return;
    const std::string title = clan.Title(code);
    // The cost is named only when there is one; a cost of 0 uses the shorter question, which still
    // states the required contribution.
    if (rule->fundCost > 0) {
      FormatBounded(question, sizeof question, gbk::kAskAppointWithFunds, name.c_str(),
                    title.c_str(), static_cast<int>(rule->fundCost),
                    static_cast<int>(rule->requiredContribution));
    } else {
      FormatBounded(question, sizeof question, gbk::kAskAppoint, name.c_str(), title.c_str(),
                    static_cast<int>(rule->requiredContribution));
    }
  }
  // The code travels as param2 and OnConfirm sends it with the request, so a dismissal is the same
  // request with code 0.
  Ask(kMsgAppoint, question, code);
}

// ---- buttons ------------------------------------------------------------------------------------

void MemberPage::OnTransfer() {
  // Without clan data the leader test has no answer (-1) and the steps go on.
  if (context.Module().IsClanLeader(0) == 1) {
    context.Notice(gbk::kNoticeNotClanLeader);
    return;
  }
  if (m_selectedId == 0) {
    context.Notice(gbk::kNoticeSelectTarget);
    return;
  }
  if (BoxAlreadyOpen()) return;
  char question[kLongQuestionSize];
  FormatBounded(question, sizeof question, gbk::kAskTransferFirst, SelectedName().c_str());
  // This id is no request. A yes leads OnConfirm to AskTransferAgain, and only a yes to that
  // second question hands the clan over.
  Ask(kAskTransferFirst, question, 0);
}

void MemberPage::AskTransferAgain() {
  char question[kLongQuestionSize];
  FormatBounded(question, sizeof question, gbk::kAskTransferSecond, SelectedName().c_str());
  Ask(kMsgHandOver, question, 0);
}

// A yes here sends nothing yet: it opens AskTakeAway, and the answer to that question sends the
// quit request.
void MemberPage::OnQuit() { Ask(kMsgQuit, gbk::kAskQuit, 0); }

void MemberPage::AskTakeAway() {
  const ClanController& clan = context.Clan();
  IHost* host = context.Host();
  IGameData* gameData = host ? host->gameData : nullptr;
  if (!gameData) return;
  const uint32_t playerId = context.PlayerId();
  // The percentage comes from the rule of the player's own position, not from that of the selected
  // member.
  const PositionRule* rule =
      gameData->GetPositionRule(clan.GetRecord().clanKey, clan.GetPositionCode(playerId));
  const ClanMember* player = clan.FindMember(playerId);
  // Without the rule or the player's entry no amount can be worked out, so the question is not
  // asked and no quit request follows.
  if (!rule || !player) return;
  char question[kLongQuestionSize];
  FormatBounded(question, sizeof question, gbk::kAskTakeAway,
                TakeAwayActivity(player->activity, rule->takeAwayPercent));
  Ask(kAskTakeAway, question, 0);
}

void MemberPage::OnRights() {
  IClanModule& module = context.Module();
  ClanWndMgr& windows = context.Windows();
  // Only the leader and the vice leaders edit rights; every other member sees his own.
  if (module.IsClanLeader(0) != 0 && module.IsViceLeader(0) != 0) {
    PersonAccWnd* own = windows.GetPersonAccWnd();
    if (!own) return;
    if (own->IsOpen()) {
      own->Close();
    } else {
      own->Open();
    }
    return;
  }
  MemberAccWnd* editor = windows.GetMemberAccWnd();
  if (!editor) return;
  if (editor->IsOpen()) {
    editor->Close();
    return;
  }
  // The member is handed over before Open. With no row selected the editor is opened without being
  // given one.
  if (m_selectedId != 0) editor->SetFirstMember(m_selectedId);
  editor->SetReturnWindow(dynamic_cast<ClanMainWnd*>(parent));
  editor->Open();
}

void MemberPage::OnInvite() {
  SendInvWnd* invite = context.Windows().GetSendInvWnd();
  if (!invite) return;
  // The button works as a switch: a click while the window is open closes it and sends no request.
  if (invite->IsOpen()) {
    invite->Close();
    return;
  }
  invite->SetReturnWindow(dynamic_cast<ClanMainWnd*>(parent));
  invite->Open();
  // The server's answer shows the invitation window.
  Request(kMsgPermission, kPermissionToInvite, 0);
}

void MemberPage::OnPositions() {
  CClanPosWnd* positions = context.Windows().GetCClanPosWnd();
  if (!positions) return;
  if (positions->IsOpenRaise()) {
    positions->Close();
  } else {
    positions->Open();
  }
}

// ---- answers ------------------------------------------------------------------------------------

void MemberPage::OnConfirm(int answer, int actionId, int, int param2) {
  // An answer can be something other than yes or no, so the two are tested separately.
  const bool yes = answer == kAnswerYes;
  // Answers that act on the selected member need one still selected.
  const bool target = m_selectedId != 0;
  switch (actionId) {
    case kMsgAppoint:
      if (yes && target) Request(kMsgAppoint, m_selectedId, static_cast<uintptr_t>(param2));
      break;
    case kMsgExpel:
      if (yes && target) Request(kMsgExpel, m_selectedId, 0);
      break;
    case kMsgQuit:
      if (yes) AskTakeAway();
      break;
    case kMsgHandOver:
      if (yes && target) Request(kMsgHandOver, m_selectedId, 0);
      break;
    case kAskTransferFirst:
      if (yes && target) AskTransferAgain();
      break;
    case kAskTakeAway:
      if (yes) {
        Request(kMsgQuit, kQuitTakeActivity, 0);
      } else if (answer == kAnswerNo) {
        // A no still quits, but leaves the activity behind. Any other answer sends nothing, and
        // the player stays in the clan.
        Request(kMsgQuit, kQuitLeaveActivity, 0);
      }
      break;
    default:
      break;
  }
}
