// MemberAccWnd: the rights editor of the clan leader and the vice leaders.
//
// Flow: the member page sets the return window (the clan panel) and the member to list first,
// then opens the editor, which listens to 1033 and 1051 and asks for the member list. Each member
// list fills the rights list: one row per member (the first member first), columns 2 to 6 the
// rights bits 0 to 4 as check cells, read-only on the rows of the leader and the vice leaders. The
// player's ticks that the server has not confirmed yet survive a refresh, bit by bit. Save sends
// the changed masks as request 1034 (in as many requests as the send buffer needs) and keeps the
// window open; the next member list shows the result. While the editor shows, the clan panel is
// hidden; the editor hiding reopens it, unless the window manager closed them all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

struct ClanMember;
struct ClanRecord;
class ListCtrl;
class MemberList;
class XButton;

class MemberAccWnd : public ClanMainWnd {
 public:
  enum : int {
    kColumnName = 0,
    kColumnSecondText = 1,
    kFirstRightColumn = 2,  // columns 2 to 6: rights bits 0 to 4
    kRightCount = 5,
  };
  // The states of a rights cell.
  enum : int {
    kCellUnticked = 0,
    kCellTicked = 1,
    kCellFixedUnticked = 2,  // read-only
    kCellFixedTicked = 3,
  };
  // Entries of one 1034 request: [count: u32] and 8 bytes an entry fill the 4,096-byte send
  // buffer behind the message header at 511.
  enum : size_t { kMaxEntriesPerRequest = 511 };
  static constexpr uint32_t kRightsMask = (1u << kRightCount) - 1;

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing closes the return window and moves the editor to (140, 100); hiding reopens the
  // return window once.
  void Show(bool show) override;
  // 1033: Fill, and show when it answers true; 1051: Close. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open listens to 1033 and 1051 and asks for the member list (the editor shows
  // when it comes); Close forgets the clan, stops listening, empties the list and hides; Reset
  // forgets the return window, so that the window manager's closing does not reopen the panel.
  int Open() override;
  int Close() override;
  void Reset() override;

  // Set by the member page before Open: the window hidden while this one shows (the clan panel;
  // null for none) and the member to list first (0: the player himself).
  void SetReturnWindow(ClanMainWnd* window) { m_returnWindow = window; }
  void SetFirstMember(uint32_t memberId) { m_firstMember = memberId; }
  ClanMainWnd* GetReturnWindow() const { return m_returnWindow; }
  uint32_t GetFirstMember() const { return m_firstMember; }
  uint32_t GetLeaderId() const { return m_leaderId; }
  uint32_t GetOwnId() const { return m_ownId; }

  // Rebuilds the list from the member list; false (and, for a player who may not edit rights,
  // the editor closes) when there is nothing to show.
  bool Fill(const ClanRecord* record, const MemberList* members);
  // The state of a rights cell of memberId's row that is ticked or not.
  int CellState(uint32_t memberId, bool ticked) const;

 private:
  // The player's own edits of a member's rights: which bits he changed and to what.
  struct Edit {
    uint32_t bits;
    uint32_t values;
  };

  // The leader and the vice leaders edit rights.
  bool PlayerEditsRights() const;
  // A row's member id, the rights the server reported for it (its id's last entry), and the mask
  // it shows: reported with bits 0 to 4 as its cells are ticked (a bit whose column the script
  // left out stays as reported).
  struct RowMasks {
    uint32_t id;
    uint32_t reported;
    uint32_t shown;
    int cells[kRightCount];  // the states of its rights cells, the first cellCount of them
    int cellCount;
  };
  RowMasks ReadRow(int row) const;
  // The edits by member id, looked up for every row of a rebuild: an open-addressed table (linear
  // probing, at most half full); an edit changes at least one bit, so a slot of no bits is free.
  class Edits {
   public:
    // The id's edit set, or replaced (an id listed twice is one member).
    void Set(uint32_t id, Edit edit);
    const Edit* Find(uint32_t id) const;

   private:
    struct Slot {
      uint32_t id = 0;
      Edit edit{0, 0};
    };
    size_t SlotOf(uint32_t id) const { return (id * 2654435769u) >> m_shift; }
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    uint32_t m_shift = 32;  // 32 - log2(m_slots.size())
  };
  // What CellState asks of the player and the clan, asked once for a whole rebuild.
  struct RowRule {
    bool noClan;        // no leader or no player: every cell fixed and unticked
    bool editor;        // the player edits rights
    bool firstEntries;  // each entry of the list is the one a look-up of its id finds
    bool clanDataHeld;  // the controller holds a record or a member list
    int State(bool editableRow, bool ticked) const;
  };
  RowRule MakeRowRule(const MemberList& members) const;
  // Whether the rows shown are the list's members in the order a rebuild gives them (the first
  // member first), each id once, so that each row can be filled anew where it stands.
  bool RowsMatch(const MemberList& members, const ClanMember* first) const;
  // The rows filled anew in place, each keeping its own unsaved ticks (as the rebuild would).
  void RewriteRows(const MemberList& members, const ClanMember* first, const RowRule& rule);
  // The rows made afresh: the player's edits gathered by id, the list emptied and refilled.
  void RebuildRows(const MemberList& members, const ClanMember* first, const RowRule& rule);
  // The member's row, with the player's edit of it (null for none): appended, or for rewrite >= 0
  // that row made anew (current: what it held, whose rights cells stay where they do not
  // change). lastRights: by id, the rights of the id's last entry, for a list in
  // which ids repeat (null when none does: each entry's own rights are its id's).
  void PutRow(int rewrite, const RowMasks* current, const ClanMember& member, const Edit* edit,
              const RowRule& rule, const std::unordered_map<uint32_t, uint32_t>* lastRights);
  // Sends changes in requests of at most kMaxEntriesPerRequest entries; false (the player is
  // told) when a request could not be sent.
  bool SendChanges();
  void OnSave();
  void OnCloseButton();

  XButton* m_closeButton = nullptr;   // 80001
  XButton* m_saveButton = nullptr;    // 80004
  XButton* m_closeButton2 = nullptr;  // 80005
  ListCtrl* m_rightsList = nullptr;   // 80003
  uint32_t m_leaderId = 0;            // from the clan record at each fill; 0 when closed
  uint32_t m_ownId = 0;               // the player, at each fill; 0 when closed
  uint32_t m_firstMember = 0;         // listed first; 0: the player
  // The new masks of a save, (member id, mask) by ascending id.
  std::vector<std::pair<uint32_t, uint32_t>> m_changes;
  ClanMainWnd* m_returnWindow = nullptr;
};
