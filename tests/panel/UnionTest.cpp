// The union page (each union's city, icon and name) and the alliance dialog: applications (2097)
// and invitations (2108) shown one host turn later in colour, and answered with 2098 and 2109.
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/dialogs/MsgWnd_AR.h"
#include "SrcClient/Kinhall/panel/ClanUnionPage.h"
#include "host/trellis/RichText.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/StaticBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// The parts of a list entry that the tests vary; the union's number is made up by
// UnionListPayload.
struct Union {
  int16_t city;
  std::string name;  // GBK
  uint16_t icon;
};

// A 1071 payload: the count, then 40-byte entries.
std::vector<uint8_t> UnionListPayload(const std::vector<Union>& unions) {
  Bytes b;
  b.U16(static_cast<uint16_t>(unions.size()));
  uint32_t unionId = 0x200000;
  for (const Union& u : unions) {
    // The entry in wire order: 2 bytes of city, 4 of union number, 32 of name and 2 of icon make
    // 40. The cast keeps the bits of a negative city, so -1 goes out as 0xFFFF.
    b.U16(static_cast<uint16_t>(u.city)).U32(unionId++).Text(u.name, 32).U16(u.icon);
  }
  return b;
}

// Tests of the union page inside the open panel; the page is filled by delivering 1071 lists and
// is read back through its list control.
class UnionPageTest : public PanelTest {
 public:
  void OpenPanel() {
    LoadClan({{kPlayer, "Me"}}, kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
    // Forgets what loading and opening sent, so that later checks see just the requests made by
    // the test's own clicks.
    ClearSent();
  }
  ClanUnionPage& Page() { return *Control<ClanUnionPage>(10400); }
  ListCtrl& List() { return *Control<ListCtrl>(10402); }
};

TEST_F(UnionPageTest, TheTabAsksForTheUnionListAndShowsThePageWhenItArrives) {
  OpenPanel();
  ClickControl(10040);
  // The click only sends the request, a single zero byte; the page stays hidden until the list is
  // delivered.
  EXPECT_EQ(Sent(1071), (Payloads{{0}}));
  EXPECT_FALSE(Page().IsVisible());
  Deliver(1071, 0, UnionListPayload({{1, "U", 1}}));
  EXPECT_EQ(VisiblePage(), &Page());
  // Shown, the tab asks nothing more (held, the list would be asked again every second time).
  ClearSent();
  // Three clicks, because a request made on every second click could slip past a single one.
  for (int i = 0; i < 3; ++i) ClickControl(10040);
  EXPECT_TRUE(Sent(1071).empty());
}

TEST_F(UnionPageTest, EachUnionIsARowWithItsCityItsIconAndItsName) {
  OpenPanel();
  // Icons count from 0, so the icon count itself is the first number without an icon.
  const uint16_t outside = static_cast<uint16_t>(Module().GetIconCount());
  struct Case {
    Union entry;
    const char* city;  // UTF-8
    bool hasIcon;
  };
  // Cities 1 to 5 have names, 5 sharing that of 1, while 0, 6 and -1 lie just outside and show as
  // invalid. The bad icons are one past the end and two values that turn negative as int16_t:
  // 0xFFFF is -1 and 0x8000 is -32768.
  const Case cases[] = {
      {{1, Gbk("龙腾盟"), 0}, "Dastrel城", true}, {{2, "B", 1}, "Corvenna城", true},
      {{3, "C", 2}, "Belluna城", true},           {{4, "D", 3}, "Arvane城", true},
      {{5, "E", 4}, "Dastrel城", true},           {{0, "F", outside}, "无效", false},
      {{6, "G", 0xFFFF}, "无效", false},          {{-1, "H", 0x8000}, "无效", false},
  };
  std::vector<Union> unions;
  for (const Case& c : cases) unions.push_back(c.entry);
  // Here the list arrives before the tab is clicked, and the click shows the filled page without
  // another delivery.
  Deliver(1071, 0, UnionListPayload(unions));
  ClickControl(10040);
  ASSERT_EQ(VisiblePage(), &Page());
  ASSERT_EQ(List().GetItemCount(), static_cast<int>(unions.size()));
  for (int row = 0; row < List().GetItemCount(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(row);
    EXPECT_EQ(std::string(List().GetItemText(row, ClanUnionPage::kColumnCity)), Gbk(c.city));
    IBitmap* expected = c.hasIcon ? Module().GetIcon(static_cast<int16_t>(c.entry.icon)) : nullptr;
    if (c.hasIcon) {
      // Without this check a missing icon would pass unnoticed: the module and the row would both
      // give null and compare equal.
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(List().GetItemBitmap(row, ClanUnionPage::kColumnIcon), expected);
    EXPECT_EQ(std::string(List().GetItemText(row, ClanUnionPage::kColumnName)), c.entry.name);
  }
}

TEST_F(UnionPageTest, EveryListWhileShownReplacesTheRowsAndAHiddenPageIsNotRefilled) {
  OpenPanel();
  ClickControl(10040);
  Deliver(1071, 0, UnionListPayload({{1, "A", 0}, {2, "B", 0}}));
  Deliver(1071, 0, UnionListPayload({{3, "C", 0}}));
  ASSERT_EQ(List().GetItemCount(), 1);
  EXPECT_EQ(std::string(List().GetItemText(0, ClanUnionPage::kColumnName)), "C");
  // Another tab hides the union page. The list delivered next has two entries, so a refill of the
  // hidden page would show as a count of 2 instead of 1.
  ClickControl(10010);
  EXPECT_FALSE(Page().IsVisible());
  Deliver(1071, 0, UnionListPayload({{4, "D", 0}, {5, "E", 0}}));
  EXPECT_EQ(List().GetItemCount(), 1);
}

// ---- the alliance dialog

constexpr size_t kMessageLength = 118;

// A 2097 payload whose echoed values are distinct bytes: offset i of a number holds 0x80 + i.
std::vector<uint8_t> Application(int16_t city, const std::string& unionName,
                                 const std::string& clan, const std::string& player) {
  std::vector<uint8_t> p(kMessageLength, 0);
  // The layout is city at 0, a number at 2, union name at 6, numbers from 38 to 49, clan at 50, a
  // number at 82 and player at 86. Distinct bytes expose a range copied from the wrong place:
  // offset 42 holds 0xAA and offset 46 holds 0xAE.
  for (size_t i = 2; i < 6; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  for (size_t i = 38; i < 50; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  for (size_t i = 82; i < 86; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  p[0] = static_cast<uint8_t>(city);
  // The low byte goes first, so city 3 is 03 00. Going through uint16_t before the shift makes -1
  // come out as FF FF.
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(city) >> 8);
  // Copies at most 32 bytes and adds no terminator. A shorter name ends at the zeros already in
  // the buffer; one of 32 bytes fills its field with no zero after it.
  unionName.copy(reinterpret_cast<char*>(&p[6]), 32);
  clan.copy(reinterpret_cast<char*>(&p[50]), 32);
  player.copy(reinterpret_cast<char*>(&p[86]), 32);
  return p;
}

// A 2108 payload, numbers as above.
std::vector<uint8_t> Invitation(int16_t city, const std::string& unionName, const std::string& clan,
                                const std::string& player) {
  std::vector<uint8_t> p(kMessageLength, 0);
  // The same length as an application but another layout: after the union name come numbers from
  // 38 to 45, then clan at 46, player at 78 and numbers from 110 to 117.
  for (size_t i = 2; i < 6; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  for (size_t i = 38; i < 46; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  for (size_t i = 110; i < 118; ++i) p[i] = static_cast<uint8_t>(0x80 + i);
  p[0] = static_cast<uint8_t>(city);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(city) >> 8);
  unionName.copy(reinterpret_cast<char*>(&p[6]), 32);
  clan.copy(reinterpret_cast<char*>(&p[46]), 32);
  player.copy(reinterpret_cast<char*>(&p[78]), 32);
  return p;
}

// An answer as the server expects it: zeros, the ranges copied from the message, the answer byte.
struct Range {
  // Offsets in the answer and in the message are separate because a value can move: the
  // application's number at 82 goes to 50.
  size_t to;
  size_t from;
  size_t size;
};
// Builds the answer independently of the dialog. The ranges must lie inside both buffers, as
// nothing is checked here; bytes that no range covers stay zero.
std::vector<uint8_t> ExpectedAnswer(const std::vector<uint8_t>& message, size_t size,
                                    const std::vector<Range>& ranges, uint8_t answer) {
  std::vector<uint8_t> a(size, 0);
  for (const Range& r : ranges) {
    for (size_t i = 0; i < r.size; ++i) a[r.to + i] = message[r.from + i];
  }
  // The answer is the last byte, 1 for yes and 0 for no: offset 54 of 55 bytes, or 137 of 138.
  a[size - 1] = answer;
  return a;
}
// 2098: city, 2, the union name's first 31 bytes, 38, 42, 46, then 82 at 50; 55 bytes.
std::vector<uint8_t> ApplicationAnswer(const std::vector<uint8_t>& message, uint8_t answer) {
  // The name's 31 bytes fill 6 to 36 and leave 37 zero as its end. The last range ends at 53,
  // right before the answer byte.
  return ExpectedAnswer(
      message, 55,
      {{0, 0, 2}, {2, 2, 4}, {6, 6, 31}, {38, 38, 4}, {42, 42, 4}, {46, 46, 4}, {50, 82, 4}},
      answer);
}
// 2109: city, 2, 38, 42, 110, 32 zeros, 114, 83 zeros; 138 bytes.
std::vector<uint8_t> InvitationAnswer(const std::vector<uint8_t>& message, uint8_t answer) {
  // The copied ranges cover 0 to 17 and 50 to 53, which leaves 18 to 49 and 54 to 136 zero.
  // Neither the names nor their fields appear in this answer.
  return ExpectedAnswer(message, 138,
                        {{0, 0, 2}, {2, 2, 4}, {6, 38, 4}, {10, 42, 4}, {14, 110, 4}, {50, 114, 4}},
                        answer);
}

// One coloured piece of the view: its text (GBK) and colour.
using Piece = std::pair<std::string, uint16_t>;

// Tests of the alliance dialog: Push brings a server message to it, Pieces reads back text and
// colours, and the answers are compared byte by byte with those built from the same message.
class AllianceTest : public PanelTest {
 public:
  MsgWnd_AR& Dialog() { return *Windows().GetMsgWnd_AR(); }
  StaticBox& View() { return *Control<StaticBox>(110001); }
  // The server's message, shown one host turn later.
  void Push(uint16_t id, const std::vector<uint8_t>& payload) {
    // Delivery alone does not open the dialog; the tick is the host turn in which the waiting
    // message reaches it.
    Deliver(id, 0, payload);
    host.Tick();
  }
  // Every item of the view, in order, across its lines.
  std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    XItemContainer* container = View().GetContainer();
    for (int line = 0; line < container->GetLineCount(); ++line) {
      for (int i = 0; i < container->GetItemCount(line); ++i) {
        // Items that are not text are skipped, so the result holds text pieces only.
        if (const XItemText* item = dynamic_cast<const XItemText*>(container->GetItem(line, i))) {
          pieces.emplace_back(item->GetText(), item->GetColor().color);
        }
      }
    }
    return pieces;
  }
  std::string ViewText() {
    std::string text;
    for (const Piece& p : Pieces()) text += p.first;
    return text;
  }
  // Counts over the whole log kept so far, so a test must take the count beforehand and compare
  // the difference.
  size_t ConversionLines() {
    size_t n = 0;
    const std::string prefix = Gbk("消息转换错误 ");
    for (const sandbox::LogLine& line : host.Log().Lines()) {
      // The line must begin with the prefix and also name this dialog, which keeps conversion
      // errors of other windows out of the count.
      if (line.text.compare(0, prefix.size(), prefix) == 0 &&
          line.text.find(",MsgWnd_AR") != std::string::npos) {
        ++n;
      }
    }
    return n;
  }
  uint16_t DefaultColour() { return View().GetTextColor().color; }
};

// Colours in the 16-bit form the text items hold, so they compare directly. Red marks the clan,
// blue the city and the union, green the player.
const uint16_t kRed = WPixel(255, 0, 0).color;
const uint16_t kBlue = WPixel(0, 200, 255).color;
const uint16_t kGreen = WPixel(0, 200, 100).color;

TEST_F(AllianceTest, AnApplicationShowsOneHostTurnLaterInItsFourColours) {
  Deliver(2097, 0, Application(3, "U", "A", "P"));
  // Checked between delivery and tick, which is why this test does not use Push.
  EXPECT_FALSE(Dialog().IsVisible());
  host.Tick();
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Dialog().GetWindowRect().left, 250);
  EXPECT_EQ(Dialog().GetWindowRect().top, 190);
  const uint16_t plain = DefaultColour();
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{"A", kRed},
                                          {Gbk("氏族 申请加入您的氏族在"), plain},
                                          {"Belluna", kBlue},
                                          {Gbk("城的"), plain},
                                          {"U", kBlue},
                                          {Gbk("联盟，申请人:"), plain},
                                          {"P", kGreen}}));
  EXPECT_FALSE(View().IsEnabled());
}

TEST_F(AllianceTest, AnInvitationShowsTheInvitingClanAndPlayer) {
  Push(2108, Invitation(4, Gbk("铁血联盟"), Gbk("苍龙会"), Gbk("龙啸天")));
  ASSERT_TRUE(Dialog().IsVisible());
  const uint16_t plain = DefaultColour();
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{Gbk("苍龙会"), kRed},
                                          {Gbk("氏族 邀请您的氏族加入在"), plain},
                                          {"Arvane", kBlue},
                                          {Gbk("城的"), plain},
                                          {Gbk("铁血联盟"), kBlue},
                                          {Gbk("联盟，邀请人:"), plain},
                                          {Gbk("龙啸天"), kGreen}}));
}

