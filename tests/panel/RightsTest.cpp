// The rights windows: the editor's cells for each role, the player's ticks across a refresh, the
// change requests byte for byte (a clan of 1,200 members among them), the window it returns to,
// and the personal rights window of a plain member.
#include <map>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/dialogs/PersonAccWnd.h"
#include "host/trellis/XCheckBox.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;
using testsupport::WireMember;

// The same rights button serves two windows: the leader and the vice leaders get the editor, a
// plain member gets the personal rights window.
enum : int { kRightsButton = 10206, kList = 80003, kSave = 80004, kClose = 80005 };
// The states combine two bits: 1 is the tick and 2 makes the cell read-only, so 3 is a tick that
// cannot be changed.
enum : int { kUnticked = 0, kTicked = 1, kFixedUnticked = 2, kFixedTicked = 3 };

// A leader other than the player, for the tests in which the player is a vice leader or a plain
// member.
constexpr uint32_t kLeader = 20;

// Builds a member as it goes over the wire. The rights mask and the second text are what the
// editor's rows show beside the name.
WireMember W(uint32_t id, const std::string& name, uint8_t position, uint32_t rights,
             const std::string& secondText = "2012-01-01") {
  WireMember m;
  m.id = id;
  m.name = name;
  m.position = position;
  m.rights = rights;
  m.online = 1;
  m.secondText = secondText;
  return m;
}

// Drives the editor and the personal window by messages and clicks. Rows are found by member id
// and not by index, because the editor moves the first member to the top and the list can be
// sorted.
class RightsTest : public DialogTest {
 public:
  MemberAccWnd& Editor() { return *Windows().GetMemberAccWnd(); }
  PersonAccWnd& Own() { return *Windows().GetPersonAccWnd(); }
  ListCtrl& List() { return *Control<ListCtrl>(kList); }

  // The server's clan record and member list, in blocks of at most 255 members.
  void DeliverClan(const std::vector<WireMember>& members, uint32_t leaderId) {
    testsupport::WireClanRecord r;
    r.leaderId = leaderId;
    r.memberCount = static_cast<int16_t>(members.size());
    r.clanKey = kClanKey;
    Deliver(1035, 0, testsupport::ClanRecordPayload(r));
    DeliverMembers(members, leaderId);
  }
  // Sends the list without a record, which is how the tests refresh an editor that is already
  // open. A clan of 1,200 members takes five blocks of at most 255, delivered in order.
  void DeliverMembers(const std::vector<WireMember>& members, uint32_t leaderId) {
    for (const auto& block : testsupport::MemberListBlocks(members, 3, Gbk("凌云阁"), leaderId)) {
      host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
    }
  }
  // The clan panel on the member page, then its rights button.
  void OpenEditor(const std::vector<WireMember>& members, uint32_t leaderId) {
    DeliverClan(members, leaderId);
    Toggle();
    ClickControl(kRightsButton);
    ASSERT_TRUE(Editor().IsVisible());
  }
  // Columns 0 and 1 hold the name and the second text, so bit n of the mask stands in column 2 +
  // n. The state is read from the cell's data, not its text.
  int Cell(uint32_t memberId, int bit) {
    const int row = RowOfId(kList, memberId);
    EXPECT_NE(row, -1) << memberId;
    return List().GetItemData(row, 2 + bit);
  }
  std::vector<int> Cells(uint32_t memberId) {
    std::vector<int> cells;
    for (int bit = 0; bit < 5; ++bit) cells.push_back(Cell(memberId, bit));
    return cells;
  }
  // A click flips the cell, so ticking the same bit twice restores it.
  void Tick(uint32_t memberId, int bit) { ClickCell(kList, RowOfId(kList, memberId), 2 + bit); }
  // A 1034 payload: the count, then (id, mask) pairs.
  static std::vector<uint8_t> RightsPayload(const std::vector<std::pair<uint32_t, uint32_t>>& e) {
    // Each entry takes 8 bytes after the 4 of the count: two entries make 20 bytes.
    Bytes b;
    b.U32(static_cast<uint32_t>(e.size()));
    for (const auto& [id, mask] : e) b.U32(id).U32(mask);
    return b;
  }
};

