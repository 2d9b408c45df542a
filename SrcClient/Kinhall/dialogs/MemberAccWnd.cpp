#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"

#include <algorithm>
#include <array>

#include "SrcClient/Kinhall/base/ModuleAssert.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "widgets/ListCtrl.h"

namespace {

const char kClassName[] = "MemberAccWnd";

enum : int {
  kCloseButton = 80001,
  kRightsList = 80003,
  kSaveButton = 80004,
  kCloseButton2 = 80005,
};

constexpr POINT kEditorOrigin{140, 100};
constexpr size_t kEntrySize = 8;  // [member id: u32][rights mask: u32]
constexpr size_t kRequestSize = 4 + MemberAccWnd::kMaxEntriesPerRequest * kEntrySize;

bool IsTicked(int state) {
  return state == MemberAccWnd::kCellTicked || state == MemberAccWnd::kCellFixedTicked;
}

}  // namespace

int MemberAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kCloseButton, m_closeButton), Required(kSaveButton, m_saveButton),
           Required(kCloseButton2, m_closeButton2), Required(kRightsList, m_rightsList)}) ||
      m_rightsList->GetColumnCount() < kFirstRightColumn + kRightCount) {
    return 0;
  }
  Connect(m_closeButton->Clicked, this, &MemberAccWnd::OnCloseButton);
  Connect(m_closeButton2->Clicked, this, &MemberAccWnd::OnCloseButton);
  Connect(m_saveButton->Clicked, this, &MemberAccWnd::OnSave);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

void MemberAccWnd::Show(bool show) {
  if (show) {
    if (m_returnWindow) m_returnWindow->Close();
    MoveTopLeftTo(kEditorOrigin);
  } else if (ClanMainWnd* window = m_returnWindow) {
    // Once: the window reopened does not come back when the editor hides again.
    m_returnWindow = nullptr;
    window->Open();
  }
  ClanMainWnd::Show(show);
}

int MemberAccWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  switch (static_cast<uint16_t>(msgId)) {
    case kMsgMemberList:
      if (Fill(MemberRecordOf(data, extra), MemberListOf(data, extra))) Show(true);
      break;
    case kMsgClanVoid:
      // Nothing to return to: the panel would open on the way out and ask for the member list
      // of the clan that is gone.
      m_returnWindow = nullptr;
      Close();
      break;
    default:
      break;
  }
  return 1;
}

int MemberAccWnd::Open() {
  Listen(kMsgMemberList);
  Listen(kMsgClanVoid);
  // The editor shows when the list comes, maybe at once from the controller's cache.
  Request(kMsgMemberList, 0, 0);
  return 1;
}

int MemberAccWnd::Close() {
  m_leaderId = 0;
  m_ownId = 0;
  m_firstMember = 0;
  StopListening(kMsgMemberList);
  StopListening(kMsgClanVoid);
  if (m_rightsList) {
    m_rightsList->DeleteAllItems();
    m_rightsList->ResetSort();
  }
  m_reportedRights.clear();
  Show(false);
  return 1;
}

void MemberAccWnd::Reset() { m_returnWindow = nullptr; }

bool MemberAccWnd::PlayerEditsRights() const {
  IClanModule& module = context.Module();
  return module.IsClanLeader(0) == 0 || module.IsViceLeader(0) == 0;
}

int MemberAccWnd::CellState(uint32_t memberId, bool ticked) const {
  if (m_leaderId == 0 || m_ownId == 0) return kCellFixedUnticked;
  if (!PlayerEditsRights()) return ticked ? kCellFixedTicked : kCellFixedUnticked;
  // The controller's test takes the id as it is (the module's reads 0 as the player); a member
  // missing from the list is no vice leader.
  const bool viceLeader = context.Clan().IsViceLeader(memberId) == 0;
  if (memberId != m_leaderId && !viceLeader) return ticked ? kCellTicked : kCellUnticked;
  return ticked ? kCellFixedTicked : kCellFixedUnticked;
}

uint32_t MemberAccWnd::ShownMask(int row, uint32_t reported) const {
  uint32_t mask = reported & ~kRightsMask;
  for (int k = 0; k < kRightCount; ++k) {
    if (IsTicked(m_rightsList->GetItemData(row, kFirstRightColumn + k))) mask |= 1u << k;
  }
  return mask;
}