TEST_F(AllianceTest, YesNoAndEscapeAnswerAnApplicationWithItsFiftyFiveBytes) {
  const std::vector<uint8_t> message = Application(2, "Union", "Clan", "Player");
  struct Case {
    const char* how;
    uint8_t answer;
  };
  // Escape counts as a refusal: it sends the same answer byte 0 as the No button, rather than
  // closing in silence.
  for (const Case& c : {Case{"yes", 1}, Case{"no", 0}, Case{"escape", 0}}) {
    SCOPED_TRACE(c.how);
    ClearSent();
    Push(2097, message);
    ASSERT_TRUE(Dialog().IsVisible());
    if (std::string(c.how) == "yes") {
      ClickControl(110002);
    } else if (std::string(c.how) == "no") {
      ClickControl(110003);
    } else {
      PressEscape();
    }
    EXPECT_FALSE(Dialog().IsVisible());
    ASSERT_EQ(Sent(2098).size(), 1u);
    EXPECT_EQ(Sent(2098)[0], ApplicationAnswer(message, c.answer));
    EXPECT_EQ(Sent(2098)[0].size(), 55u);
    EXPECT_TRUE(Sent(2109).empty());
  }
}

// Both answers to an invitation go out as 2109 and never as 2098, so the dialog must remember
// which kind of message it is showing.
TEST_F(AllianceTest, AnInvitationIsAnsweredWithItsHundredAndThirtyEightBytes) {
  const std::vector<uint8_t> message = Invitation(1, "Union", "Clan", "Player");
  for (uint8_t answer : {1, 0}) {
    SCOPED_TRACE(answer);
    ClearSent();
    Push(2108, message);
    ClickControl(answer ? 110002 : 110003);
    ASSERT_EQ(Sent(2109).size(), 1u);
    const std::vector<uint8_t> sent = Sent(2109)[0];
    EXPECT_EQ(sent, InvitationAnswer(message, answer));
    ASSERT_EQ(sent.size(), 138u);
    // The ranges the answer leaves zero, whatever the message holds there.
    for (size_t i = 18; i < 50; ++i) EXPECT_EQ(sent[i], 0) << i;
    for (size_t i = 54; i < 137; ++i) EXPECT_EQ(sent[i], 0) << i;
    EXPECT_TRUE(Sent(2098).empty());
  }
}