// ---- the cells ---------------------------------------------------------------------------------

TEST_F(RightsTest, TheRowsOfTheLeaderAndTheViceLeadersAreReadOnlyForEveryEditor) {
  struct Case {
    const char* what;
    uint8_t playerPosition;
    uint32_t leaderId;
  };
  // The player leads (his own row is the leader's), or is a vice leader (his own row a vice's).
  const Case cases[] = {{"leader", 0, kPlayer}, {"vice leader", 2, kLeader}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The masks differ per member so that a mixed-up row shows: 0x05 is bits 0 and 2, 0x09 bits 0
    // and 3, 0x10 bit 4.
    const std::vector<WireMember> members = {
        W(kPlayer, "Me", c.playerPosition, 0x05),
        W(kLeader, "Leader", 1, 0x1F),
        W(30, "Vice", 2, 0x02),
        W(31, "Master", 4, 0x09),
        W(0, "NoId", 0, 0x10),  // id 0 is a member like any other, not the player
    };
    OpenEditor(members, c.leaderId);
    EXPECT_EQ(Cells(kPlayer), (std::vector<int>{3, 2, 3, 2, 2}));
    // Who leads is decided by the record's leader id. Member 20 has position 1 in both cases, but
    // his row is locked only when the record names him.
    if (c.leaderId == kLeader) {
      EXPECT_EQ(Cells(kLeader), (std::vector<int>{3, 3, 3, 3, 3}));
    } else {
      EXPECT_EQ(Cells(kLeader), (std::vector<int>{1, 1, 1, 1, 1}));  // position 1 alone: no leader
    }
    EXPECT_EQ(Cells(30), (std::vector<int>{2, 3, 2, 2, 2}));
    EXPECT_EQ(Cells(31), (std::vector<int>{1, 0, 0, 1, 0}));
    EXPECT_EQ(Cells(0), (std::vector<int>{0, 0, 0, 0, 1}));
    // A member the list does not hold counts as no vice leader.
    EXPECT_EQ(Editor().CellState(999, true), kTicked);
    // CloseAll hides the editor without bringing the panel back, so the Toggle in the next round
    // opens the panel again.
    Windows().CloseAll();
  }
}

TEST_F(RightsTest, WithoutALeaderIdEveryCellIsUntickedAndReadOnly) {
  // The player's position 2 still lets him open the editor, but with leader id 0 the masks are not
  // shown: 0x1F appears as five unticked cells.
  OpenEditor({W(kPlayer, "Me", 2, 0x1F), W(31, "Member", 0, 0x1F)}, 0);
  EXPECT_EQ(Cells(kPlayer), (std::vector<int>{2, 2, 2, 2, 2}));
  EXPECT_EQ(Cells(31), (std::vector<int>{2, 2, 2, 2, 2}));
}

