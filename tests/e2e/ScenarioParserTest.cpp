// Reading scenario files: what each form of step becomes, and how a bad line is reported.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "sandbox/scenario/Scenario.h"
#include "tests/support/Gbk.h"

namespace {

using sandbox::ParseScenario;
using sandbox::Step;
using sandbox::StepKind;

Step OnlyStep(const std::string& line) {
  const sandbox::ParsedScenario parsed = ParseScenario(line, "t");
  EXPECT_TRUE(parsed.ok()) << line << ": "
                           << (parsed.errors.empty() ? "" : parsed.errors[0].message);
  EXPECT_EQ(parsed.scenario.steps.size(), 1u) << line;
  return parsed.scenario.steps.empty() ? Step{} : parsed.scenario.steps[0];
}

TEST(ScenarioParser, StepsWithTheirArguments) {
  struct Case {
    const char* line;
    StepKind kind;
    std::vector<int> path;
    int64_t number;
    std::string word;
  };
  const Case cases[] = {
      {"as leader", StepKind::kActAs, {}, 0, "leader"},
      {"as member 10234", StepKind::kActAs, {}, 10234, "member"},
      {"as player 20001", StepKind::kActAs, {}, 20001, "player"},
      {"clan members 300", StepKind::kClanSize, {}, 300, ""},
      {"rights 10005 1", StepKind::kRights, {}, 10005, ""},
      {"without events", StepKind::kWithout, {}, 0, "events"},
      {"autotick off", StepKind::kAutoTick, {}, 0, "off"},
      {"tick", StepKind::kTick, {}, 1, ""},
      {"tick 5", StepKind::kTick, {}, 5, ""},
      {"event 2", StepKind::kEvent, {}, 2, ""},
      {"click 10000/10020", StepKind::kClick, {10000, 10020}, 0, ""},
      {"rightclick 10205", StepKind::kRightClick, {10205}, 0, ""},
      {"rightclick member 3", StepKind::kRightClickRow, {}, 3, ""},
      {"menu 12002", StepKind::kMenu, {}, 12002, ""},
      {"key Escape", StepKind::kKey, {}, VK_ESCAPE, "Escape"},
      {"key pagedown", StepKind::kKey, {}, VK_NEXT, "pagedown"},
      {"answer no", StepKind::kAnswer, {}, 0, "no"},
      {"pick cancel", StepKind::kPick, {}, 0, "cancel"},
      {"pick 20001", StepKind::kPick, {}, 20001, ""},
      {"push 528", StepKind::kPush, {}, 528, ""},
      {"expect window 10000/10200 hidden", StepKind::kExpectWindow, {10000, 10200}, 0, "hidden"},
      {"expect not sent 1036", StepKind::kExpectNotSent, {}, 1036, ""},
      {"expect no notice", StepKind::kExpectNoNotice, {}, 0, ""},
      {"screenshot panel-2_b", StepKind::kScreenshot, {}, 0, "panel-2_b"},
      {"  toggle   # opens the panel", StepKind::kToggle, {}, 0, ""},
  };
  for (const Case& c : cases) {
    const Step step = OnlyStep(c.line);
    EXPECT_EQ(step.kind, c.kind) << c.line;
    EXPECT_EQ(step.path, c.path) << c.line;
    EXPECT_EQ(step.number, c.number) << c.line;
    EXPECT_EQ(step.word, c.word) << c.line;
  }
}

TEST(ScenarioParser, PointsTextsAndCodes) {
  const Step point = OnlyStep("click 300 -20");
  EXPECT_TRUE(point.atPoint);
  EXPECT_EQ(point.x, 300);
  EXPECT_EQ(point.y, -20);

  // Texts are written in UTF-8 and reach the module in GBK.
  const Step typed = OnlyStep("type 30000/30004 \"氏族 名\"");
  EXPECT_EQ(typed.path, (std::vector<int>{30000, 30004}));
  EXPECT_EQ(typed.text, Gbk("氏族 名"));
  EXPECT_EQ(typed.textUtf8, "氏族 名");

  const Step row = OnlyStep("rightclick member \"白衣剑客\"");
  EXPECT_EQ(row.kind, StepKind::kRightClickRow);
  EXPECT_TRUE(row.hasText);
  EXPECT_EQ(row.text, Gbk("白衣剑客"));

  const Step escaped = OnlyStep(R"(expect log "a \"b\" # not a comment\\")");
  EXPECT_EQ(escaped.text, "a \"b\" # not a comment\\");

  const Step received = OnlyStep("expect received 1087 code 4");
  EXPECT_EQ(received.number, 1087);
  EXPECT_EQ(received.code, 4);
  EXPECT_EQ(OnlyStep("expect received 1033").code, -1) << "any code";

  EXPECT_EQ(OnlyStep("rights 10005 11").value, 11);

  const Step member = OnlyStep("expect member 10035 none");
  EXPECT_EQ(member.number, 10035);
  EXPECT_FALSE(member.hasText);
}

TEST(ScenarioParser, PayloadsFromHexAndFields) {
  struct Case {
    const char* line;
    int messageClass;
    std::vector<uint8_t> bytes;
    bool prefix;
  };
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
    const Step step = OnlyStep(c.line);
    EXPECT_EQ(step.kind, StepKind::kExpectSent) << c.line;
    EXPECT_EQ(step.messageClass, c.messageClass) << c.line;
    EXPECT_EQ(step.bytes, c.bytes) << c.line;
    EXPECT_EQ(step.prefixOnly, c.prefix) << c.line;
    EXPECT_TRUE(step.hasBytes) << c.line;
  }
  EXPECT_FALSE(OnlyStep("expect sent 1033").hasBytes) << "no payload: any payload matches";

