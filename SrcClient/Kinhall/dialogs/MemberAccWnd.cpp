#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"

#include <algorithm>
#include <array>
#include <string_view>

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
constexpr uint8_t kPositionViceLeader = 2;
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
           Required(kCloseButton2, m_closeButton2), Required(kRightsList, m_rightsList)})) {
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
  Show(false);
  return 1;
}

void MemberAccWnd::Reset() { m_returnWindow = nullptr; }

bool MemberAccWnd::PlayerEditsRights() const {
  IClanModule& module = context.Module();
  return module.IsClanLeader(0) == 0 || module.IsViceLeader(0) == 0;
}

int MemberAccWnd::CellState(uint32_t memberId, bool ticked) const {
  const ClanController& clan = context.Clan();
  // The controller's test takes the id as it is (the module's reads 0 as the player); a member
  // missing from the list is no vice leader.
  const bool editableRow = memberId != m_leaderId && clan.IsViceLeader(memberId) != 0;
  return MakeRowRule(clan.GetMemberList()).State(editableRow, ticked);
}

MemberAccWnd::RowMasks MemberAccWnd::ReadRow(int row) const {
  // The row's cells in one read: its id and reported rights, then its rights cells.
  int data[kFirstRightColumn + kRightCount];
  const int read = m_rightsList->GetRowData(row, 0, kFirstRightColumn + kRightCount, data);
  RowMasks masks;
  // A script with fewer columns reads the key column for them, as GetItemData does.
  masks.id = static_cast<uint32_t>(
      read > kColumnName ? data[kColumnName] : m_rightsList->GetItemData(row, kColumnName));
  masks.reported = static_cast<uint32_t>(read > kColumnSecondText
                                             ? data[kColumnSecondText]
                                             : m_rightsList->GetItemData(row, kColumnSecondText));
  masks.shown = masks.reported;
  masks.cellCount = 0;
  for (int k = 0; k < kRightCount; ++k) {
    // A right whose column the script left out cannot be edited: it stays as reported.
    if (kFirstRightColumn + k >= read) break;
    masks.cells[k] = data[kFirstRightColumn + k];
    masks.cellCount = k + 1;
    if (IsTicked(data[kFirstRightColumn + k])) {
      masks.shown |= 1u << k;
    } else {
      masks.shown &= ~(1u << k);
    }
  }
  return masks;
}

MemberAccWnd::RowRule MemberAccWnd::MakeRowRule(const MemberList& members) const {
  const ClanController& clan = context.Clan();
  RowRule rule;
  rule.noClan = m_leaderId == 0 || m_ownId == 0;
  rule.editor = PlayerEditsRights();
  rule.firstEntries = &members == &clan.GetMemberList() && !members.HasRepeatedIds();
  rule.clanDataHeld = clan.IsClanLeader(m_leaderId) != -1;
  return rule;
}

// A rights cell's state: fixed without clan data, editable only on an editable row of an editor.
int MemberAccWnd::RowRule::State(bool editableRow, bool ticked) const {
  if (noClan) return kCellFixedUnticked;
  if (editor && editableRow) return ticked ? kCellTicked : kCellUnticked;
  return ticked ? kCellFixedTicked : kCellFixedUnticked;
}

void MemberAccWnd::Edits::Set(uint32_t id, Edit edit) {
  if (2 * (m_count + 1) > m_slots.size()) Grow();
  const size_t mask = m_slots.size() - 1;
  for (size_t i = SlotOf(id);; i = (i + 1) & mask) {
    Slot& slot = m_slots[i];
    if (slot.edit.bits == 0) {
      slot.id = id;
      slot.edit = edit;
      ++m_count;
      return;
    }
    if (slot.id == id) {
      slot.edit = edit;
      return;
    }
  }
}

const MemberAccWnd::Edit* MemberAccWnd::Edits::Find(uint32_t id) const {
  if (m_count == 0) return nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t i = SlotOf(id);; i = (i + 1) & mask) {
    const Slot& slot = m_slots[i];
    if (slot.edit.bits == 0) return nullptr;
    if (slot.id == id) return &slot.edit;
  }
}

void MemberAccWnd::Edits::Grow() {
  std::vector<Slot> old;
  old.swap(m_slots);
  const size_t size = old.empty() ? 16 : 2 * old.size();
  m_slots.resize(size);
  m_shift = 32;
  for (size_t n = size; n > 1; n /= 2) --m_shift;
  m_count = 0;
  for (const Slot& slot : old) {
    if (slot.edit.bits != 0) Set(slot.id, slot.edit);
  }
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

  if (m_firstMember == 0) m_firstMember = m_ownId;
  const RowRule rule = MakeRowRule(*members);
  const ClanMember* first = members->Find(m_firstMember);
  m_rightsList->BeginUpdate();
  if (sortColumn == -1 && RowsMatch(*members, first)) {
    RewriteRows(*members, first, rule);
  } else {
    RebuildRows(*members, first, rule);
  }
  m_rightsList->EndUpdate();
  if (sortColumn != -1) m_rightsList->SortItems(sortColumn, ascending);
  // The scroll bar holds the position within the new list's range.
  m_rightsList->SetScrollPos(scrollPos);
  return true;
}