TEST_F(RightsTest, TheRowsShowNameAndSecondTextAndTheFirstMemberComesFirst) {
  // The player stands second in the delivered list, so his place in the first row can come only
  // from the editor moving him there.
  const std::vector<WireMember> members = {W(40, "A", 0, 0, "2012-03-01"),
                                           W(kPlayer, "Me", 0, 0, "2011-01-01"),
                                           W(41, "B", 0, 0, "2012-04-01")};
  OpenEditor(members, kPlayer);  // nothing selected: the player first
  EXPECT_EQ(std::string(List().GetItemText(0, 0)), "Me");
  EXPECT_EQ(std::string(List().GetItemText(0, 1)), "2011-01-01");
  EXPECT_EQ(std::string(List().GetItemText(1, 0)), "A");
  EXPECT_EQ(std::string(List().GetItemText(2, 0)), "B");
  EXPECT_EQ(std::string(Editor().GetWindowTextA()), Gbk("凌云阁"));
  EXPECT_EQ(Editor().GetWindowRect().left, 140);
  EXPECT_EQ(Editor().GetWindowRect().top, 100);

  ClickControl(kClose);
  // Closing the editor brought the member page back, which is what makes this row clickable.
  ClickRow(RowOf(41));  // the member page's selection comes first
  ClickControl(kRightsButton);
  ASSERT_TRUE(Editor().IsVisible());
  EXPECT_EQ(std::string(List().GetItemText(0, 0)), "B");
  // Behind the selected member the others keep the order of the delivered list; the player gets no
  // special place any more.
  EXPECT_EQ(std::string(List().GetItemText(1, 0)), "A");
  EXPECT_EQ(std::string(List().GetItemText(2, 0)), "Me");
}

// ---- edits across a refresh --------------------------------------------------------------------

