// Reading scenario files: which kind each line is, what typed data its kind's parser makes of it,
// and how a bad line is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/StepTable.h"
#include "tests/support/Gbk.h"

namespace {

using sandbox::ParseScenario;
using sandbox::Step;

// Parses one line as a whole scenario and returns its step. It returns a value, so it cannot use
// ASSERT macros, which need a void function; the checks are EXPECTs and an empty Step stands in
// when nothing was parsed. The caller then goes on and reports its own mismatches rather than
// reading past the end of the steps.
Step OnlyStep(const std::string& line) {
  const sandbox::ParsedScenario parsed = ParseScenario(line, "t");
  EXPECT_TRUE(parsed.ok()) << line << ": "
                           << (parsed.errors.empty() ? "" : parsed.errors[0].message);
  EXPECT_EQ(parsed.scenario.steps.size(), 1u) << line;
  return parsed.scenario.steps.empty() ? Step{} : parsed.scenario.steps[0];
}

// The line is of that kind and its data of that type.
template <typename Data>
Data OnlyStepAs(const std::string& line, const std::string& keyword) {
  // The step is kept in a local because get_if returns a pointer into it; the data is copied out
  // before the step goes. A step of another type gives null, and the caller gets a default Data,
  // so every Data used here must be default constructible.
  const Step step = OnlyStep(line);
  EXPECT_EQ(step.Keyword(), keyword) << line;
  const Data* data = std::get_if<Data>(&step.data);
  EXPECT_NE(data, nullptr) << line << ": not the data of its kind";
  return data ? *data : Data{};
}

// Some keywords begin with another one: "push raw 1033 ..." also starts with "push". If the
// shorter one won, "raw" would be left over as the message id. The table pairs such keywords, and
// the expected text is the kind's own spelling, so "expect not log" comes back as "expect no log".
TEST(ScenarioParser, EachLineFindsItsKindByItsLongestKeyword) {
  const struct {
    const char* line;
    const char* keyword;
  } cases[] = {
      {"as leader", "as"},
      {"clan members 300", "clan members"},
      {"clan titles on", "clan titles"},
      {"without events", "without"},
      {"with events", "with"},
      {"  toggle   # opens the panel", "toggle"},
      {"click 10000/10020", "click"},
      {"click member 3", "click member"},
      {"rightclick 10205", "rightclick"},
      {"rightclick member \"白衣剑客\"", "rightclick member"},
      {"push 528", "push"},
      {"push raw 1033 code 1 64", "push raw"},
      {"expect sent 1036", "expect sent"},
      {"expect not sent 1036", "expect not sent"},
      {"expect no sent 1036", "expect not sent"},  // after expect, no and not are one word
      {"expect not log \"x\"", "expect no log"},
      {"expect no notice", "expect no notice"},
      {"expect title \"凌云阁\"", "expect title"},
      {"expect no title 20010", "expect no title"},
      {"expect enabled 10208", "expect enabled"},
      {"expect disabled 10000/10209", "expect disabled"},
      {"expect row 10205 0 6 \"在线\"", "expect row"},
      {"expect selected 10205 none", "expect selected"},
      {"dump", "dump"},
  };
  // OnlyStep also checks that the line gave exactly one step, so leading blanks and the trailing
  // comment of the toggle line must not add another.
  for (const auto& c : cases) EXPECT_EQ(OnlyStep(c.line).Keyword(), c.keyword) << c.line;
}

// Each kind's parser is checked through OnlyStepAs, which compares the keyword as well as the data
// type. That matters where several kinds share one type, as the switches do.
TEST(ScenarioParser, NumbersWordsAndPaths) {
  using sandbox::ActAsStep;
  using sandbox::Role;
  // A player id of 0 in this table means the line names no player. needsClan is set for "as member
  // 10234" but not for "as player 20001", though both give an id.
  const struct {
    const char* line;
    Role role;
    uint32_t playerId;
    bool needsClan;
  } roles[] = {
      {"as leader", Role::kLeader, 0, false},
      {"as vice", Role::kViceLeader, 0, false},
      {"as member", Role::kMember, 0, false},
      {"as member 10234", Role::kMember, 10234, true},
      {"as player 20001", Role::kLeader, 20001, false},
  };
  for (const auto& c : roles) {
    const ActAsStep step = OnlyStepAs<ActAsStep>(c.line, "as");
    // The role is compared where the line names no player; in the two rows with an id the table's
    // role is not looked at.
    if (c.playerId == 0) {
      EXPECT_EQ(step.role, c.role) << c.line;
    }
    EXPECT_EQ(step.playerId, c.playerId) << c.line;
    EXPECT_EQ(step.needsClan, c.needsClan) << c.line;
  }

  EXPECT_EQ(OnlyStepAs<sandbox::ClanSizeStep>("clan members 300", "clan members").members, 300);
  const auto rights = OnlyStepAs<sandbox::RightsStep>("rights 10005 11", "rights");
  EXPECT_EQ(rights.memberId, 10005u);
  EXPECT_EQ(rights.mask, 11u);
  EXPECT_EQ(OnlyStepAs<sandbox::ServiceStep>("without events", "without").service,
            sandbox::HostService::kEvents);
  // The count may be left out and is then 1, the same as "tick 1".
  EXPECT_EQ(OnlyStepAs<sandbox::TickStep>("tick", "tick").count, 1);
  EXPECT_EQ(OnlyStepAs<sandbox::TickStep>("tick 5", "tick").count, 5);
  EXPECT_EQ(OnlyStepAs<sandbox::EventStep>("event 2", "event").id, 2u);
  EXPECT_EQ(OnlyStepAs<sandbox::MenuStep>("menu 12002", "menu").itemId, 12002);
  // Key names become virtual key codes. The lower-case "pagedown" shows that a name need not be
  // written with capitals.
  EXPECT_EQ(OnlyStepAs<sandbox::KeyStep>("key Escape", "key").code, unsigned{VK_ESCAPE});
  EXPECT_EQ(OnlyStepAs<sandbox::KeyStep>("key pagedown", "key").code, unsigned{VK_NEXT});
  EXPECT_EQ(OnlyStepAs<sandbox::KeyStep>("key Return", "key").code, unsigned{VK_RETURN});
  EXPECT_FALSE(OnlyStepAs<sandbox::AnswerStep>("answer no", "answer").yes);
  EXPECT_TRUE(OnlyStepAs<sandbox::AnswerStep>("answer yes", "answer").yes);
  // Cancelling is an absent player id, not an id of 0, so it cannot be mistaken for a pick.
  EXPECT_FALSE(OnlyStepAs<sandbox::PickStep>("pick cancel", "pick").playerId.has_value());
  EXPECT_EQ(OnlyStepAs<sandbox::PickStep>("pick 20001", "pick").playerId, 20001u);
  EXPECT_EQ(OnlyStepAs<sandbox::ScreenshotStep>("screenshot panel-2_b", "screenshot").name,
            "panel-2_b");

  // On and off, yes and no, visible and hidden.
  EXPECT_FALSE(OnlyStepAs<sandbox::SwitchStep>("autotick off", "autotick").on);
  // Three kinds share SwitchStep, and each pair of words, on and off or yes and no, ends up as the
  // same bool.
  EXPECT_TRUE(OnlyStepAs<sandbox::SwitchStep>("dead yes", "dead").on);
  EXPECT_FALSE(OnlyStepAs<sandbox::SwitchStep>("clan titles off", "clan titles").on);
  EXPECT_TRUE(OnlyStepAs<sandbox::SwitchStep>("clan titles on", "clan titles").on);
  const auto window =
      OnlyStepAs<sandbox::WindowStep>("expect window 10000/10200 hidden", "expect window");
  // The ids stay in the order written. The extra parentheses keep the preprocessor from splitting
  // the macro's arguments at the comma inside the braces.
  EXPECT_EQ(window.path, (std::vector<int>{10000, 10200}));
  EXPECT_FALSE(window.visible);

  // Both mouse buttons use ClickStep and differ in the button alone; a path may be several ids or
  // a single one.
  const struct {
    const char* line;
    const char* keyword;
    int button;
    std::vector<int> path;
  } clicks[] = {
      {"click 10000/10020", "click", kMouseButtonLeft, {10000, 10020}},
      {"rightclick 10205", "rightclick", kMouseButtonRight, {10205}},
  };
  for (const auto& c : clicks) {
    const auto click = OnlyStepAs<sandbox::ClickStep>(c.line, c.keyword);
    EXPECT_EQ(click.button, c.button) << c.line;
    EXPECT_EQ(click.path, c.path) << c.line;
    // A click holds either a path or a point. An empty point tells that this one goes to a
    // control; PointsTextsAndCodes checks the other form.
    EXPECT_FALSE(click.point.has_value()) << c.line;
  }
  // After the list's path come the row and then the column: "12 6" is row 12, column 6.
  const auto cell =
      OnlyStepAs<sandbox::ListCellStep>("expect row 10000/10205 12 6 \"不在线\"", "expect row");
  EXPECT_EQ(cell.list, (std::vector<int>{10000, 10205}));
  EXPECT_EQ(cell.row, 12);
  EXPECT_EQ(cell.column, 6);
  EXPECT_EQ(cell.text.gbk, Gbk("不在线"));
  const auto selected =
      OnlyStepAs<sandbox::ListSelectionStep>("expect selected 10000/10205 12", "expect selected");
  EXPECT_EQ(selected.list, (std::vector<int>{10000, 10205}));
  EXPECT_EQ(selected.row, 12);
  // "none" leaves the row empty, which keeps an expected empty selection apart from row 0.
  EXPECT_FALSE(
      OnlyStepAs<sandbox::ListSelectionStep>("expect selected 10205 none", "expect selected")
          .row.has_value());
  const auto enabled =
      OnlyStepAs<sandbox::ControlStep>("expect enabled 10000/10208", "expect enabled");
  EXPECT_EQ(enabled.path, (std::vector<int>{10000, 10208}));
}

// Covers the arguments that have more than one form: a point in place of a path, a name in place
// of a row, and texts, codes or names that may be absent.
TEST(ScenarioParser, PointsTextsAndCodes) {
  // Two numbers without a slash are a point, and a coordinate may be negative, so a scenario can
  // click outside the screen.
  const auto point = OnlyStepAs<sandbox::ClickStep>("click 300 -20", "click");
  ASSERT_TRUE(point.point.has_value());
  EXPECT_EQ(point.point->x, 300);
  EXPECT_EQ(point.point->y, -20);
  EXPECT_TRUE(point.path.empty());

  // Texts are written in UTF-8 and reach the module in GBK.
  const auto typed = OnlyStepAs<sandbox::TypeStep>("type 30000/30004 \"氏族 名\"", "type");
  // The blank inside the quotes belongs to the text and does not end the argument. Both encodings
  // are kept side by side.
  EXPECT_EQ(typed.path, (std::vector<int>{30000, 30004}));
  EXPECT_EQ(typed.text.gbk, Gbk("氏族 名"));
  EXPECT_EQ(typed.text.utf8, "氏族 名");

  // A member is named either by a quoted name or by a row number. The quotes decide which, so the
  // name stays empty when a number is given.
  const auto byName =
      OnlyStepAs<sandbox::RowClickStep>("rightclick member \"白衣剑客\"", "rightclick member");
  EXPECT_EQ(byName.button, kMouseButtonRight);
  ASSERT_TRUE(byName.name.has_value());
  EXPECT_EQ(byName.name->gbk, Gbk("白衣剑客"));
  const auto byRow = OnlyStepAs<sandbox::RowClickStep>("click member 3", "click member");
  EXPECT_EQ(byRow.button, kMouseButtonLeft);
  EXPECT_EQ(byRow.row, 3);
  EXPECT_FALSE(byRow.name.has_value());

  const auto escaped =
      OnlyStepAs<sandbox::TextMatchStep>(R"(expect log "a \"b\" # not a comment\\")", "expect log");
  ASSERT_TRUE(escaped.text.has_value());
  EXPECT_EQ(escaped.text->gbk, "a \"b\" # not a comment\\");
  EXPECT_FALSE(OnlyStepAs<sandbox::TextMatchStep>("expect no notice", "expect no notice").text)
      << "any notice";

  // The code is optional: given, it is kept as a number; left out, it stays empty rather than
  // becoming 0, which is a code a scenario can ask for.
  const auto received =
      OnlyStepAs<sandbox::ReceivedStep>("expect received 1087 code 4", "expect received");
  EXPECT_EQ(received.message.id, 1087);
  EXPECT_EQ(received.code, 4);
  EXPECT_FALSE(OnlyStepAs<sandbox::ReceivedStep>("expect received 1033", "expect received").code)
      << "any code";

  // "none" in place of a quoted name leaves the name empty while the member id is still read.
  const auto member = OnlyStepAs<sandbox::MemberStep>("expect member 10035 none", "expect member");
  EXPECT_EQ(member.memberId, 10035u);
  EXPECT_FALSE(member.name.has_value());
  const auto named =
      OnlyStepAs<sandbox::MemberStep>("expect member 10035 \"赵子墨\"", "expect member");
  ASSERT_TRUE(named.name.has_value());
  EXPECT_EQ(named.name->gbk, Gbk("赵子墨"));
}

// Hex digits and typed fields may be mixed in one payload, and their bytes are joined in the order
// written. Numbers are little-endian: u32=10035 is 0x2733 and becomes 33 27 00 00.
TEST(ScenarioParser, PayloadsFromHexAndFields) {
  struct Case {
    const char* line;
    // 10 where the line gives an id alone; "11/2096" puts another class before the slash.
    int messageClass;
    std::vector<uint8_t> bytes;
    // Set when the line ends in "...", which means the bytes listed are just the start of the
    // payload.
    bool prefix;
  };
  // Worked sizes: "u32=1 u32=4 zeros=5" is 4 + 4 + 5 = 13 bytes; text4 "ab" is two letters padded
  // with zeros to four; "01 u16=513" is 01 and then 0x0201 as 01 02. Negative values are written
  // in two's complement, so i16=-2 is FE FF. Blanks between hex pairs change nothing.
  const Case cases[] = {
      {"expect sent 1036 u32=10035", 10, {0x33, 0x27, 0, 0}, false},
      {"expect sent 1036 3b270000", 10, {0x3b, 0x27, 0, 0}, false},
      {"expect sent 1036 3b 27 00 00", 10, {0x3b, 0x27, 0, 0}, false},
      {"expect sent 1087 u32=1 u32=4 zeros=5", 10, {1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {"expect sent 1037 u8=2", 10, {2}, false},
      {"expect sent 1037 i16=-2 i8=-1", 10, {0xFE, 0xFF, 0xFF}, false},
      {"expect sent 1033 ...", 10, {}, true},
      {"expect sent 11/2096 text4 \"ab\"", 11, {'a', 'b', 0, 0}, false},
      {"expect sent 515 01 u16=513 ...", 10, {1, 1, 2}, true},
  };
  for (const Case& c : cases) {
    const auto step = OnlyStepAs<sandbox::SentStep>(c.line, "expect sent");
    EXPECT_EQ(step.message.messageClass, c.messageClass) << c.line;
    // "expect sent 1033 ..." has a payload, though an empty one; without the dots there is no
    // payload at all. The assertion also protects the reads below it.
    ASSERT_TRUE(step.payload.has_value()) << c.line;
    EXPECT_EQ(step.payload->bytes, c.bytes) << c.line;
    EXPECT_EQ(step.payload->prefixOnly, c.prefix) << c.line;
  }
  EXPECT_FALSE(OnlyStepAs<sandbox::SentStep>("expect sent 1033", "expect sent").payload)
      << "no payload: any payload matches";
  const auto notSent = OnlyStepAs<sandbox::SentStep>("expect not sent 11/2096", "expect not sent");
  EXPECT_EQ(notSent.message.messageClass, 11);
  EXPECT_EQ(notSent.message.id, 2096);

  // "64" after the code is hex, not decimal, so the payload is the single byte 0x64.
  const auto raw = OnlyStepAs<sandbox::PushRawStep>("push raw 1033 code 1 64", "push raw");
  EXPECT_EQ(raw.messageId, 1033);
  EXPECT_EQ(raw.code, 1);
  EXPECT_EQ(raw.payload, (std::vector<uint8_t>{0x64}));
  const auto gbkField =
      OnlyStepAs<sandbox::PushRawStep>("push raw 528 code 0 text6 \"凌云\"", "push raw");
  // The two characters take four bytes in GBK and the field pads them to six. The size must hold
  // before the first four bytes are copied out, or begin() + 4 could run past the end.
  ASSERT_EQ(gbkField.payload.size(), 6u);
  EXPECT_EQ(std::string(gbkField.payload.begin(), gbkField.payload.begin() + 4), Gbk("凌云"));
}

// Steps about one character: the player (named or not), a player id, or a name in quotes.
TEST(ScenarioParser, CharacterStepsNameTheirCharacter) {
  using Kind = sandbox::CharacterRef::Kind;
  using Op = sandbox::KeyChange::Op;
  // One expected push. hasWho and hasKeys tell whether the optional parts were written; where one
  // is false, the columns belonging to it are fillers that the loop does not compare.
  struct Push {
    const char* line;
    uint16_t id;
    // "push 1047" has no character at all, which is kept apart from "push 2104 to player", where
    // the player is named outright.
    bool hasWho;
    Kind who;
    uint32_t playerId;
    const char* name;  // UTF-8, as written
    bool hasKeys;
    Op op;
    uint32_t key;
  };
  // Keys use the full unsigned 32 bits, as 4294967294 shows. "clear" takes no key on the line, and
  // its step carries 0xFFFFFFFF.
  const Push pushes[] = {
      {"push 1047", 1047, false, Kind::kPlayer, 0, "", false, Op::kAdd, 0},
      {"push 1047 to 12001", 1047, true, Kind::kId, 12001, "", false, Op::kAdd, 0},
      {"push 2092 to \"龙啸天\"", 2092, true, Kind::kName, 0, "龙啸天", false, Op::kAdd, 0},
      {"push 2104 to player", 2104, true, Kind::kPlayer, 0, "", false, Op::kAdd, 0},
      {"push 1061 to 12001 add 7", 1061, true, Kind::kId, 12001, "", true, Op::kAdd, 7},
      {"push 1061 to player remove 4294967294", 1061, true, Kind::kPlayer, 0, "", true, Op::kRemove,
       4294967294u},
      {"push 1061 to \"纪晓雯\" clear", 1061, true, Kind::kName, 0, "纪晓雯", true, Op::kClear,
       0xFFFFFFFFu},
  };
  for (const Push& c : pushes) {
    const auto step = OnlyStepAs<sandbox::PushStep>(c.line, "push");
    EXPECT_EQ(step.messageId, c.id) << c.line;
    // Stops the test when the character is wrongly present or absent, so the block below cannot
    // skip its checks unnoticed.
    ASSERT_EQ(step.to.has_value(), c.hasWho) << c.line;
    if (step.to) {
      EXPECT_EQ(step.to->kind, c.who) << c.line;
      EXPECT_EQ(step.to->id, c.playerId) << c.line;
      // The name is held in GBK and also as written in UTF-8; for the player or an id both are
      // empty.
      EXPECT_EQ(step.to->name, Gbk(c.name)) << c.line;
      EXPECT_EQ(step.to->nameUtf8, c.name) << c.line;
    }
    ASSERT_EQ(step.keys.has_value(), c.hasKeys) << c.line;
    if (step.keys) {
      EXPECT_EQ(step.keys->op, c.op) << c.line;
      EXPECT_EQ(step.keys->key, c.key) << c.line;
    }
  }

  // One expected title step; both the positive and the negated kind use TitleStep.
  struct Title {
    const char* line;
    const char* keyword;
    Kind who;
    uint32_t playerId;
    const char* name;
    const char* text;  // UTF-8; null: none
  };
  // With "expect title", a single quoted text is the title and the character is the player. With
  // two, the first is the character's name: "龙啸天" "苍龙会" asks for the second as the title of the
  // first. The negated kind always names its character here, and its title may be left out.
  const Title titles[] = {
      {"expect title \"凌云阁\"", "expect title", Kind::kPlayer, 0, "", "凌云阁"},
      {"expect title 12001 \"苍龙会\"", "expect title", Kind::kId, 12001, "", "苍龙会"},
      {"expect title \"龙啸天\" \"苍龙会\"", "expect title", Kind::kName, 0, "龙啸天", "苍龙会"},
      {"expect no title 20010", "expect no title", Kind::kId, 20010, "", nullptr},
      {"expect no title player \"凌云阁\"", "expect no title", Kind::kPlayer, 0, "", "凌云阁"},
  };
  for (const Title& c : titles) {
    const auto step = OnlyStepAs<sandbox::TitleStep>(c.line, c.keyword);
    EXPECT_EQ(step.who.kind, c.who) << c.line;
    EXPECT_EQ(step.who.id, c.playerId) << c.line;
    EXPECT_EQ(step.who.name, Gbk(c.name)) << c.line;
    // A null text in the table stands for a step without a title. Checking presence first keeps
    // Gbk from being given the null pointer.
    ASSERT_EQ(step.text.has_value(), c.text != nullptr) << c.line;
    if (step.text) {
      EXPECT_EQ(step.text->gbk, Gbk(c.text)) << c.line;
    }
  }

  const auto part13 =
      OnlyStepAs<sandbox::Part13Step>("expect part13 12001 1 2097153", "expect part13");
  EXPECT_EQ(part13.who.kind, Kind::kId);
  EXPECT_EQ(part13.who.id, 12001u);
  EXPECT_EQ(part13.a, 1);
  EXPECT_EQ(part13.b, 2097153);
  // Values are the 32 bits the part is told, written signed or unsigned.
  const auto wide =
      OnlyStepAs<sandbox::Part13Step>("expect part13 player -1 4294967295", "expect part13");
  // -1 and 4294967295 are the same 32 bits, 0xFFFFFFFF, so both read back as -1. One more,
  // 4294967296, no longer fits and is among the bad lines below.
  EXPECT_EQ(wide.who.kind, Kind::kPlayer);
  EXPECT_EQ(wide.a, -1);
  EXPECT_EQ(wide.b, -1);
  const auto none =
      OnlyStepAs<sandbox::CharacterStep>("expect no part13 \"岳千山\"", "expect no part13");
  // The negated form takes the character alone; values after it are an error, as the bad lines
  // show.
  EXPECT_EQ(none.who.kind, Kind::kName);
  EXPECT_EQ(none.who.nameUtf8, "岳千山");
}

// Every bad line must give exactly one error, on its own line, with a message that contains the
// given words. Matching a part leaves the rest of the wording free to change.
TEST(ScenarioParser, BadLinesAreErrorsThatNameTheirLine) {
  struct Case {
    const char* line;
    const char* says;  // part of the message
  };
  // Several rows sit just past a limit: u8=256 is one over the largest byte, text4 "abcd" fills
  // all four bytes where at most three are taken, and "abc" is an odd number of hex digits. Others
  // are valid elsewhere but not here: "..." is refused in push raw, and "expect no window"
  // although other expectations can be negated.
  const Case cases[] = {
      {"jump", "unknown step"},
      {"\"start\"", "expected a step"},
      {"as king", "unknown role"},
      {"click 10000/", "path"},
      {"click 10000/x", "path"},
      {"tick 0", "outside"},
      {"toggle now", "unexpected"},
      {"expect sent 1036 zz", "hex"},
      {"expect sent 1036 abc", "hex"},
      {"expect sent 1036 u8=256", "does not fit"},
      {"expect sent 1036 u64=1", "unknown field"},
      {"expect sent 1036 text4 \"abcd\"", "does not fit"},
      {"expect sent 1036 ... 01", "must end"},
      {"expect sent 12/1036", "class"},
      {"expect sent 70000", "message id"},
      {"expect not sent 1036 u32=1", "unexpected"},
      {"expect log unquoted", "double quotes"},
      {"expect no log", "needs the text"},
      {"expect window 10000 shown", "visible or hidden"},
      {"expect no window 10000", "cannot be negated"},
      {"expect nothing", "unknown expectation"},
      {"expect", "missing what to expect"},
      {"expect enabled", "missing a control path"},
      {"expect disabled 10000 visible", "unexpected"},
      {"expect row 10205 0 \"x\"", "expected a column, found a quoted text"},
      {"expect row 10205 0 1", "missing the cell's text"},
      {"expect row 10205 -1 0 \"x\"", "outside"},
      {"expect row 10205 0 0 x", "double quotes"},
      {"expect row 10205 0 cells", "missing a cell's text"},
      {"expect shown", "missing a window id"},
      {"expect shown 10000 x", "a window id"},
      {"click row 10205", "missing a row"},
      {"click header 10205 -1", "outside"},
      {"click 10000/10020 at 5", "missing y within the control"},
      {"wheel 10205 0", "at least one notch"},
      {"drag 1 2 3 4", "expected \"drag x y to x y\""},
      {"wait 0", "outside"},
      {"key Shift+Nope", "unknown key \"Shift+Nope\""},
      {"expect selected 10205", "missing a row or none"},
      {"expect selected 10205 -1", "outside"},
      {"expect selected 10205 nothing", "expected a row or none"},
      {"type 30004 \"open", "not closed"},
      {"type 30004 \"a\"b", "blank"},
      {"expect box \"\xF0\x9F\x98\x80\"", "no GBK form"},
      {"key F13", "unknown key"},
      {"without radio", "unknown host service"},
      {"push raw 11/2096 code 0", "class 10"},
      {"push raw 1033 1", "code"},
      {"push raw 1033 code 0 ...", "only for expect sent"},
      {"screenshot a/b", "picture names"},
      {"answer maybe", "yes"},
      {"push 528 to 12001", "only character data"},
      {"push 1047 to", "missing a character"},
      {"push 1047 to someone", "expected a character"},
      {"push 1047 to 0", "outside"},
      {"push 1047 to 12001 add 1", "unexpected"},
      {"push 1061 to 12001", "add, remove or clear"},
      {"push 1061 to 12001 toggle 3", "expected add"},
      {"push 1061 to 12001 add", "missing a key"},
      {"clan titles maybe", "clan titles on"},
      {"clan colours", "clan members"},
      {"expect title 12001", "double quotes"},
      {"expect no title", "missing a character"},
      {"expect part13 12001 1", "missing the second value"},
      {"expect part13 12001 1 4294967296", "outside"},
      {"expect no part13", "missing a character"},
      {"expect no part13 12001 1 1", "unexpected"},
  };
  for (const Case& c : cases) {
    // The bad line is the fourth: a step, an empty line and a comment come before it. This shows
    // that lines which give no step are still counted, and the good "start" after it shows that an
    // error does not spill over.
    const std::string text = std::string("as leader\n\n# a comment\n") + c.line + "\nstart\n";
    const sandbox::ParsedScenario parsed = ParseScenario(text, "bad");
    // Exactly one: a parser that went on reading the rest of a bad line could report it twice. It
    // also makes errors[0] valid to read.
    ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
    EXPECT_EQ(parsed.errors[0].line, 4) << c.line;
    EXPECT_NE(parsed.errors[0].message.find(c.says), std::string::npos)
        << c.line << " gave: " << parsed.errors[0].message;
  }
}

// Parsing goes on after an error, so one run tells the writer about every bad line, and the good
// steps around them are still collected.
TEST(ScenarioParser, EveryBadLineIsReportedAndGoodLinesKeepTheirNumbers) {
  const sandbox::ParsedScenario parsed =
      ParseScenario("as leader\r\nfly\nstart\r\nclick 1/\ntoggle\n", "mixed");
  ASSERT_EQ(parsed.errors.size(), 2u);
  EXPECT_EQ(parsed.errors[0].line, 2);
  EXPECT_EQ(parsed.errors[1].line, 4);
  ASSERT_EQ(parsed.scenario.steps.size(), 3u);
  EXPECT_EQ(parsed.scenario.steps[1].line, 3);
  EXPECT_EQ(parsed.scenario.steps[1].source, "start") << "the carriage return is not kept";
  EXPECT_EQ(parsed.scenario.steps[2].line, 5);
}

// A file that cannot be read is reported through the same error list as a bad line, so callers
// need one check. Real lines count from 1, so 0 cannot be taken for one of them.
TEST(ScenarioParser, MissingFileIsAnErrorOnLineZero) {
  const sandbox::ParsedScenario parsed = sandbox::LoadScenarioFile("/nonexistent/dir/x.scn");
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_EQ(parsed.errors[0].line, 0);
  // The name is the file name without folder or extension, and it is set even though nothing was
  // read, so a message can still say which scenario failed.
  EXPECT_EQ(parsed.scenario.name, "x");
}

}  // namespace
