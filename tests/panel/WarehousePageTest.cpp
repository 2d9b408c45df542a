// The warehouse page: the record the server sends (1057), decoded by the page into five columns,
// money in gold, silver and copper, short and odd payloads, the refresh button with the request
// throttle, and the rights the request needs.
//
// The panel's warehouse tab (10030) is inert: a click on it shows nothing. The tests show the page
// through the panel's own switch, the operation the other tabs call.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/panel/WarehousePage.h"
#include "platform/win32/TestClock.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

constexpr uint32_t kWarehouseRight = 1u << 3;
constexpr uint32_t kWarehouseRightAlt = 1u << 4;
constexpr DWORD kStart = 100000;

struct Entry {
  std::string name;  // GBK; written as a 32-byte field unless raw
  uint32_t itemId;
  int32_t amount;
  std::string text;  // a 20-byte field
  uint8_t operation;
};

// The 61 bytes of one entry.
std::vector<uint8_t> EntryBytes(const Entry& e) {
  Bytes b;
  b.Text(e.name, 32).U32(e.itemId).U32(static_cast<uint32_t>(e.amount)).Text(e.text, 20);
  b.U8(e.operation);
  return b;
}

// A 1057 payload: the count, then the entries.
std::vector<uint8_t> LogPayload(int16_t count, const std::vector<Entry>& entries) {
  Bytes b;
  b.U16(static_cast<uint16_t>(count));
  for (const Entry& e : entries) b.Append(EntryBytes(e));
  return b;
}

std::vector<uint8_t> LogPayload(const std::vector<Entry>& entries) {
  return LogPayload(static_cast<int16_t>(entries.size()), entries);
}

class WarehouseTest : public PanelTest {
 public:
  WarehouseTest() { SetTickCountForTesting(kStart); }
  ~WarehouseTest() override { UseRealTickCount(); }

  // The panel open on the warehouse page for a player with these rights; nothing sent yet but
  // the page's own request.
  void OpenWarehouse(uint32_t rights) {
    Member player{kPlayer, Gbk("我")};
    player.rights = rights;
    LoadClan({player}, kPlayer);
    Toggle();
    ClearSent();
    Panel().SwitchTo(10030);
  }
  WarehousePage& Page() { return *Control<WarehousePage>(10300); }
  ListCtrl& Records() { return *Control<ListCtrl>(10302); }
  // The five texts of a row.
  std::vector<std::string> Row(int row) {
    std::vector<std::string> texts;
    for (int col = 0; col < WarehousePage::kColumnCount; ++col) {
      const char* text = Records().GetItemText(row, col);
      texts.push_back(text ? text : "<null>");
    }
    return texts;
  }
  size_t ConversionErrors(int line) {
    const std::string text = Gbk("消息转换错误 ") + std::to_string(line) + ",WarehousePage";
    size_t n = 0;
    for (const sandbox::LogLine& logged : host.Log().Lines()) n += logged.text == text ? 1 : 0;
    return n;
  }
};

TEST_F(WarehouseTest, ShowingThePageAsksOnceShowsAtOnceAndAVisiblePageAsksNoMore) {
  DWORD now = kStart;
  for (uint32_t rights : {kWarehouseRight, kWarehouseRightAlt}) {
    SCOPED_TRACE(rights);
    SetTickCountForTesting(now);
    OpenWarehouse(rights);
    EXPECT_EQ(Sent(1057), (Payloads{{0}}));
    EXPECT_TRUE(Page().IsVisible()) << "the page does not wait for the record";
    EXPECT_EQ(VisiblePage(), &Page());
    SetTickCountForTesting(now + 10000);
    Panel().SwitchTo(10030);
    EXPECT_EQ(Sent(1057).size(), 1u) << "a visible page asks nothing";
    Toggle();  // closes the panel, and the page with it
    EXPECT_FALSE(Page().IsVisible());
    now += 20000;
  }
}

TEST_F(WarehouseTest, EachEntryFillsFiveColumnsAndDepositsAreHighlighted) {
  OpenWarehouse(kWarehouseRight);
  Deliver(1057, 0,
          LogPayload({
              {Gbk("慕容云海"), 0, 1234567, "05-06 20:15", 1},
              {Gbk("钱多多"), 1001, 3, "05-06 21:02", 2},
              {Gbk("许如意"), 9999, 4, Gbk("备注"), 7},  // an item the host does not know
              {"", 2001, 0, "", 0},
          }));
  ASSERT_EQ(Records().GetItemCount(), 4);
  EXPECT_EQ(Row(0), (std::vector<std::string>{Gbk("慕容云海"), Gbk("金钱"), Gbk("123金45银67铜"),
                                              "05-06 20:15", Gbk("存入")}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{Gbk("钱多多"), Gbk("金创药"), "3", "05-06 21:02",
                                              Gbk("取出")}));
  EXPECT_EQ(Row(2), (std::vector<std::string>{Gbk("许如意"), "", "4", Gbk("备注"), Gbk("错误")}));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"", Gbk("铁剑"), "0", "", Gbk("错误")}));
  const bool highlighted[] = {true, false, false, false};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Records().GetItemSpecial(row), highlighted[row]);
  EXPECT_EQ(Sent(1057).size(), 1u);
}