TEST_F(RightsTest, ThePlayersTicksSurviveARefreshBitByBit) {
  struct Case {
    const char* what;
    uint32_t before;  // the member's mask as first listed
    int bit;          // the bit the player flips
    uint32_t after;   // the mask the refreshed list carries
    std::vector<int> shown;
    Payloads saved;  // what a save then sends
  };
  // A flipped bit stays pending until a list arrives that carries the same value for it. In the
  // fourth case bit 0 is cleared on 0x01 and the server then sends 0x05: the pending bit is still
  // taken off, giving 0x04, while the server's new bit 2 is kept.
  const Case cases[] = {
      {"server unchanged", 0x00, 0, 0x00, {1, 0, 0, 0, 0}, {RightsPayload({{31, 0x01}})}},
      {"server set what the player set", 0x00, 0, 0x01, {1, 0, 0, 0, 0}, {}},
      // The server set the player's bit and another: neither is flipped back.
      {"server set more", 0x00, 0, 0x03, {1, 1, 0, 0, 0}, {}},
      {"server changed another bit", 0x01, 0, 0x05, {0, 0, 1, 0, 0}, {RightsPayload({{31, 0x04}})}},
      {"server cleared the edited bit too", 0x01, 0, 0x00, {0, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor({W(kPlayer, "Me", 0, 0), W(31, "Member", 0, c.before)}, kPlayer);
    Tick(31, c.bit);
    DeliverMembers({W(kPlayer, "Me", 0, 0), W(31, "Member", 0, c.after)}, kPlayer);
    EXPECT_EQ(Cells(31), c.shown);
    ClearSent();
    // Clears the notices of earlier rounds, so the count below is that of this save alone.
    host.Events().ClearFired();
    ClickControl(kSave);
    EXPECT_EQ(Sent(1034), c.saved);
    // Exactly one outcome is allowed: a request without a notice, or the notice that nothing
    // changed without a request.
    EXPECT_EQ(Notices().size(), c.saved.empty() ? 1u : 0u);
    Windows().CloseAll();
  }
}

// Many members' ticks survive a refresh; an id listed twice is one member, whose last row's ticks
// are the ones both his rows show afterwards.
TEST_F(RightsTest, EveryEditedMemberKeepsHisTicksAndAnIdListedTwiceTakesItsLastRows) {
  std::vector<WireMember> members = {W(kPlayer, "Me", 0, 0), W(31, "First", 0, 0),
                                     W(31, "Second", 0, 0)};
  for (uint32_t id = 500; id < 540; ++id) members.push_back(W(id, "M" + std::to_string(id), 0, 0));
  OpenEditor(members, kPlayer);
  ASSERT_EQ(std::string(List().GetItemText(1, 0)), "First");
  ASSERT_EQ(std::string(List().GetItemText(2, 0)), "Second");
  ClickCell(kList, 1, 2 + 0);
  ClickCell(kList, 2, 2 + 1);
  for (uint32_t id = 500; id < 540; ++id) Tick(id, id % 5);
  DeliverMembers(members, kPlayer);
  for (const int row : {1, 2}) {
    SCOPED_TRACE(row);
    std::vector<int> cells;
    for (int bit = 0; bit < 5; ++bit) cells.push_back(List().GetItemData(row, 2 + bit));
    EXPECT_EQ(cells, std::vector<int>({0, 1, 0, 0, 0}));
  }
  for (uint32_t id = 500; id < 540; ++id) {
    SCOPED_TRACE(id);
    std::vector<int> expected(5, 0);
    expected[id % 5] = 1;
    EXPECT_EQ(Cells(id), expected);
  }
}

// A refresh shows every row as the list and the player's unsaved ticks make it, whether the new
// list keeps the members, their order and their number or not: names, second texts, the reported
// rights, each cell's state, and no row selected.
TEST_F(RightsTest, EveryRefreshShowsTheNewListWithTheTicksKeptWhateverChanged) {
  const std::vector<WireMember> before = {
      W(40, "A", 0, 0x00, "2012-03-01"),
      W(kPlayer, "Me", 0, 0x00),
      W(41, "B", 0, 0x1F),
      W(42, "Cee", 2, 0x02),  // a vice leader
      W(43, "D", 0, 0x04, ""),
  };
  struct Case {
    const char* what;
    std::vector<WireMember> after;
  };
  const Case cases[] = {
      {"the same list", before},
      {"same members and order, new texts, rights and positions",
       {W(40, "A longer name", 0, 0x10, "2013"), W(kPlayer, "Me", 0, 0x01),
        W(41, "", 2, 0x00, ""),  // became a vice leader
        W(42, "C", 0, 0x02, "2014-01-01"), W(43, "D", 0, 0x05, "x")}},
      {"reordered",
       {W(43, "D", 0, 0x04, ""), W(41, "B", 0, 0x1F), W(kPlayer, "Me", 0, 0x00),
        W(40, "A", 0, 0x00), W(42, "Cee", 2, 0x02)}},
      {"one left",
       {W(40, "A", 0, 0x00), W(kPlayer, "Me", 0, 0x00), W(41, "B", 0, 0x1F),
        W(42, "Cee", 2, 0x02)}},
      {"one joined",
       {W(40, "A", 0, 0x00), W(kPlayer, "Me", 0, 0x00), W(41, "B", 0, 0x1F), W(42, "Cee", 2, 0x02),
        W(43, "D", 0, 0x04, ""), W(44, "E", 0, 0x08)}},
      {"another member in a row's place",
       {W(40, "A", 0, 0x00), W(kPlayer, "Me", 0, 0x00), W(45, "F", 0, 0x1F), W(42, "Cee", 2, 0x02),
        W(43, "D", 0, 0x04, "")}},
  };
  // The player's clicks: (member, bit), each flipping the bit he saw.
  const std::vector<std::pair<uint32_t, int>> ticks = {{40, 0}, {41, 4}, {43, 2}, {43, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenEditor(before, kPlayer);
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> edits;  // id: (bits, values)
    for (const auto& [id, bit] : ticks) {
      uint32_t rights = 0;
      for (const WireMember& m : before) {
        if (m.id == id) rights = m.rights;
      }
      Tick(id, bit);
      edits[id].first |= 1u << bit;
      edits[id].second |= (~rights) & (1u << bit);
    }
    ClickCell(kList, 1, 0);
    ASSERT_EQ(List().GetCurSel(), 1);
    DeliverMembers(c.after, kPlayer);

    // The player's row first, then the others in the list's order.
    std::vector<WireMember> shown;
    for (const WireMember& m : c.after) {
      if (m.id == kPlayer)
        shown.insert(shown.begin(), m);
      else
        shown.push_back(m);
    }
    ASSERT_EQ(List().GetItemCount(), static_cast<int>(shown.size()));
    EXPECT_EQ(List().GetCurSel(), -1);
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
      const WireMember& m = shown[row];
      SCOPED_TRACE(m.id);
      EXPECT_EQ(std::string(List().GetItemText(row, 0)), m.name);
      EXPECT_EQ(std::string(List().GetItemText(row, 1)), m.secondText);
      EXPECT_EQ(static_cast<uint32_t>(List().GetItemData(row, 0)), m.id);
      EXPECT_EQ(static_cast<uint32_t>(List().GetItemData(row, 1)), m.rights);
      uint32_t mask = m.rights;
      if (const auto edit = edits.find(m.id); edit != edits.end()) {
        mask = (mask & ~edit->second.first) | edit->second.second;
      }
      const bool fixed = m.id == kPlayer || m.position == 2;
      std::vector<int> cells;
      for (int bit = 0; bit < 5; ++bit) {
        const int ticked = (mask >> bit) & 1u ? 1 : 0;
        cells.push_back(fixed ? kFixedUnticked + ticked : ticked);
      }
      std::vector<int> listed;
      for (int bit = 0; bit < 5; ++bit) listed.push_back(List().GetItemData(row, 2 + bit));
      EXPECT_EQ(listed, cells);
    }
    Windows().CloseAll();
  }
}

TEST_F(RightsTest, SortAndScrollSurviveARefreshAndTheScrollStaysWithinTheList) {
  std::vector<WireMember> members = {W(kPlayer, "Me", 0, 0)};
  // The names run from M999 down to M700 while the ids rise, so sorting by name reverses the
  // delivered order. All have three digits, which makes text order and number order agree.
  for (uint32_t i = 0; i < 300; ++i)
    members.push_back(W(1000 + i, "M" + std::to_string(999 - i), 0, 0));
  OpenEditor(members, kPlayer);
  List().SortByHeader(0);
  ScrollTo(List(), 290);
  // The position is read back instead of assumed to be 290, since the list may stop earlier at its
  // last page.
  const int scroll = List().GetScrollPos();
  ASSERT_GT(scroll, 200);
  DeliverMembers(members, kPlayer);
  int col = -1;
  bool ascending = false;
  List().GetSortState(&col, &ascending);
  EXPECT_EQ(col, 0);
  EXPECT_TRUE(ascending);
  EXPECT_EQ(List().GetScrollPos(), scroll);
  // "Me" sorts behind the numbered names, as a letter follows the digits, so the smallest number
  // leads.
  EXPECT_EQ(std::string(List().GetItemText(0, 0)), "M700");

  // A shorter list holds the position at its last page.
  members.resize(40);
  DeliverMembers(members, kPlayer);
  // The old position lies beyond the 40 remaining rows; the largest valid one puts the last row at
  // the bottom of the view.
  EXPECT_EQ(List().GetScrollPos(), 40 - List().GetVisibleCount());
  DeliverMembers({W(kPlayer, "Me", 0, 0), W(5, "Five", 0, 0)}, kPlayer);
  EXPECT_EQ(List().GetScrollPos(), 0);
  EXPECT_EQ(List().GetItemCount(), 2);
}

// ---- saving ------------------------------------------------------------------------------------

TEST_F(RightsTest, SaveSendsTheChangedMasksInAscendingIdOrderWithTheServersOtherBits) {
  // Member 30 has bits set far above the five the editor shows. They have to come back unchanged
  // in the request. He is also listed before 25, so the ascending ids cannot come from the list's
  // order.
  OpenEditor({W(kPlayer, "Me", 0, 0), W(30, "Thirty", 0, 0xA5000000), W(25, "TwentyFive", 0, 0x04),
              W(27, "Untouched", 0, 0x08)},
             kPlayer);
  Tick(30, 0);
  // Together with the next click this turns 0x04 into 0x10: bit 2 goes off and bit 4 on, sent as
  // one entry with the final mask.
  Tick(25, 2);  // cleared
  Tick(25, 4);
  Tick(27, 1);
  Tick(27, 1);  // and back: no change
  ClickControl(kSave);
  const Payloads sent = Sent(1034);
  // Member 27 is missing because his two clicks cancel out; a member counts as changed by his
  // final mask, not by having been clicked.
  EXPECT_EQ(sent, (Payloads{RightsPayload({{25, 0x10}, {30, 0xA5000001}})}));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 20u);
  EXPECT_TRUE(Editor().IsVisible());  // the next member list shows the result
  EXPECT_TRUE(Notices().empty());
}

TEST_F(RightsTest, SaveWithoutChangesShowsNothingChanged) {
  OpenEditor({W(kPlayer, "Me", 0, 0), W(30, "Thirty", 0, 0)}, kPlayer);
  ClickControl(kSave);
  EXPECT_TRUE(Sent(1034).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
}

TEST_F(RightsTest, TheRightsOfTwelveHundredMembersGoInAsManyRequestsAsTheSendBufferNeeds) {
  std::vector<WireMember> members = {W(kPlayer, "Me", 0, 0)};
  // The ids fall from 50000 to 48802, the reverse of the order the requests need. The mask 0x40
  // lies outside the five editable bits and must survive the save.
  for (uint32_t i = 0; i < 1199; ++i) members.push_back(W(50000 - i, "M", 0, 0x40));
  OpenEditor(members, kPlayer);
  // Row 0 is the player's own and read-only, as he leads, so the loop starts at 1. Column 2 is bit
  // 0, which turns 0x40 into 0x41.
  for (int row = 1; row < List().GetItemCount(); ++row) ClickCell(kList, row, 2);
  ClickControl(kSave);

  // 511 entries fill a request; the ids ascend through all of them.
  const Payloads sent = Sent(1034);
  // 1,199 changed members split into 511, 511 and 177. A full request is 4 + 511 * 8 = 4,092
  // bytes.
  ASSERT_EQ(sent.size(), 3u);
  std::vector<std::pair<uint32_t, uint32_t>> all;
  for (uint32_t id = 50000 - 1198; id <= 50000; ++id) all.push_back({id, 0x41});
  EXPECT_EQ(sent[0], RightsPayload({all.begin(), all.begin() + 511}));
  EXPECT_EQ(sent[1], RightsPayload({all.begin() + 511, all.begin() + 1022}));
  EXPECT_EQ(sent[2], RightsPayload({all.begin() + 1022, all.end()}));
  EXPECT_TRUE(Notices().empty());

  // The server's lists confirm them: nothing is pending any more.
  for (size_t i = 1; i < members.size(); ++i) members[i].rights = 0x41;
  // Until this list arrives the edits stay pending even though they were sent; the masks that now
  // match are what clears them.
  DeliverMembers(members, kPlayer);
  ClearSent();
  ClickControl(kSave);
  EXPECT_TRUE(Sent(1034).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("没有修改")});
}

TEST_F(RightsTest, ARequestThatCannotBeSentIsReportedAndTheEditsStay) {
  OpenEditor({W(kPlayer, "Me", 0, 0), W(30, "Thirty", 0, 0)}, kPlayer);
  Tick(30, 3);
  // Makes the connection report a failed send, so the save has to show an error and keep the edit
  // for another try.
  host.Connection().SetSendResult(0);
  ClickControl(kSave);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("错误")});
  EXPECT_EQ(Cell(30, 3), kTicked);
  host.Connection().AnswerLength();
  // Drops what the failed attempt may have recorded, so the check below sees the second save
  // alone.
  ClearSent();
  ClickControl(kSave);
  EXPECT_EQ(Sent(1034), (Payloads{RightsPayload({{30, 0x08}})}));
}

