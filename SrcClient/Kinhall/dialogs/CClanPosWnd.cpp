#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"

#include <string>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"
#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"

namespace {

const char kClassName[] = "CClanPosWnd";

enum : int {
  kCloseButton = 130001,
  kCloseButton2 = 130002,
  kViceLeaderField = 130502,
};

enum : int {
  kPositionViceLeader = 2,
  kFirstHeadPosition = 1,  // codes 1 to 15 name a holder
  kLastHeadPosition = 15,
  kFirstUnitPosition = 16,  // codes 16 to 21 are counted
  kLastUnitPosition = 21,
};

constexpr size_t kCountTextSize = 64;

// A named position: its title field, its default title and rename caption, the custom title of
// the clan record it shows (the rename action id), and its holder fields with their codes.
struct NamedPosition {
  int titleField;
  const char* defaultTitle;
  uint32_t actionId;  // also 1 + the index of its custom title in the clan record
  const char* renameCaption;
  int holderField;
  int holderCode;
  int secondHolderField;  // 0: none
  int secondHolderCode;
};

// A branch or squad: its label with the label's fixed text, its leader (code), and its member
// count with the format and the code counted.
struct Unit {
  int labelField;
  const char* label;
  int leaderField;
  int leaderCode;
  int countField;
  const char* countFormat;
  int countedCode;
};

// In the chart's order. The guard's row shows the sixth custom title and the logistics hall's the
// fifth: the action ids (and the record's titles) go leader, vice leader, spouse, battle hall,
// logistics hall, guard.
const NamedPosition kNamed[CClanPosWnd::kNamedPositionCount] = {
    {130401, gbk::kTitleLeader, 1, gbk::kCaptionRenameLeader, 130402, 1, 0, 0},
    {130501, gbk::kTitleViceLeader, 2, gbk::kCaptionRenameViceLeader, 130502, 2, 0, 0},
    {130601, gbk::kTitleLeaderSpouse, 3, gbk::kCaptionRenameSpouse, 130602, 3, 0, 0},
    {130701, gbk::kTitleBattleHall, 4, gbk::kCaptionRenameBattleHall, 130702, 4, 130703, 7},
    {130801, gbk::kTitleGuard, 6, gbk::kCaptionRenameGuard, 130802, 6, 130803, 9},
    {130901, gbk::kTitleLogisticsHall, 5, gbk::kCaptionRenameLogisticsHall, 130902, 5, 130903, 8},
};

// By the code counted: unit u counts code 16 + u.
const Unit kUnits[CClanPosWnd::kUnitCount] = {
    {131001, gbk::kLabelBranch1Master, 131002, 10, 131301, gbk::kCountBranch1Members, 16},
    {131601, gbk::kLabelBranch2Master, 131602, 11, 131901, gbk::kCountBranch2Members, 17},
    {131201, gbk::kLabelBranch1Master, 131202, 12, 131501, gbk::kCountBranch1Members, 18},
    {131801, gbk::kLabelBranch2Master, 131802, 13, 132101, gbk::kCountBranch2Members, 19},
    {131101, gbk::kLabelSquad1Captain, 131102, 14, 131401, gbk::kCountSquad1Members, 20},
    {131701, gbk::kLabelSquad2Captain, 131702, 15, 132001, gbk::kCountSquad2Members, 21},
};

}  // namespace