bool MemberAccWnd::RowsMatch(const MemberList& members, const ClanMember* first) const {
  // An id listed twice shares one edit among its rows, which only the rebuild's table gives.
  if (members.HasRepeatedIds() || m_rightsList->GetKeyColumn() != kColumnName) return false;
  // Rights cells that take every state, and no column after them that a rebuild would empty.
  const int columns = m_rightsList->GetColumnCount();
  if (columns > kFirstRightColumn + kRightCount) return false;
  for (int col = kFirstRightColumn; col < columns; ++col) {
    if (m_rightsList->GetColumn(col)->itemType != kListItemFourState) return false;
  }
  const int rows = m_rightsList->GetItemCount();
  if (static_cast<size_t>(rows) != members.size()) return false;
  int row = 0;
  if (first) {
    if (rows == 0 || static_cast<uint32_t>(m_rightsList->GetItemData(0, kColumnName)) != first->id)
      return false;
    row = 1;
  }
  for (const ClanMember& member : members) {
    if (first && member.id == first->id) continue;
    if (static_cast<uint32_t>(m_rightsList->GetItemData(row, kColumnName)) != member.id) {
      return false;
    }
    ++row;
  }
  return true;
}

void MemberAccWnd::RewriteRows(const MemberList& members, const ClanMember* first,
                               const RowRule& rule) {
  // Each row already shows its member: its own cells tell the player's edits, and it is filled
  // anew where it stands.
  m_rightsList->ReuseRows();
  m_rightsList->ResetSort();
  int row = 0;
  const auto rewrite = [&](const ClanMember& member) {
    const RowMasks masks = ReadRow(row);
    const uint32_t bits = (masks.shown ^ masks.reported) & kRightsMask;
    const Edit edit{bits, masks.shown & bits};
    PutRow(row, &masks, member, bits != 0 ? &edit : nullptr, rule, nullptr);
    ++row;
  };
  if (first) rewrite(*first);
  for (const ClanMember& member : members) {
    if (first && member.id == first->id) continue;
    rewrite(member);
  }
}

void MemberAccWnd::RebuildRows(const MemberList& members, const ClanMember* first,
                               const RowRule& rule) {
  // The player's edits not yet confirmed, bit by bit: where a row differs from what the server
  // reported, the player ticked or cleared that bit.
  Edits edits;
  const int rows = m_rightsList->GetItemCount();
  for (int row = 0; row < rows; ++row) {
    const RowMasks masks = ReadRow(row);
    const uint32_t bits = (masks.shown ^ masks.reported) & kRightsMask;
    if (bits != 0) edits.Set(masks.id, Edit{bits, masks.shown & bits});
  }

  m_rightsList->DeleteAllItems();
  m_rightsList->ResetSort();
  // Each row keeps the rights the server reported for its member as the value of its second
  // text: an id listed twice is one member, whose last entry counts.
  std::unordered_map<uint32_t, uint32_t> lastRights;
  if (members.HasRepeatedIds()) {
    lastRights.reserve(members.size());
    for (const ClanMember& member : members) lastRights[member.id] = member.rights;
  }
  const auto* repeated = members.HasRepeatedIds() ? &lastRights : nullptr;
  if (first) PutRow(-1, nullptr, *first, edits.Find(first->id), rule, repeated);
  for (const ClanMember& member : members) {
    if (first && member.id == first->id) continue;
    PutRow(-1, nullptr, member, edits.Find(member.id), rule, repeated);
  }
}

void MemberAccWnd::PutRow(int rewrite, const RowMasks* current, const ClanMember& member,
                          const Edit* edit, const RowRule& rule,
                          const std::unordered_map<uint32_t, uint32_t>* lastRights) {
  uint32_t shown = member.rights;
  if (edit) {
    // An edited bit shows the player's value; the others what the server says now.
    shown = (member.rights & ~edit->bits) | edit->values;
  }
  uint32_t reported = member.rights;
  if (lastRights) {
    const auto last = lastRights->find(member.id);
    if (last != lastRights->end()) reported = last->second;
  }
  const int row = rewrite >= 0 ? rewrite : m_rightsList->GetItemCount();
  if (m_rightsList->GetKeyColumn() == kColumnName) {
    // Name and second text in one go.
    const std::string_view texts[] = {member.name, member.secondText};
    const int values[] = {static_cast<int>(member.id), static_cast<int>(reported)};
    if (rewrite >= 0) {
      m_rightsList->RewriteRow(row, texts, values, 2, false);
    } else {
      m_rightsList->InsertRow(row, texts, values, 2, false);
    }
  } else {
    m_rightsList->InsertItem(row, member.name.c_str(), static_cast<int>(member.id), false);
    m_rightsList->SetItemText(row, kColumnSecondText, member.secondText.c_str(),
                              static_cast<int>(reported));
  }
  // The leader's and the vice leaders' rows are fixed (as CellState says). While each entry is the
  // one a look-up finds, the entry's own position tells a vice leader.
  bool viceLeader = false;
  if (rule.firstEntries) {
    viceLeader = rule.clanDataHeld && member.position == kPositionViceLeader;
  } else {
    viceLeader = context.Clan().IsViceLeader(member.id) == 0;
  }
  const bool editableRow = member.id != m_leaderId && !viceLeader;
  int states[kRightCount];
  for (int k = 0; k < kRightCount; ++k)
    states[k] = rule.State(editableRow, ((shown >> k) & 1u) != 0);
  if (current && std::equal(states, states + current->cellCount, current->cells)) return;
  m_rightsList->SetItemImages(row, kFirstRightColumn, states, kRightCount);
}

void MemberAccWnd::OnSave() {
  if (!PlayerEditsRights()) {
    Close();
    return;
  }
  m_changes.clear();
  const int rows = m_rightsList->GetItemCount();
  for (int row = 0; row < rows; ++row) {
    const RowMasks masks = ReadRow(row);
    if (masks.shown != masks.reported) m_changes.emplace_back(masks.id, masks.shown);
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