TEST_F(RightsTest, APlayerWhoNoLongerLeadsClosesTheEditorInsteadOfSaving) {
  OpenEditor({W(kPlayer, "Me", 0, 0), W(30, "Thirty", 0, 0)}, kPlayer);
  Tick(30, 0);
  testsupport::WireClanRecord r;
  r.leaderId = 30;  // the leadership went to another member
  Deliver(1035, 0, testsupport::ClanRecordPayload(r));
  // The save looks at the clan data of the moment, not at what held when the editor opened. The
  // tick above makes sure there is something that could have been sent.
  ClickControl(kSave);
  EXPECT_TRUE(Sent(1034).empty());
  EXPECT_FALSE(Editor().IsVisible());
}

TEST_F(RightsTest, AViceLeaderDismissedMeanwhileSeesTheEditorClose) {
  OpenEditor({W(kPlayer, "Me", 2, 0), W(kLeader, "Leader", 1, 0)}, kLeader);
  // Here the member list alone is enough: the player's position drops from 2 to 0, and the editor
  // closes at once without a click.
  DeliverMembers({W(kPlayer, "Me", 0, 0), W(kLeader, "Leader", 1, 0)}, kLeader);
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_EQ(List().GetItemCount(), 0);
}

// ---- the window it returns to ------------------------------------------------------------------