TEST_F(WarehouseTest, MoneyReadsInGoldSilverAndCopperWithoutTheZeroParts) {
  const struct {
    uint32_t itemId;
    int32_t amount;
    const char* text;  // UTF-8
  } cases[] = {
      {0, 1234567, "123金45银67铜"},
      {0, 10000, "1金"},
      {0, 10001, "1金1铜"},
      {0, 10100, "1金1银"},
      {0, 100, "1银"},
      {0, 99, "99铜"},
      {0, 1, "1铜"},
      {0, 0, ""},
      {0, -5, ""},
      {0, -1234567, ""},
      {0, 2147483647, "214748金36银47铜"},
      {5, 3, "3"},  // items in decimal
      {5, 0, "0"},
      {5, -2, "-2"},
      {1001, 1234567, "1234567"},
  };
  std::vector<Entry> entries;
  for (const auto& c : cases) entries.push_back({"n", c.itemId, c.amount, "", 1});
  OpenWarehouse(kWarehouseRight);
  Deliver(1057, 0, LogPayload(entries));
  ASSERT_EQ(Records().GetItemCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].amount);
    EXPECT_EQ(Records().GetItemText(static_cast<int>(i), 2), Gbk(cases[i].text));
    // The amount column is numeric: its cell carries the amount, which a sort goes by.
    EXPECT_EQ(Records().GetItemData(static_cast<int>(i), 2), cases[i].amount);
  }
  EXPECT_TRUE(Records().GetColumn(2)->numeric);
}

TEST_F(WarehouseTest, TextFieldsAreReadWithinTheirFields) {
  OpenWarehouse(kWarehouseRight);
  // A name of 32 bytes and a text of 20 without their zero bytes: each ends with its field.
  Bytes b;
  b.U16(1).Raw(std::string(32, 'N')).U32(0).U32(5).Raw(std::string(20, 'T')).U8(1);
  Deliver(1057, 0, b);
  ASSERT_EQ(Records().GetItemCount(), 1);
  EXPECT_EQ(Row(0), (std::vector<std::string>{std::string(32, 'N'), Gbk("金钱"), Gbk("5铜"),
                                              std::string(20, 'T'), Gbk("存入")}));
}

TEST_F(WarehouseTest, ShortPayloadsListTheWholeEntriesAndLogOnce) {
  const Entry entry{"e", 0, 100, "", 2};
  std::vector<uint8_t> twoAndAHalf = LogPayload(3, {entry, entry, entry});
  twoAndAHalf.resize(2 + 2 * 61 + 30);
  const struct {
    const char* what;
    std::vector<uint8_t> payload;
    int rows;       // rows listed afterwards (the old record has 2)
    int countLogs;  // conversion errors of the missing count
    int entryLogs;  // conversion errors of a short entry
  } cases[] = {
      // A 4-byte block: a payload too short for its count. (The throttle's "nothing new" is
      // no payload at all, and changes nothing.)
      {"empty", {}, 2, 1, 0},
      {"one byte", {3}, 2, 1, 0},
      {"count 3, two entries", LogPayload(3, {entry, entry}), 2, 0, 1},
      {"count 3, two and a half", twoAndAHalf, 2, 0, 1},
      {"count 1, no entry", LogPayload(1, {}), 0, 0, 1},
      {"negative count", LogPayload(-1, {entry, entry}), 0, 0, 0},
      {"count 0", LogPayload(0, {entry}), 0, 0, 0},
      {"count 1 of 2", LogPayload(1, {entry, entry}), 1, 0, 0},
  };
  OpenWarehouse(kWarehouseRight);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Deliver(1057, 0, LogPayload({{"old", 0, 1, "", 1}, {"old", 0, 2, "", 1}}));
    ASSERT_EQ(Records().GetItemCount(), 2);
    host.Log().Clear();
    Deliver(1057, 0, c.payload);
    EXPECT_EQ(Records().GetItemCount(), c.rows);
    EXPECT_EQ(ConversionErrors(61), static_cast<size_t>(c.countLogs));
    EXPECT_EQ(ConversionErrors(75), static_cast<size_t>(c.entryLogs));
    EXPECT_EQ(host.Log().Lines().size(), static_cast<size_t>(c.countLogs + c.entryLogs));
  }
}