TEST_F(AllianceTest, AFullUnionNameIsAnsweredWithItsFirstThirtyOneBytesAndAZero) {
  const std::string name(32, 'N');  // no zero byte in its field
  std::vector<uint8_t> message = Application(1, name, "Clan", "Player");
  // The name fills 6 to 37 without a zero, so reading on past its field would add this X to the
  // shown name. In the answer the same byte must still arrive at 38, behind the zero at 37.
  message[38] = 'X';  // the value after the name
  Push(2097, message);
  EXPECT_EQ(Pieces()[4].first, name);  // shown whole, never past its field
  ClickControl(110002);
  ASSERT_EQ(Sent(2098).size(), 1u);
  const std::vector<uint8_t> sent = Sent(2098)[0];
  EXPECT_EQ(std::string(sent.begin() + 6, sent.begin() + 37), std::string(31, 'N'));
  EXPECT_EQ(sent[37], 0);
  EXPECT_EQ(sent[38], 'X');
}

// Sixteen two-byte characters fill a 32-byte field. Seven separate pieces prove that the markup
// was neither cut short nor replaced by the single plain line used for names with tags.
TEST_F(AllianceTest, TheLongestTextIsShownWhole) {
  // Three names filling their 32-byte fields and the longest city name: 310 bytes of markup.
  const std::string unionName = Gbk("一二三四五六七八九十一二三四五六");
  const std::string clan = Gbk("甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己");
  const std::string player = Gbk("子丑寅卯辰巳午未申酉戌亥子丑寅卯");
  ASSERT_EQ(player.size(), 32u);
  Push(2097, Application(2, unionName, clan, player));
  const std::vector<Piece> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 7u);
  EXPECT_EQ(pieces[0], Piece(clan, kRed));
  EXPECT_EQ(pieces[2], Piece("Corvenna", kBlue));
  EXPECT_EQ(pieces[4], Piece(unionName, kBlue));
  EXPECT_EQ(pieces[6], Piece(player, kGreen));
}