  const Step raw = OnlyStep("push raw 1033 code 1 64");
  EXPECT_EQ(raw.kind, StepKind::kPushRaw);
  EXPECT_EQ(raw.code, 1);
  EXPECT_EQ(raw.bytes, (std::vector<uint8_t>{0x64}));
  const Step gbkField = OnlyStep("push raw 528 code 0 text6 \"凌云\"");
  EXPECT_EQ(std::string(gbkField.bytes.begin(), gbkField.bytes.begin() + 4), Gbk("凌云"));
  EXPECT_EQ(gbkField.bytes.size(), 6u);
}

// Steps about one character: the player (named or not), a player id, or a name in quotes.
TEST(ScenarioParser, CharacterStepsNameTheirCharacter) {
  using Kind = sandbox::CharacterRef::Kind;
  struct Case {
    const char* line;
    StepKind kind;
    bool hasWho;
    Kind who;
    uint32_t id;
    const char* name;  // UTF-8, as written
    int64_t number;
    int64_t value;
    std::string word;
    const char* text;  // UTF-8; null: none
  };
  const Case cases[] = {
      {"push 1047", StepKind::kPush, false, Kind::kPlayer, 0, "", 1047, 0, "", nullptr},
      {"push 1047 to 12001", StepKind::kPush, true, Kind::kId, 12001, "", 1047, 0, "", nullptr},
      {"push 2092 to \"龙啸天\"", StepKind::kPush, true, Kind::kName, 0, "龙啸天", 2092, 0, "",
       nullptr},
      {"push 2104 to player", StepKind::kPush, true, Kind::kPlayer, 0, "", 2104, 0, "", nullptr},
      {"push 1061 to 12001 add 7", StepKind::kPush, true, Kind::kId, 12001, "", 1061, 7, "add",
       nullptr},
      {"push 1061 to player remove 4294967294", StepKind::kPush, true, Kind::kPlayer, 0, "", 1061,
       4294967294LL, "remove", nullptr},
      {"push 1061 to \"纪晓雯\" clear", StepKind::kPush, true, Kind::kName, 0, "纪晓雯", 1061,
       0xFFFFFFFFLL, "clear", nullptr},
      {"clan titles off", StepKind::kClanTitles, false, Kind::kPlayer, 0, "", 0, 0, "off", nullptr},
      {"clan titles on", StepKind::kClanTitles, false, Kind::kPlayer, 0, "", 0, 0, "on", nullptr},
      {"expect title \"凌云阁\"", StepKind::kExpectTitle, false, Kind::kPlayer, 0, "", 0, 0, "",
       "凌云阁"},
      {"expect title 12001 \"苍龙会\"", StepKind::kExpectTitle, true, Kind::kId, 12001, "", 0, 0,
       "", "苍龙会"},
      {"expect title \"龙啸天\" \"苍龙会\"", StepKind::kExpectTitle, true, Kind::kName, 0, "龙啸天",
       0, 0, "", "苍龙会"},
      {"expect no title 20010", StepKind::kExpectNoTitle, true, Kind::kId, 20010, "", 0, 0, "",
       nullptr},
      {"expect no title player \"凌云阁\"", StepKind::kExpectNoTitle, true, Kind::kPlayer, 0, "", 0,
       0, "", "凌云阁"},
      {"expect part13 12001 1 2097153", StepKind::kExpectPart13, true, Kind::kId, 12001, "", 1,
       2097153, "", nullptr},
      {"expect part13 player -1 4294967295", StepKind::kExpectPart13, true, Kind::kPlayer, 0, "",
       -1, 0xFFFFFFFFLL, "", nullptr},
      {"expect no part13 \"岳千山\"", StepKind::kExpectNoPart13, true, Kind::kName, 0, "岳千山", 0,
       0, "", nullptr},
  };
  for (const Case& c : cases) {
    const Step step = OnlyStep(c.line);
    EXPECT_EQ(step.kind, c.kind) << c.line;
    EXPECT_EQ(step.hasWho, c.hasWho) << c.line;
    EXPECT_EQ(step.who.kind, c.who) << c.line;
    EXPECT_EQ(step.who.id, c.id) << c.line;
    EXPECT_EQ(step.who.name, Gbk(c.name)) << c.line;
    EXPECT_EQ(step.who.nameUtf8, c.name) << c.line;
    EXPECT_EQ(step.number, c.number) << c.line;
    EXPECT_EQ(step.value, c.value) << c.line;
    EXPECT_EQ(step.word, c.word) << c.line;
    EXPECT_EQ(step.hasText, c.text != nullptr) << c.line;
    EXPECT_EQ(step.text, c.text ? Gbk(c.text) : std::string()) << c.line;
  }
}