TEST_F(WarehouseTest, RefreshAsksAtMostOncePerThrottleIntervalAndKeepsTheRowsMeanwhile) {
  OpenWarehouse(kWarehouseRight);
  Deliver(1057, 0, LogPayload({{"a", 0, 1, "", 1}}));
  ClearSent();
  SetTickCountForTesting(kStart + 2999);
  host.Log().Clear();
  ClickControl(10303);
  EXPECT_TRUE(Sent(1057).empty()) << "within the interval";
  EXPECT_EQ(Records().GetItemCount(), 1) << "the controller's empty answer keeps the rows";
  EXPECT_EQ(host.Log().Count(), 0u) << "and is no short payload";
  EXPECT_TRUE(Page().IsVisible());
  SetTickCountForTesting(kStart + 3000);
  ClickControl(10303);
  EXPECT_EQ(Sent(1057), (Payloads{{0}}));
  Deliver(1057, 0, LogPayload({{"a", 0, 1, "", 1}, {"b", 0, 2, "", 2}}));
  EXPECT_EQ(Records().GetItemCount(), 2);
}

TEST_F(WarehouseTest, WithoutAWarehouseRightNothingIsAskedAndTheOldRowsStay) {
  OpenWarehouse(0b00111);  // every right but the two warehouse bits
  EXPECT_TRUE(Sent(1057).empty());
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("权限不够")});
  EXPECT_TRUE(Page().IsVisible());
}

TEST_F(WarehouseTest, ARefreshAfterTheRightWasWithdrawnIsRefusedAndTheRecordStays) {
  OpenWarehouse(kWarehouseRight);
  Deliver(1057, 0, LogPayload({{"a", 0, 1, "", 1}}));
  Member player{kPlayer, Gbk("我")};
  Deliver(1033, 0, MemberListPayload(2 | 4, {player}, 3, "Clan", kPlayer));
  SetTickCountForTesting(kStart + 10000);
  ClearSent();
  ClickControl(10303);
  EXPECT_TRUE(Sent(1057).empty());
  EXPECT_EQ(Notices().back(), Gbk("权限不够"));
  EXPECT_EQ(Records().GetItemCount(), 1);
}

TEST_F(WarehouseTest, AHiddenPageOrAFailedAnswerChangesNothingUntilThePageIsShownAgain) {
  OpenWarehouse(kWarehouseRight);
  Deliver(1057, 0, LogPayload({{"a", 0, 1, "", 1}}));
  // A failed answer: the controller drops the page's listener before it passes the message on.
  Deliver(1057, 3, LogPayload({{"x", 0, 1, "", 1}, {"y", 0, 1, "", 1}}));
  Deliver(1057, 0, LogPayload({{"x", 0, 1, "", 1}, {"y", 0, 1, "", 1}}));
  EXPECT_EQ(Records().GetItemCount(), 1);
  // Another tab hides the page; shown again it listens and asks again.
  Panel().SwitchTo(10020);
  EXPECT_FALSE(Page().IsVisible());
  Deliver(1057, 0, LogPayload({{"x", 0, 1, "", 1}, {"y", 0, 1, "", 1}}));
  EXPECT_EQ(Records().GetItemCount(), 1);
  SetTickCountForTesting(kStart + 5000);
  ClearSent();
  Panel().SwitchTo(10030);
  EXPECT_EQ(Sent(1057), (Payloads{{0}}));
  Deliver(1057, 0, LogPayload({{"x", 0, 1, "", 1}, {"y", 0, 1, "", 1}}));
  EXPECT_EQ(Records().GetItemCount(), 2);
}

TEST_F(WarehouseTest, TheInertTabShowsNothingAndAsksNothing) {
  Member player{kPlayer, Gbk("我")};
  player.rights = kWarehouseRight;
  LoadClan({player}, kPlayer);
  Toggle();
  ClearSent();
  ClickControl(10030);
  EXPECT_FALSE(Page().IsVisible());
  EXPECT_TRUE(Sent(1057).empty());
}

TEST_F(WarehouseTest, WithoutGameDataItemNamesAreEmptyAndMoneyStillReadsAsMoney) {
  OpenWarehouse(kWarehouseRight);
  host.TakeAway(sandbox::HostService::kGameData);
  Deliver(1057, 0, LogPayload({{"a", 1001, 2, "", 1}, {"b", 0, 2, "", 1}}));
  ASSERT_EQ(Records().GetItemCount(), 2);
  EXPECT_STREQ(Records().GetItemText(0, 1), "");
  EXPECT_EQ(Records().GetItemText(1, 1), Gbk("金钱"));
}

}  // namespace
}  // namespace paneltest