bool MemberAccWnd::Fill(const ClanRecord* record, const MemberList* members) {
  if (!record || !members) return false;
  if (!PlayerEditsRights()) {
    Close();
    return false;
  }
  SetWindowTextA(record->clanName.c_str());
  m_leaderId = record->leaderId;
  m_ownId = context.PlayerId();

  int sortColumn = -1;
  bool ascending = true;
  m_rightsList->GetSortState(&sortColumn, &ascending);
  const int scrollPos = m_rightsList->GetScrollPos();

  // The player's edits not yet confirmed, bit by bit: where a row differs from what the server
  // reported, the player ticked or cleared that bit.
  Edits edits;
  for (int row = 0; row < m_rightsList->GetItemCount(); ++row) {
    const uint32_t id = static_cast<uint32_t>(m_rightsList->GetItemData(row, kColumnName));
    const auto reported = m_reportedRights.find(id);
    if (reported == m_reportedRights.end()) continue;
    const uint32_t shown = ShownMask(row, reported->second);
    const uint32_t bits = (shown ^ reported->second) & kRightsMask;
    if (bits != 0) edits[id] = Edit{bits, shown & bits};
  }

  m_rightsList->BeginUpdate();
  m_rightsList->DeleteAllItems();
  m_rightsList->ResetSort();
  m_reportedRights.clear();
  m_reportedRights.reserve(members->size());
  if (m_firstMember == 0) m_firstMember = m_ownId;
  const ClanMember* first = members->Find(m_firstMember);
  if (first) AddRow(*first, edits);
  for (const ClanMember& member : *members) {
    if (first && member.id == m_firstMember) continue;
    AddRow(member, edits);
  }
  m_rightsList->EndUpdate();
  if (sortColumn != -1) m_rightsList->SortItems(sortColumn, ascending);
  // The scroll bar holds the position within the new list's range.
  m_rightsList->SetScrollPos(scrollPos);
  return true;
}

void MemberAccWnd::AddRow(const ClanMember& member, const Edits& edits) {
  uint32_t shown = member.rights;
  const auto edit = edits.find(member.id);
  if (edit != edits.end()) {
    // An edited bit shows the player's value; the others what the server says now.
    shown = (member.rights & ~edit->second.bits) | edit->second.values;
  }
  const int row = m_rightsList->GetItemCount();
  m_rightsList->InsertItem(row, member.name.c_str(), static_cast<int>(member.id), false);
  m_rightsList->SetItemText(row, kColumnSecondText, member.secondText.c_str(), 0);
  for (int k = 0; k < kRightCount; ++k) {
    m_rightsList->SetItemImage(row, kFirstRightColumn + k,
                               CellState(member.id, ((shown >> k) & 1u) != 0));
  }
  m_reportedRights[member.id] = member.rights;
}

void MemberAccWnd::OnSave() {
  if (!PlayerEditsRights()) {
    Close();
    return;
  }
  m_changes.clear();
  for (int row = 0; row < m_rightsList->GetItemCount(); ++row) {
    const uint32_t id = static_cast<uint32_t>(m_rightsList->GetItemData(row, kColumnName));
    const auto reported = m_reportedRights.find(id);
    if (reported == m_reportedRights.end()) continue;
    const uint32_t shown = ShownMask(row, reported->second);
    if (shown != reported->second) m_changes.emplace_back(id, shown);
  }
  // In ascending id order; an id listed twice is one member, whose last row counts.
  std::stable_sort(m_changes.begin(), m_changes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  size_t kept = 0;
  for (const auto& change : m_changes) {
    if (kept > 0 && m_changes[kept - 1].first == change.first) {
      m_changes[kept - 1] = change;
    } else {
      m_changes[kept++] = change;
    }
  }
  m_changes.resize(kept);
  if (m_changes.empty()) {
    context.Notice(gbk::kNoticeNothingChanged);
    return;
  }
  SendChanges();
  // The rows keep the player's ticks until the server's next member list confirms them; a save
  // that did not go out can be tried again.
  m_changes.clear();
}

bool MemberAccWnd::SendChanges() {
  std::array<uint8_t, kRequestSize> payload;
  auto next = m_changes.begin();
  while (next != m_changes.end()) {
    size_t count = 0;
    for (auto it = next; it != m_changes.end() && count < kMaxEntriesPerRequest; ++it) ++count;
    ByteWriter writer(payload.data(), payload.size());
    writer.U32(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i, ++next) {
      writer.U32(next->first);
      writer.U32(next->second);
    }
    KH_ASSERT(writer.ok());
    if (!context.Module().SendClanMessage(kMsgMemberRights, payload.data(), writer.size())) {
      context.Notice(gbk::kNoticeError);
      return false;
    }
  }
  return true;
}

void MemberAccWnd::OnCloseButton() { Close(); }