TEST_F(AllianceTest, NamesHoldingTagsShowAsOnePlainLineAndAreStillAnswered) {
  // One name at a time holds a tag, since a check that left out one of the three fields would pass
  // with the others.
  const struct {
    const char* what;
    std::string unionName, clan, player;
  } cases[] = {
      {"clan", "U", "<b>A", "P"},  // a tag the markup would swallow
      {"union", "</text>", "A", "P"},
      {"player", "U", "A", "<text>P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearSent();
    const std::vector<uint8_t> message = Application(3, c.unionName, c.clan, c.player);
    Push(2097, message);
    ASSERT_TRUE(Dialog().IsVisible());
    // The whole sentence becomes one piece in the default colour, with the tags as literal
    // characters. The answer is still built from the message's own bytes, so the plain display
    // changes nothing in it.
    EXPECT_EQ(Pieces(),
              (std::vector<Piece>{{c.clan + Gbk("氏族 申请加入您的氏族在") + "Belluna" +
                                       Gbk("城的") + c.unionName + Gbk("联盟，申请人:") + c.player,
                                   DefaultColour()}}));
    EXPECT_FALSE(View().IsEnabled());
    ClickControl(110002);
    EXPECT_EQ(Sent(2098), (Payloads{ApplicationAnswer(message, 1)}));
  }
  // The invitation's own texts.
  Push(2108, Invitation(1, "U", "</text>", "P"));
  EXPECT_EQ(ViewText(), "</text>" + Gbk("氏族 邀请您的氏族加入在") + "Dastrel" + Gbk("城的") + "U" +
                            Gbk("联盟，邀请人:") + "P");
}

TEST_F(AllianceTest, ASecondMessageReplacesTheOneShownAndTheOneAnswered) {
  Push(2097, Application(3, "U1", "A1", "P1"));
  // The other kind of message, so the id, the layout and the answer's size must all change with
  // it; the first application is left without an answer.
  const std::vector<uint8_t> second = Invitation(5, "U2", "A2", "P2");
  Push(2108, second);
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Pieces()[0].first, "A2");
  EXPECT_EQ(Pieces()[2].first, "Dastrel");  // city 5
  ClickControl(110002);
  EXPECT_TRUE(Sent(2098).empty());
  EXPECT_EQ(Sent(2109), (Payloads{InvitationAnswer(second, 1)}));
}