TEST_F(RightsTest, TheEditorHidesThePanelAndHidingItReopensThePanelOnce) {
  const char* const ways[] = {"close", "title close", "escape"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    OpenEditor({W(kPlayer, "Me", 0, 0)}, kPlayer);
    EXPECT_FALSE(Panel().IsVisible());
    const std::string w = way;
    if (w == "close") ClickControl(kClose);
    if (w == "title close") ClickControl(80001);
    if (w == "escape") PressEscape();
    EXPECT_FALSE(Editor().IsVisible());
    EXPECT_TRUE(Panel().IsVisible());
    // Hiding resets what the opening set. With the return window cleared, a later hide has no
    // panel to bring back.
    EXPECT_EQ(Editor().GetReturnWindow(), nullptr);
    EXPECT_EQ(Editor().GetLeaderId(), 0u);
    EXPECT_EQ(Editor().GetOwnId(), 0u);
    EXPECT_EQ(Editor().GetFirstMember(), 0u);
    // Closes the panel that the editor reopened, so that OpenEditor can toggle it open in the next
    // round.
    Toggle();
  }
}

TEST_F(RightsTest, TheWindowManagersClosingDoesNotReopenThePanel) {
  OpenEditor({W(kPlayer, "Me", 0, 0)}, kPlayer);
  Windows().CloseAll();
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_FALSE(Panel().IsVisible());
}