TEST(ScenarioParser, BadLinesAreErrorsThatNameTheirLine) {
  struct Case {
    const char* line;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"jump", "unknown step"},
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
      {"expect log unquoted", "double quotes"},
      {"expect window 10000 shown", "visible or hidden"},
      {"expect no window 10000", "cannot be negated"},
      {"expect nothing", "unknown expectation"},
      {"type 30004 \"open", "not closed"},
      {"type 30004 \"a\"b", "blank"},
      {"expect box \"\xF0\x9F\x98\x80\"", "no GBK form"},
      {"key F13", "unknown key"},
      {"without radio", "unknown host service"},
      {"push raw 11/2096 code 0", "class 10"},
      {"push raw 1033 1", "code"},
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
    const std::string text = std::string("as leader\n\n# a comment\n") + c.line + "\nstart\n";
    const sandbox::ParsedScenario parsed = ParseScenario(text, "bad");
    ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
    EXPECT_EQ(parsed.errors[0].line, 4) << c.line;
    EXPECT_NE(parsed.errors[0].message.find(c.says), std::string::npos)
        << c.line << " gave: " << parsed.errors[0].message;
  }
}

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

TEST(ScenarioParser, MissingFileIsAnErrorOnLineZero) {
  const sandbox::ParsedScenario parsed = sandbox::LoadScenarioFile("/nonexistent/dir/x.scn");
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_EQ(parsed.errors[0].line, 0);
  EXPECT_EQ(parsed.scenario.name, "x");
}

}  // namespace