TEST_F(AllianceTest, AShortMessageOpensEmptyAndItsAnswerSendsNothing) {
  // Nothing at all, half a city number, and one byte less than the full 118.
  for (size_t length : {size_t{0}, size_t{1}, kMessageLength - 1}) {
    SCOPED_TRACE(length);
    // It arrives while the dialog shows an answerable application.
    ClearSent();
    // Puts valid data into the dialog first; if the short message left it in place, its text would
    // show or its 2098 would go out.
    Push(2097, Application(3, "U", "A", "P"));
    ASSERT_TRUE(Dialog().IsVisible());
    const size_t before = ConversionLines();
    std::vector<uint8_t> message = Invitation(1, "X", "Y", "Z");
    message.resize(length);
    Push(2108, message);
    ASSERT_TRUE(Dialog().IsVisible());
    EXPECT_EQ(ViewText(), "") << "never the text of the message before";
    EXPECT_EQ(ConversionLines(), before + 1);
    // The first round answers the dialog already open. That closes it, so the second round has to
    // push the message again before Escape. With the line from the first push this makes four:
    // push, Yes, push, Escape.
    for (bool escape : {false, true}) {
      if (escape) {
        Push(2108, message);
        PressEscape();
      } else {
        ClickControl(110002);
      }
      EXPECT_FALSE(Dialog().IsVisible());
    }
    EXPECT_EQ(ConversionLines(), before + 4);  // the message twice, two answers
    EXPECT_TRUE(Sent(2098).empty()) << "not the application shown before";
    EXPECT_TRUE(Sent(2109).empty());
  }
}