int CClanPosWnd::Create(XWindow* parent, IResObject* node, int id) {
  // The two close buttons and the 33 fields (130502, a holder field, is also the vice leaders'
  // button).
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kCloseButton, m_closeButton),
                         Required(kCloseButton2, m_closeButton2),
                         Required(kNamed[0].titleField, m_titleFields[0]),
                         Required(kNamed[0].holderField, m_holderFields[0]),
                         Required(kNamed[1].titleField, m_titleFields[1]),
                         Required(kNamed[1].holderField, m_holderFields[1]),
                         Required(kNamed[2].titleField, m_titleFields[2]),
                         Required(kNamed[2].holderField, m_holderFields[2]),
                         Required(kNamed[3].titleField, m_titleFields[3]),
                         Required(kNamed[3].holderField, m_holderFields[3]),
                         Required(kNamed[3].secondHolderField, m_secondHolderFields[3]),
                         Required(kNamed[4].titleField, m_titleFields[4]),
                         Required(kNamed[4].holderField, m_holderFields[4]),
                         Required(kNamed[4].secondHolderField, m_secondHolderFields[4]),
                         Required(kNamed[5].titleField, m_titleFields[5]),
                         Required(kNamed[5].holderField, m_holderFields[5]),
                         Required(kNamed[5].secondHolderField, m_secondHolderFields[5]),
                         Required(kUnits[0].labelField, m_unitLabels[0]),
                         Required(kUnits[0].leaderField, m_unitLeaders[0]),
                         Required(kUnits[0].countField, m_unitCounts[0]),
                         Required(kUnits[1].labelField, m_unitLabels[1]),
                         Required(kUnits[1].leaderField, m_unitLeaders[1]),
                         Required(kUnits[1].countField, m_unitCounts[1]),
                         Required(kUnits[2].labelField, m_unitLabels[2]),
                         Required(kUnits[2].leaderField, m_unitLeaders[2]),
                         Required(kUnits[2].countField, m_unitCounts[2]),
                         Required(kUnits[3].labelField, m_unitLabels[3]),
                         Required(kUnits[3].leaderField, m_unitLeaders[3]),
                         Required(kUnits[3].countField, m_unitCounts[3]),
                         Required(kUnits[4].labelField, m_unitLabels[4]),
                         Required(kUnits[4].leaderField, m_unitLeaders[4]),
                         Required(kUnits[4].countField, m_unitCounts[4]),
                         Required(kUnits[5].labelField, m_unitLabels[5]),
                         Required(kUnits[5].leaderField, m_unitLeaders[5]),
                         Required(kUnits[5].countField, m_unitCounts[5]),
                         Required(kViceLeaderField, m_viceLeaderField)})) {
    return 0;
  }
  Connect(m_closeButton->Clicked, this, &CClanPosWnd::OnClose);
  Connect(m_closeButton2->Clicked, this, &CClanPosWnd::OnClose);
  Connect(m_titleFields[0]->Clicked, this, &CClanPosWnd::OnRenameLeader);
  Connect(m_titleFields[1]->Clicked, this, &CClanPosWnd::OnRenameViceLeader);
  Connect(m_titleFields[2]->Clicked, this, &CClanPosWnd::OnRenameSpouse);
  Connect(m_titleFields[3]->Clicked, this, &CClanPosWnd::OnRenameBattleHall);
  Connect(m_titleFields[4]->Clicked, this, &CClanPosWnd::OnRenameGuard);
  Connect(m_titleFields[5]->Clicked, this, &CClanPosWnd::OnRenameLogisticsHall);
  Connect(m_viceLeaderField->Clicked, this, &CClanPosWnd::OnViceLeaders);
  Connect(m_unitCounts[0]->Clicked, this, &CClanPosWnd::OnUnit0);
  Connect(m_unitCounts[1]->Clicked, this, &CClanPosWnd::OnUnit1);
  Connect(m_unitCounts[2]->Clicked, this, &CClanPosWnd::OnUnit2);
  Connect(m_unitCounts[3]->Clicked, this, &CClanPosWnd::OnUnit3);
  Connect(m_unitCounts[4]->Clicked, this, &CClanPosWnd::OnUnit4);
  Connect(m_unitCounts[5]->Clicked, this, &CClanPosWnd::OnUnit5);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  SetMovable(false);
  return 1;
}

int CClanPosWnd::OnHook(int, int, int) { return 0; }

void CClanPosWnd::Show(bool show) {
  if (show) {
    // The controller may answer from its cache at once: the chart fills before it shows.
    Listen(kMsgClanRecord);
    Request(kMsgClanRecord, 0, 0);
    Listen(kMsgMemberList);
    Request(kMsgMemberList, 0, 0);
  } else {
    StopListening(kMsgClanRecord);
    StopListening(kMsgMemberList);
  }
  ClanMainWnd::Show(show);
}

int CClanPosWnd::Close() {
  Show(false);
  // Through the window manager, never from a destructor: the manager destroys the windows in
  // reverse slot order, the member list first.
  if (context.IsBound()) {
    if (CClanUnitMembWnd* members = context.Windows().GetCClanUnitMembWnd()) members->Close();
  }
  return 1;
}

bool CClanPosWnd::IsOpenRaise() {
  if (!IsVisible()) return false;
  BringToTopLevel();
  return true;
}

int CClanPosWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  switch (static_cast<uint16_t>(msgId)) {
    case kMsgMemberList:
      Fill(MemberRecordOf(data, extra), MemberListOf(data, extra));
      break;
    case kMsgClanRecord: {
      // A 1035 comes alone after a rename: the holders come from the member list the client
      // holds, so that the chart does not look emptied until the next 1033.
      const MemberList* members = context.IsBound() && context.Clan().HasMemberList()
                                      ? &context.Clan().GetMemberList()
                                      : nullptr;
      Fill(ClanRecordOf(data, extra), members);
      break;
    }
    default:
      break;
  }
  return 1;
}

int CClanPosWnd::GetUnitCount(int unit) const {
  return unit >= 0 && unit < kUnitCount ? m_unitCounters[unit] : 0;
}

void CClanPosWnd::Fill(const ClanRecord* record, const MemberList* members) {
  for (int i = 0; i < kNamedPositionCount; ++i) {
    m_titleFields[i]->SetWindowTextA("");
    m_holderFields[i]->SetWindowTextA("");
    if (m_secondHolderFields[i]) m_secondHolderFields[i]->SetWindowTextA("");
  }
  for (int u = 0; u < kUnitCount; ++u) {
    m_unitLabels[u]->SetWindowTextA(kUnits[u].label);
    m_unitLeaders[u]->SetWindowTextA("");
    m_unitCounts[u]->SetWindowTextA("");
  }

  if (record) {
    SetWindowTextA(record->clanName.c_str());
    for (int i = 0; i < kNamedPositionCount; ++i) {
      const std::string& custom = record->customTitles[kNamed[i].actionId - 1];
      m_titleFields[i]->SetWindowTextA(custom.empty() ? kNamed[i].defaultTitle : custom.c_str());
    }
  }
  if (!members) return;

  // The field that shows the holder of each head position (index = code).
  XWindow* holders[kLastHeadPosition + 1] = {};
  for (int i = 0; i < kNamedPositionCount; ++i) {
    holders[kNamed[i].holderCode] = m_holderFields[i];
    if (kNamed[i].secondHolderField) holders[kNamed[i].secondHolderCode] = m_secondHolderFields[i];
  }
  for (int u = 0; u < kUnitCount; ++u) holders[kUnits[u].leaderCode] = m_unitLeaders[u];

  for (int32_t& counter : m_unitCounters) counter = 0;
  m_viceLeaderCount = 0;
  for (const ClanMember& member : *members) {
    const int code = member.position;  // a byte from the server: only the codes below count
    if (code >= kFirstHeadPosition && code <= kLastHeadPosition) {
      // A later holder of the same position replaces the earlier one.
      holders[code]->SetWindowTextA(member.name.c_str());
      if (code == kPositionViceLeader) ++m_viceLeaderCount;
    } else if (code >= kFirstUnitPosition && code <= kLastUnitPosition) {
      ++m_unitCounters[code - kFirstUnitPosition];
    }
  }
  char text[kCountTextSize];
  for (int u = 0; u < kUnitCount; ++u) {
    FormatBounded(text, sizeof text, kUnits[u].countFormat, static_cast<int>(m_unitCounters[u]));
    m_unitCounts[u]->SetWindowTextA(text);
  }
  if (m_viceLeaderCount > 1) {
    FormatBounded(text, sizeof text, gbk::kCountViceLeaders, static_cast<int>(m_viceLeaderCount));
    m_viceLeaderField->SetWindowTextA(text);
  }
}

void CClanPosWnd::Rename(int index) {
  // Only the leader renames; without clan data the test has no answer and nothing happens.
  if (context.Module().IsClanLeader(0) != 0) return;
  TextInputWnd* input = context.Windows().GetTextInputWnd();
  if (!input) return;
  // A click while the input is open, for whatever position, closes it.
  if (input->IsOpenRaise()) {
    input->Close();
    return;
  }
  input->BeginInput(kNamed[index].actionId, kRenameMaxLength, kNamed[index].renameCaption, "");
}

void CClanPosWnd::ListMembers(int code, XWindow* field, int count) {
  if (count == 0) return;
  CClanUnitMembWnd* members = context.Windows().GetCClanUnitMembWnd();
  if (members) members->ShowUnit(code, field->GetWindowTextA());
}

void CClanPosWnd::OnViceLeaders() {
  ListMembers(kPositionViceLeader, m_viceLeaderField, m_viceLeaderCount);
}

void CClanPosWnd::OnUnit(int unit) {
  ListMembers(kUnits[unit].countedCode, m_unitCounts[unit], m_unitCounters[unit]);
}

void CClanPosWnd::OnClose() { Close(); }
