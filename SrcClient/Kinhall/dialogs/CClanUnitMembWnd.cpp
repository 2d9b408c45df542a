/*
 * Fills a list window with the clan members whose position code equals the one the caller passes.
 * ShowUnit takes the members from the controller and the profession names from the host's game
 * data, and rebuilds the rows on each bound call. Create has to succeed first, because ShowUnit
 * uses the caption and list it finds.
 */
#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "widgets/ListCtrl.h"

namespace {

const char kClassName[] = "CClanUnitMembWnd";

enum : int {
  kCaption = 140001,
  kMemberList = 140002,
};

enum : int { kColumnName = 0, kColumnLevel = 1, kColumnLevelAbove = 2, kColumnProfession = 3 };

// The window stands beside the positions chart: this far right of its script place.
constexpr int kBesideChartOffset = 540;

}  // namespace

int CClanUnitMembWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kCaption, m_caption), Required(kMemberList, m_list)})) {
    return 0;
  }
  // The level columns sort by the level each row gives them as the cells' value.
  m_list->SetColumnNumeric(kColumnLevel, true);
  m_list->SetColumnNumeric(kColumnLevelAbove, true);
  Connect(m_caption->Clicked, this, &CClanUnitMembWnd::OnCaption);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  MoveWindow(kBesideChartOffset, 0);
  SetMovable(false);
  return 1;
}

int CClanUnitMembWnd::OnHook(int, int, int) { return 0; }

// Unbound, the call returns before it touches the caption, the rows or the visibility. The rows
// are cleared before the member list is looked for, so a code nobody holds shows an empty list
// rather than the previous position's members.
void CClanUnitMembWnd::ShowUnit(int code, const char* title) {
  if (!context.IsBound()) return;
  if (title && *title) m_caption->SetWindowTextA(title);
  IHost* host = context.Host();
  IGameData* gameData = host ? host->gameData : nullptr;

  m_list->BeginUpdate();
  m_list->DeleteAllItems();
  const ClanController& clan = context.Clan();
  if (clan.HasMemberList()) {
    for (const ClanMember& member : clan.GetMemberList()) {
      if (member.position != code) continue;
      // Rows are appended, so skipped members leave no gaps: if the second and fifth members
      // match, they become rows 0 and 1.
      const int row = m_list->GetItemCount();
      m_list->InsertItem(row, member.name.c_str(), static_cast<int>(member.id), false);
      m_list->SetItemText(row, kColumnLevel, LevelText(kLevelTierBase, member.level).c_str(),
                          member.level);
      m_list->SetItemText(row, kColumnLevelAbove, LevelText(kLevelTierAbove, member.level).c_str(),
                          member.level);
      // Without a host or its game data the row still appears, with an empty profession.
      const char* profession = gameData ? gameData->GetProfessionName(member.profession) : nullptr;
      m_list->SetItemText(row, kColumnProfession, profession ? profession : "", 0);
    }
  }
  m_list->EndUpdate();
  Show(true);
}

void CClanUnitMembWnd::OnCaption() { Close(); }