TEST_F(AllianceTest, ACityOutsideTheTableShowsInvalidAndIsStillAnswered) {
  // The values next to the table's ends, 0 and 6, and a negative one. Only the shown name is
  // replaced; the answer carries the city's two bytes back as they came.
  for (int16_t city : {0, 6, -1}) {
    SCOPED_TRACE(city);
    ClearSent();
    const std::vector<uint8_t> message = Application(city, "U", "A", "P");
    Push(2097, message);
    ASSERT_TRUE(Dialog().IsVisible());
    ASSERT_EQ(Pieces().size(), 7u);
    EXPECT_EQ(Pieces()[2], Piece(Gbk("无效"), kBlue));
    ClickControl(110002);
    EXPECT_EQ(Sent(2098), (Payloads{ApplicationAnswer(message, 1)}));
  }
}

TEST_F(AllianceTest, APayloadOfUpTo256BytesIsKeptAndALongerOneIgnored) {
  // Without the host's message service the controller hands every length over at once.
  host.TakeAway(sandbox::HostService::kMessages);
  std::vector<uint8_t> longest = Application(2, "Long", "A", "P");
  // Adds 138 bytes of 0xEE after the 118 that have a meaning. They are kept, as the payload length
  // shows, but the answer takes nothing from them.
  longest.resize(256, 0xEE);
  Deliver(2097, 0, longest);
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Pieces()[4].first, "Long");
  EXPECT_EQ(Dialog().GetPayloadLength(), 256u);

  std::vector<uint8_t> tooLong = Invitation(3, "TooLong", "B", "Q");
  // One byte over the limit. The message is dropped whole: the dialog keeps the application's id
  // and text, and Yes still answers that application.
  tooLong.resize(257, 0xEE);
  Deliver(2108, 0, tooLong);
  EXPECT_EQ(Dialog().GetMsgId(), 2097);
  EXPECT_EQ(Pieces()[4].first, "Long");
  ClickControl(110002);
  EXPECT_EQ(Sent(2098), (Payloads{ApplicationAnswer(longest, 1)}));
  EXPECT_TRUE(Sent(2109).empty());

  Deliver(2108, 0, tooLong);  // closed, a message too long does not open the dialog
  EXPECT_FALSE(Dialog().IsVisible());
}

TEST_F(AllianceTest, MessagesHeldBackWhileTheDialogWasSilencedShowOneAfterTheOtherAsItCloses) {
  // A refusal withdraws the dialog's listeners: the next messages find no window and wait.
  Deliver(2097, 4);
  Deliver(2108, 4);
  const std::vector<uint8_t> first = Application(3, "U1", "A1", "P1");
  const std::vector<uint8_t> second = Invitation(2, "U2", "A2", "P2");
  // Push includes a host turn, yet the dialog stays hidden: the messages wait, in the order they
  // came.
  Push(2097, first);
  Push(2108, second);
  EXPECT_FALSE(Dialog().IsVisible());

  // The window manager resets and closes the windows: the dialog listens again, and its closing
  // hands over the oldest message held back.
  Toggle();
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Pieces()[0].first, "A1");
  // Closing hands over the next waiting message within the same click, so no tick is needed before
  // the dialog shows again.
  ClickControl(110002);
  EXPECT_EQ(Sent(2098), (Payloads{ApplicationAnswer(first, 1)}));
  // Its answer closed it, and the next one shows at once.
  ASSERT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(Pieces()[0].first, "A2");
  PressEscape();
  EXPECT_EQ(Sent(2109), (Payloads{InvitationAnswer(second, 0)}));
  // Nothing is waiting any more, so this time closing leaves the dialog closed.
  EXPECT_FALSE(Dialog().IsVisible());
}

}  // namespace
}  // namespace paneltest