TEST_F(RightsTest, AVoidClanClosesTheEditor) {
  OpenEditor({W(kPlayer, "Me", 0, 0)}, kPlayer);
  host.Connection().Clear();
  Deliver(1051, 0);
  EXPECT_FALSE(Editor().IsVisible());
  EXPECT_FALSE(Panel().IsVisible());
  // The panel it would return to is not opened on the way: it would ask for the member list of
  // the clan that is gone.
  EXPECT_EQ(host.Connection().Count(), 0u);
  Deliver(1033, 0, MemberListPayload(2 | 4, {{kPlayer, "Me"}}, 3, "Clan", kPlayer));
  EXPECT_FALSE(Editor().IsVisible());  // no longer listening
}

// ---- the personal rights window ----------------------------------------------------------------

TEST_F(RightsTest, APlainMemberSeesHisOwnRightsReadOnlyBitTwoOnTheSecondBox) {
  struct Case {
    uint32_t rights;
    std::vector<int> boxes;  // 90020 to 90024
  };
  // The boxes are not in bit order: bit 1 (0x02) ticks the third box, 90022, and bit 2 (0x04) the
  // second, 90021. 0xFFFFFFE0 has each bit set except the lowest five and must tick nothing.
  const Case cases[] = {{0x01, {1, 0, 0, 0, 0}}, {0x02, {0, 0, 1, 0, 0}},
                        {0x04, {0, 1, 0, 0, 0}}, {0x08, {0, 0, 0, 1, 0}},
                        {0x10, {0, 0, 0, 0, 1}}, {0xFFFFFFE0, {0, 0, 0, 0, 0}},
                        {0x1F, {1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights);
    DeliverClan({W(kLeader, "Leader", 1, 0), W(kPlayer, "Me", 0, c.rights)}, kLeader);
    Toggle();
    ClickControl(kRightsButton);
    ASSERT_TRUE(Own().IsVisible());
    EXPECT_EQ(Own().GetWindowRect().left, 5);
    EXPECT_EQ(Own().GetWindowRect().top, 100);
    EXPECT_EQ(std::string(Own().GetWindowTextA()), Gbk("凌云阁"));
    XEdit* name = Control<XEdit>(90003);
    // The name is the player's own from the game, not the "Me" that the member list carries for
    // him.
    EXPECT_EQ(std::string(name->GetText()), Gbk("测试玩家"));
    EXPECT_TRUE(name->IsReadOnly());
    EXPECT_FALSE(name->IsEnabled());
    std::vector<int> boxes;
    for (int id = 90020; id <= 90024; ++id) {
      boxes.push_back(Control<XCheckBox>(id)->GetCheck());
      EXPECT_FALSE(Control<XCheckBox>(id)->IsEnabled()) << id;
    }
    EXPECT_EQ(boxes, c.boxes);
    // The second row of boxes stays unticked and disabled whatever the rights are, even with 0x1F.
    for (int id = 90040; id <= 90044; ++id) {
      EXPECT_EQ(Control<XCheckBox>(id)->GetCheck(), 0) << id;
      EXPECT_FALSE(Control<XCheckBox>(id)->IsEnabled()) << id;
    }
    EXPECT_FALSE(Control<XWindow>(90005)->IsEnabled());
    EXPECT_FALSE(Control<XWindow>(90007)->IsEnabled());
    // Clicking a box changes nothing.
    ClickControl(90020);
    EXPECT_EQ(Control<XCheckBox>(90020)->GetCheck(), c.boxes[0]);
    Toggle();
  }
}

TEST_F(RightsTest, ThePersonalWindowClosesByItsButtonsAndWhenTheClanIsVoid) {
  DeliverClan({W(kLeader, "Leader", 1, 0), W(kPlayer, "Me", 0, 1)}, kLeader);
  Toggle();
  // The panel stays open behind this window, unlike with the editor, so the rights button can be
  // clicked again without a Toggle.
  for (int button : {90001, 90008, 90009}) {
    SCOPED_TRACE(button);
    ClickControl(kRightsButton);
    ASSERT_TRUE(Own().IsVisible());
    ClickControl(button);
    EXPECT_FALSE(Own().IsVisible());
  }
  ClickControl(kRightsButton);
  ASSERT_TRUE(Own().IsVisible());
  Deliver(1051, 0);
  EXPECT_FALSE(Own().IsVisible());
}

TEST_F(RightsTest, EachWindowClosesItselfForAPlayerItIsNotFor) {
  DeliverClan({W(kPlayer, "Me", 0, 1), W(30, "Other", 0, 0)}, kPlayer);
  // Open is called directly because the button would choose the matching window by itself; here
  // each window has to refuse on its own.
  Own().Open();  // the leader has the editor, not this window
  EXPECT_FALSE(Own().IsVisible());
  DeliverClan({W(kLeader, "Leader", 1, 0), W(kPlayer, "Me", 0, 1)}, kLeader);
  Editor().Open();  // a plain member has this window, not the editor
  EXPECT_FALSE(Editor().IsVisible());
  // The refused editor must not leave rows behind, although the clan data it could list is loaded.
  EXPECT_EQ(List().GetItemCount(), 0);
}

}  // namespace
}  // namespace paneltest
