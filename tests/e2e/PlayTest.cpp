// The play mode without its window: the console's keys and what they make the game and the
// server do, the tester's input as the game routes it (message boxes, the pick mode, typing
// Chinese into an edit box), the frame the window shows, kept up to date from the desktop's dirty
// rectangle, and kinhall-sandbox --play handing a scenario's state over to the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/play/Play.h"
#include "sandbox/play/PlayConsole.h"
#include "sandbox/play/PlayFrame.h"
#include "sandbox/play/PlayInput.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/server/ServerMessages.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Gbk.h"

namespace {

using sandbox::PlayCommand;

// Runs scenario steps on a session that goes on afterwards; the expectations among them are
// the test's checks.
sandbox::RunResult RunOn(sandbox::SandboxSession& session, const std::string& text) {
  // A text that does not parse fails the test through EXPECT, but the run goes on with what was
  // parsed; callers that need the steps to pass check ok() on the result.
  const sandbox::ParsedScenario parsed = sandbox::ParseScenario(text, "steps");
  EXPECT_TRUE(parsed.ok()) << text;
  // The runner lives only for this call while the session is taken by reference, so open windows,
  // boxes and menus left by the last step are there for the input the test sends next.
  sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
  return runner.Run(parsed.scenario);
}

// Reads the whole file on each call, so the tests start from the opening as it is on disk and not
// from a copy of it kept here.
std::string OpeningScenario() {
  std::ifstream file(e2e::ScenarioPath("play.scn"));
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Integer division drops the half: left 10 and right 13 give x 11, which is still inside the
// rectangle.
POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// Keeps the answers in the order they come, so a test can tell which of several boxes was answered
// first. The box gets a bare pointer to the recorder, which therefore has to outlive every box
// shown with it.
struct AnswerRecorder final : IMessageBoxCallback {
  int OnAnswer(int, int answer, int, int) override {
    answers.push_back(answer);
    return 0;
  }
  std::vector<int> answers;
};

// Only writes down what it is told: OnPick does not end the pick mode, so a test can see that the
// mode outlasts a pick. It lives on the test's stack, so Release sets a flag and must not delete
// it.
struct PickRecorder final : IPicker {
  int GetKind() override { return kPickerKindInvite; }
  void OnPick(uint32_t a, uint32_t b) override { picks.push_back({a, b}); }
  void Cancel() override { ++cancels; }
  void Release() override { released = true; }
  std::vector<std::pair<uint32_t, uint32_t>> picks;
  int cancels = 0;
  bool released = false;
};

// A session after the opening of --play, with the loop the window would run.
class Play : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests do not write into each other's output. TestName
  // is static because it is called here before any member exists.
  Play() : m_folder("play-" + TestName()), session(e2e::ModuleSession()) {}

  // A fatal failure here makes gtest skip the test body, so no test runs on a session whose
  // opening went wrong or with a null loop.
  void SetUp() override {
    const sandbox::RunResult opening = RunOn(session, OpeningScenario());
    ASSERT_TRUE(opening.ok()) << e2e::Failures(opening);
    // The loop is made only after the opening has run; the first turn, at 1000 and without input,
    // gives the frame the state that the tests compare later turns with.
    loop = std::make_unique<sandbox::PlayLoop>(session, m_folder / "out");
    loop->Turn(m_now, false);
  }

  static std::string TestName() {
    return testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  // Console and Input dereference the loop, so they can be used only once SetUp has made it.
  sandbox::PlayConsole& Console() { return loop->Console(); }
  sandbox::PlayInput& Input() { return loop->Input(); }
  // One turn of the loop a frame's worth of time later.
  std::vector<RECT> Turn(bool inputCame = true) {
    // Time is the test's own counter and not a real clock, so fades and timeouts come out the same
    // on every run. The first turn in a test body is at 1016.
    m_now += 16;
    return loop->Turn(m_now, inputCame);
  }
  // Passes false for input, so whatever changes in this turn comes from the time that went by.
  std::vector<RECT> Wait(uint32_t ms) {
    m_now += ms;
    return loop->Turn(m_now, false);
  }
  // The pointer is moved to the point before the press, as a real mouse would be, and the turn
  // comes after the release, so the test goes on with the click's effects processed.
  void Click(POINT pt, int button = kMouseButtonLeft) {
    Input().MouseMove(pt, 0);
    Input().MouseDown(button, pt, 0);
    Input().MouseUp(button, pt, 0);
    Turn();
  }
  XWindow* Window(int id) { return session.Desktop()->FindWindowByID(id); }
  // The ids of the blocks the module received since `from`.
  std::vector<uint16_t> ReceivedSince(size_t from) const {
    // A block starts with its message id, low byte first: bytes 16 and 2 give 16 | 2 << 8 = 528.
    // Blocks too short to hold an id are passed over.
    std::vector<uint16_t> ids;
    const std::vector<sandbox::Block>& delivered = session.Delivered();
    for (size_t i = from; i < delivered.size(); ++i) {
      if (delivered[i].size() >= 2) ids.push_back(delivered[i][0] | delivered[i][1] << 8);
    }
    return ids;
  }

  // Members are destroyed in reverse order: the loop goes before the session it was built on, and
  // the folder, which they write into, goes last.
  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
  std::unique_ptr<sandbox::PlayLoop> loop;
  // Milliseconds handed to the loop; only Turn and Wait move it, and only forward.
  uint32_t m_now = 1000;
};

// ---- the console --------------------------------------------------------------------------------

TEST(PlayKeys, EveryCommandHasOneKeyAndNoKeyTwoCommands) {
  // insert answers false in `second` for a value already there, so a command bound twice or a key
  // with the same modifiers used twice fails at the binding that repeats it.
  std::set<int> commands;
  std::set<std::pair<unsigned, unsigned>> keys;
  for (const sandbox::KeyBinding& binding : sandbox::PlayConsole::Bindings()) {
    EXPECT_TRUE(commands.insert(static_cast<int>(binding.command)).second) << binding.keyName;
    EXPECT_TRUE(keys.insert({binding.key, binding.modifiers}).second) << binding.keyName;
    // Looking the key up has to lead back to the same binding, so the table and CommandFor cannot
    // drift apart.
    EXPECT_EQ(sandbox::PlayConsole::CommandFor(binding.key, binding.modifiers), binding.command)
        << binding.keyName;
    EXPECT_GT(std::strlen(binding.what), 0u);
  }
  // Counts on the commands being numbered from 0 without gaps and on kQuit being the last. A
  // command put in before kQuit without a key leaves the set one short; one added after kQuit and
  // given a key makes it one too large.
  EXPECT_EQ(commands.size(), static_cast<size_t>(PlayCommand::kQuit) + 1) << "every command";
  EXPECT_EQ(sandbox::PlayConsole::CommandFor(sandbox::kKeyF2, 0), PlayCommand::kToggle);
  // The modifiers have to match exactly: F2 with Shift is not F2.
  EXPECT_EQ(sandbox::PlayConsole::CommandFor(sandbox::kKeyF2, kMouseFlagShift), std::nullopt);
  EXPECT_EQ(sandbox::PlayConsole::CommandFor(sandbox::kKeyF5, kMouseFlagShift),
            PlayCommand::kPreviousRole);
  EXPECT_EQ(sandbox::PlayConsole::CommandFor(VK_ESCAPE, 0), std::nullopt) << "the windows' key";
  EXPECT_EQ(sandbox::PlayConsole::CommandFor('1', 0), std::nullopt) << "typed, not a command";
}

TEST_F(Play, TheHostsToggleAndEventsOpenAndCloseTheClanPanel) {
  EXPECT_EQ(Console().Perform(PlayCommand::kToggle), "ToggleClanWindow answered 1");
  EXPECT_TRUE(
      RunOn(session, "expect window 10000 visible\nexpect window 10000/10200 visible").ok());
  // Each event is tried on an open panel, hence the toggle between them; that toggle also shows
  // that the panel can be opened again after the first event.
  Console().Perform(PlayCommand::kLeaveWorld);
  EXPECT_TRUE(RunOn(session, "expect window 10000 hidden").ok());
  Console().Perform(PlayCommand::kToggle);
  EXPECT_TRUE(RunOn(session, "expect window 10000 visible").ok());
  Console().Perform(PlayCommand::kChangeWorld);
  EXPECT_TRUE(RunOn(session, "expect window 10000 hidden").ok());

  // Without a started module the console answers with a sentence, so a key pressed after the
  // release does no harm to the loop.
  session.Release();
  EXPECT_EQ(Console().Perform(PlayCommand::kToggle), "the module is not started");
}

// The roles go round in one order; each switch is a change of world for the module, and the
// title says who plays now.
TEST_F(Play, RolesGoRoundAndEachSwitchChangesTheWorld) {
  // Opens the panel so that the first switch has something to close; nothing opens it again inside
  // the loop.
  Console().Perform(PlayCommand::kToggle);
  // Starts with the role after the leader and ends with the leader, so the fifth step shows that
  // the round closes.
  const std::string roles[] = {
      "(10002), vice leader of 凌云阁",
      "(10035), member of 凌云阁",
      "(20001), no clan",
      "(30001), founding ",
      "(10001), leader of 凌云阁",
  };
  for (const std::string& role : roles) {
    SCOPED_TRACE(role);
    const std::string said = Console().Perform(PlayCommand::kNextRole);
    EXPECT_NE(said.find(role), std::string::npos) << said;
    EXPECT_NE(Console().Title().find(role), std::string::npos) << Console().Title();
    // rfind with position 0 tries only the start of the string, so this checks a prefix.
    EXPECT_EQ(Console().Title().rfind("Kinhall sandbox - ", 0), 0u);
    EXPECT_TRUE(RunOn(session, "expect window 10000 hidden").ok()) << "event 2 closed the panel";
    // Host and server must agree on the character, or the module would show one player while the
    // server answers for another.
    EXPECT_EQ(session.Host().Player().GetId(), session.Server().Acting().playerId);
  }
  // The loop ended on the leader, so one step back has to wrap round to the last role, the
  // founding one.
  Console().Perform(PlayCommand::kPreviousRole);
  EXPECT_NE(Console().Describe().find("(30001), founding"), std::string::npos);
  // The direct commands do not depend on the role before them; the list starts while the founding
  // role is already playing.
  const struct {
    PlayCommand command;
    uint32_t player;
  } direct[] = {
      {PlayCommand::kRoleLeader, 10001},   {PlayCommand::kRoleVice, 10002},
      {PlayCommand::kRoleMember, 10035},   {PlayCommand::kRoleNoClan, 20001},
      {PlayCommand::kRoleFounding, 30001},
  };
  for (const auto& [command, player] : direct) {
    Console().Perform(command);
    EXPECT_EQ(session.Host().Player().GetId(), player);
  }
  // The new character's head title comes with the switch.
  Console().Perform(PlayCommand::kRoleVice);
  EXPECT_TRUE(RunOn(session, "expect title \"凌云阁\"").ok());
  // The leader's panel after the switches: the data was dropped and is asked again.
  Console().Perform(PlayCommand::kRoleLeader);
  Console().Perform(PlayCommand::kToggle);
  EXPECT_TRUE(RunOn(session, "expect window 10000/10200 visible").ok());
}

// What the server pushes reaches the module as the message that carries it.
TEST_F(Play, TheServersPromptsReachTheModule) {
  // The ids that must be among the blocks delivered for each command; their order is not checked
  // and others may come too. The first one must also appear in the console's answer.
  const struct {
    PlayCommand command;
    std::vector<uint16_t> ids;
  } cases[] = {
      {PlayCommand::kPushInvitation, {528}},
      {PlayCommand::kPushBattleNotice, {1062}},
      {PlayCommand::kPushAllianceApplication, {2097}},
      {PlayCommand::kPushAllianceInvitation, {2108}},
      {PlayCommand::kPushWarehouseChange, {1057}},
      {PlayCommand::kPushMemberOnline, {1035, 1033}},
  };
  for (const auto& c : cases) {
    // Taken before the command, so a message with the same id from the opening or from an earlier
    // case does not count.
    const size_t from = session.Delivered().size();
    const std::string said = Console().Perform(c.command);
    const std::vector<uint16_t> ids = ReceivedSince(from);
    for (uint16_t id : c.ids) {
      EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id << ": " << said;
    }
    EXPECT_NE(said.find(std::to_string(c.ids.front())), std::string::npos) << said;
  }
}

TEST_F(Play, AWarehouseChangeAddsAnEntryAndAMemberComesOnlineOneAtATime) {
  const sandbox::ClanWorld& world = session.Server().World();
  // The pointer leads into the server's own world, so the sizes and counts read through it after
  // each command show what the command changed.
  const sandbox::Clan* clan = world.FindClan(sandbox::kHomeClanId);
  ASSERT_NE(clan, nullptr);
  for (int change = 1; change <= 3; ++change) {
    const size_t entries = clan->warehouse.size();
    const size_t from = session.Delivered().size();
    Console().Perform(PlayCommand::kPushWarehouseChange);
    EXPECT_EQ(clan->warehouse.size(), entries + 1);
    // The log the module got has every entry, the new one last.
    const sandbox::Block expected = sandbox::EncodeWarehouseLog(*clan);
    bool found = false;
    for (size_t i = from; i < session.Delivered().size(); ++i) {
      const sandbox::Block& block = session.Delivered()[i];
      if (block.size() == expected.size() + 4 &&
          std::equal(expected.begin(), expected.end(), block.begin() + 4)) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << "change " << change;
  }

  const int online = world.OnlineCount(*clan);
  std::set<std::string> came;
  // The answers go into a set, so the size of 2 below holds only if the two commands answered
  // differently, each for its own member.
  for (int i = 0; i < 2; ++i) came.insert(Console().Perform(PlayCommand::kPushMemberOnline));
  EXPECT_EQ(world.OnlineCount(*clan), online + 2);
  EXPECT_EQ(came.size(), 2u) << "two members, one after the other";
  // The page shows online/total: with 12 members online before and 40 in the clan, the text has to
  // be "14/40". The toggle opens the panel here for the first time in this test.
  EXPECT_TRUE(RunOn(session, "toggle\nclick 10000/10010\nexpect text 10000/10100/10102 \"" +
                                 std::to_string(online + 2) + "/" +
                                 std::to_string(clan->memberIds.size()) + "\"")
                  .ok())
      << "the clan page counts them";

  // Both commands need a clan to act on; for a player without one they answer with the reason.
  Console().Perform(PlayCommand::kRoleNoClan);
  EXPECT_EQ(Console().Perform(PlayCommand::kPushWarehouseChange),
            "the player has no clan with a warehouse");
  EXPECT_EQ(Console().Perform(PlayCommand::kPushMemberOnline), "the player has no clan");
}

TEST_F(Play, PicturesAndTheTranscriptGoToTheOutputFolder) {
  Console().Perform(PlayCommand::kToggle);
  // Pictures are numbered from 01 within the output folder, so the second one below gets its own
  // file and does not overwrite the first.
  const std::string said = Console().Perform(PlayCommand::kSavePicture);
  const std::string picture = m_folder / "out/play-01.png";
  EXPECT_EQ(said, "picture written: " + picture);
  std::ifstream png(picture, std::ios::binary);
  char magic[4] = {};
  png.read(magic, sizeof magic);
  // A PNG file starts with one byte that is not text, followed by the letters PNG, so the
  // comparison skips the first. The buffer starts zeroed, so a file that is missing fails here as
  // well.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_NE(Console().Perform(PlayCommand::kSavePicture).find("play-02.png"), std::string::npos);

  EXPECT_EQ(Console().Perform(PlayCommand::kWriteTranscript),
            "transcript written: " + (m_folder / "out/transcript.txt"));
  std::ifstream transcript(m_folder / "out/transcript.txt");
  std::stringstream text;
  text << transcript.rdbuf();
  EXPECT_NE(text.str().find("play: ToggleClanWindow answered 1"), std::string::npos);
  EXPECT_NE(text.str().find("10/1033"), std::string::npos) << "the messages so far";

  EXPECT_FALSE(Console().QuitAsked());
  // Ctrl+Q goes in as a key and not through Perform, which also checks that the input passes it to
  // the console. The loop reports the wish to quit without another turn.
  Input().KeyDown('Q', kMouseFlagControl);
  EXPECT_TRUE(loop->QuitAsked());
}

// ---- the tester's input -------------------------------------------------------------------------

TEST_F(Play, ConsoleKeysComeThroughTheInput) {
  // The same command as in the console's tests, but sent as a key press; Said keeps the console's
  // answer for the status line.
  Input().KeyDown(sandbox::kKeyF2, 0);
  Turn();
  EXPECT_EQ(Input().Said(), "ToggleClanWindow answered 1");
  EXPECT_TRUE(RunOn(session, "expect window 10000 visible").ok());
  Input().KeyDown(sandbox::kKeyF1, 0);
  EXPECT_TRUE(Console().KeyMapShown());
  Input().KeyDown(VK_ESCAPE, 0);  // the desktop's: the panel's main window hides
  Turn();
  EXPECT_TRUE(RunOn(session, "expect window 10000 hidden").ok());
}

// A question of the module, answered with the mouse on the box's button, then with the keys.
TEST_F(Play, MessageBoxesAreAnsweredWithTheMouseOrEnterAndEscape) {
  // The steps stop with the module's question still open, so the mouse input below has a real box
  // to work on.
  ASSERT_TRUE(RunOn(session, "toggle\nrightclick member \"赵子墨\"\nmenu 12002\nexpect box").ok());
  sandbox::UiService& ui = session.Host().Ui();
  const sandbox::MessageBox* box = ui.OldestOpenBox();
  ASSERT_NE(box, nullptr);
  RECT no{};
  // The button's place is asked from the screen by the box's handle, so the test does not depend
  // on where the box is laid out.
  ASSERT_TRUE(session.Screen().ButtonOf(box->handle, kAnswerNo, &no));
  // Typing and clicks elsewhere on the box do nothing while it is open.
  Input().Text("abc");
  Click(POINT{no.left - 20, no.top - 30});
  ASSERT_NE(ui.OldestOpenBox(), nullptr);
  Click(Centre(no));
  EXPECT_EQ(ui.OldestOpenBox(), nullptr);
  // Answering No must keep the module from sending the message that Yes would lead to.
  EXPECT_TRUE(RunOn(session, "expect not sent 1036").ok());

  AnswerRecorder recorder;
  // Both boxes are open at once. Enter answers the first with Yes and closes it, which makes the
  // second the oldest, so Escape then answers that one with No.
  ui.ShowMessageBox(Gbk("第一个？").c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
  ui.ShowMessageBox(Gbk("第二个？").c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
  Input().KeyDown(VK_RETURN, 0);
  Input().KeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(recorder.answers, (std::vector<int>{kAnswerYes, kAnswerNo})) << "oldest first";
  EXPECT_EQ(ui.OldestOpenBox(), nullptr);
}

TEST_F(Play, ThePickModeTakesTheClicksInTheWorld) {
  sandbox::UiService& ui = session.Host().Ui();
  PickRecorder picker;
  ASSERT_TRUE(ui.BeginPick(nullptr, &picker));
  // FeetOf takes a position in SceneCharacters, so 0 is the character at the front of the list.
  sandbox::Actor* target = session.SceneCharacters().front();
  const POINT feet = session.Screen().FeetOf(0);
  Click(POINT{512, 40});  // the sky: no one, the mode stays
  EXPECT_TRUE(ui.Picking());
  EXPECT_TRUE(picker.picks.empty());
  // The feet are the bottom of the figure; 30 pixels higher the click lands on the body.
  Click(POINT{feet.x, feet.y - 30});
  ASSERT_EQ(picker.picks.size(), 1u);
  EXPECT_EQ(picker.picks.front().first, target->GetId());
  EXPECT_EQ(picker.picks.front().second, 0u);
  EXPECT_NE(Input().Said().find(std::to_string(target->GetId())), std::string::npos);

  ASSERT_TRUE(ui.Picking()) << "a picker that does not end the mode keeps it";
  // The right button cancels even with the pointer on a character, at the very point where the
  // left button picked.
  Click(POINT{feet.x, feet.y - 30}, kMouseButtonRight);
  EXPECT_FALSE(ui.Picking());
  EXPECT_EQ(picker.cancels, 1);
  // A fresh recorder, so its count of cancels starts at 0 and shows what Escape alone did.
  PickRecorder second;
  ASSERT_TRUE(ui.BeginPick(nullptr, &second));
  Input().KeyDown(VK_ESCAPE, 0);
  EXPECT_FALSE(ui.Picking());
  EXPECT_EQ(second.cancels, 1);
}

// The invitation window's pick, with the real mouse on a character of the scene.
TEST_F(Play, TheModulesPickTakesTheCharacterClickedInTheWorld) {
  // Opens the invitation window through the panel and presses its pick button; the notice shows
  // that the module is now waiting for a click in the world.
  ASSERT_TRUE(RunOn(session,
                    "toggle\nclick 10000/10200/10209\nexpect window 50000 visible\n"
                    "click 50000/50005\nexpect notice \"请点击邀请的玩家\"")
                  .ok());
  ASSERT_TRUE(session.Host().Ui().Picking());
  sandbox::Actor* villager = session.FindCharacter(20010);
  ASSERT_NE(villager, nullptr);
  const std::vector<sandbox::Actor*> scene = session.SceneCharacters();
  // FeetOf wants a position and not an id, so the villager is looked up in the scene's list by
  // pointer.
  const int place =
      static_cast<int>(std::find(scene.begin(), scene.end(), villager) - scene.begin());
  const POINT feet = session.Screen().FeetOf(place);
  Click(POINT{feet.x, feet.y - 30});
  // The module's own picker ends the mode after one pick, unlike PickRecorder, and then fills the
  // name into the invitation window.
  EXPECT_FALSE(session.Host().Ui().Picking()) << "the picker ended the mode";
  EXPECT_TRUE(RunOn(session, "expect text 50000/50002 \"新手村长\"").ok());
}

// Chinese typed through an input method arrives in the edit box as GBK, with the keys the edit
// box works with; what GBK cannot write is left out and said.
TEST_F(Play, TypedChineseReachesTheFocusedEditBoxAsGbk) {
  ASSERT_TRUE(RunOn(session,
                    "toggle\nclick 10000/10010\nclick 10000/10100/10104\nexpect window 20000 "
                    "visible")
                  .ok());
  XWindow* edit = Window(20002);
  ASSERT_NE(edit, nullptr);
  RECT target{};
  // The click gives the edit box the focus; TextTarget then has to answer with the place of this
  // very box.
  Click(Centre(edit->GetWindowRect()));
  ASSERT_TRUE(Input().TextTarget(&target));
  EXPECT_EQ(target.left, edit->GetWindowRect().left);
  Input().KeyDown('A', kMouseFlagControl);  // select everything: typing replaces it
  // Text still being composed is kept apart from the edit box; the Text call below commits the
  // final characters and clears it.
  Input().Composition("huanying");
  Turn();
  EXPECT_EQ(Input().ComposingText(), "huanying");
  Input().Text("欢迎各位英雄！");
  EXPECT_EQ(Input().ComposingText(), "");
  Input().Text("ok");
  EXPECT_EQ(std::string(edit->GetWindowTextA()), Gbk("欢迎各位英雄！ok"));
  // From "欢迎各位英雄！ok" Back removes the k, Left steps over the o, and the second Back removes "！".
  // That character is two bytes in GBK and has to go as a whole, or half a character would stay
  // behind.
  Input().KeyDown(VK_BACK, 0);
  Input().KeyDown(VK_LEFT, 0);
  Input().KeyDown(VK_BACK, 0);
  EXPECT_EQ(std::string(edit->GetWindowTextA()), Gbk("欢迎各位英雄o"));
  // The same for deleting forwards: Home goes to the start and Delete takes both bytes of "欢".
  Input().KeyDown(VK_HOME, 0);
  Input().KeyDown(VK_DELETE, 0);
  EXPECT_EQ(std::string(edit->GetWindowTextA()), Gbk("迎各位英雄o"));
  // The emoji has no GBK form and is dropped, while "好" from the same call still goes in at the
  // caret, which Home left at the start.
  Input().Text("😀好");
  EXPECT_EQ(std::string(edit->GetWindowTextA()), Gbk("好迎各位英雄o"));
  EXPECT_EQ(Input().Said(), "1 typed character(s) have no GBK form");
  // OK sends the text, as the player's click does.
  Click(Centre(Window(20003)->GetWindowRect()));
  EXPECT_TRUE(RunOn(session, "expect window 20000 hidden").ok());
}

TEST_F(Play, TheWheelScrollsTheListUnderThePointer) {
  ASSERT_TRUE(RunOn(session, "toggle").ok());
  XWindow* list = Window(10205);
  ASSERT_NE(list, nullptr);
  const RECT area = list->GetWindowRect();
  // The rows as drawn.
  const auto rows = [&] {
    session.Desktop()->RenderAll();
    std::vector<WPixel> pixels;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        pixels.push_back(session.Desktop()->GetEasel()->GetPixel(x, y));
      }
    }
    return pixels;
  };
  const std::vector<WPixel> top = rows();
  // MouseWheel takes no point, so the pointer has to be over the list first. Negative notches
  // scroll down.
  Input().MouseMove(Centre(area), 0);
  Input().MouseWheel(-2, 0);
  EXPECT_NE(rows(), top) << "down two notches";
  Input().MouseWheel(2, 0);
  EXPECT_EQ(rows(), top) << "and back up";
}

// ---- the frame ----------------------------------------------------------------------------------

// The frame after every turn is what a picture of the screen shows (without the pointer), and
// the rectangles a turn answers hold every pixel that changed in it.
TEST_F(Play, TheFrameFollowsTheScreenAndNamesWhatChanged) {
  IEasel* frame = loop->Frame().Surface();
  ASSERT_NE(frame, nullptr);
  const int w = frame->GetWidth();
  const int h = frame->GetHeight();
  // The frame as the last checked turn left it, at first the one from SetUp; `check` uses it to
  // tell which pixels changed.
  std::vector<WPixel> shown(frame->GetBits(), frame->GetBits() + w * h);

  // Counts two separate faults: pixels that differ from a full redraw, meaning the partial update
  // missed something, and pixels that changed outside the answered rectangles, which a window
  // repainting only those would not show.
  const auto check = [&](const std::vector<RECT>& changed, const char* what) {
    SCOPED_TRACE(what);
    // The picture as the headless sandbox makes it, on a surface of its own.
    XDesktop* desktop = session.Desktop();
    desktop->RenderAll();
    IEasel* expected = IEasel::Create(w, h);
    std::copy(desktop->GetEasel()->GetBits(), desktop->GetEasel()->GetBits() + w * h,
              expected->GetBits());
    // Overlays go on a copy, so the desktop's own surface stays without them and the check does
    // not disturb the next turn.
    session.Screen().DrawOverlays(expected);
    int wrong = 0;
    int unnamed = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const WPixel now = frame->GetPixel(x, y);
        if (!(now == expected->GetPixel(x, y))) ++wrong;
        // Unchanged pixels are skipped, so a rectangle may be larger than the change but not
        // smaller. The index goes row by row: with w 1024, the pixel at x 5, y 2 is 2053.
        if (now == shown[static_cast<size_t>(y) * w + x]) continue;
        const POINT pt{x, y};
        // PtInRect leaves out the right and bottom edges, so a rectangle that ends one pixel short
        // is caught.
        if (std::none_of(changed.begin(), changed.end(),
                         [pt](const RECT& rc) { return PtInRect(&rc, pt) != 0; })) {
          ++unnamed;
        }
      }
    }
    // Create hands over a surface that the caller has to release; check runs many times in this
    // test.
    expected->Release();
    EXPECT_EQ(wrong, 0) << "pixels unlike the picture";
    EXPECT_EQ(unnamed, 0) << "changed pixels outside the answered rectangles";
    // The next check measures from here, so a turn that changes the frame must not go by without a
    // check.
    shown.assign(frame->GetBits(), frame->GetBits() + w * h);
  };

  check(Turn(false), "the world after the opening");
  // May go without a check because it has to answer no rectangles at all.
  EXPECT_TRUE(Turn(false).empty()) << "nothing happened: nothing to show again";

  Console().Perform(PlayCommand::kToggle);
  check(Turn(), "the panel opened");
  ASSERT_TRUE(RunOn(session, "rightclick member \"赵子墨\"").ok());
  check(Turn(), "the member menu");
  ASSERT_TRUE(RunOn(session, "menu 12002").ok());
  check(Turn(), "the question over the panel");
  // Escape answers the question with No; the pixels the box covered have to come back from the
  // desktop.
  Input().KeyDown(VK_ESCAPE, 0);
  check(Turn(), "the question answered: what was under it again");
  ASSERT_TRUE(RunOn(session, "click 10000/10200/10207\nanswer yes\nanswer yes").ok());
  check(Turn(), "a notice");
  // Checked after each step of the fade, since an error in one step could be painted over by a
  // later one.
  for (int i = 0; i < 8; ++i) check(Wait(sandbox::PlayLoop::kFrameMs), "the notice fading");
  Input().KeyDown(sandbox::kKeyF6, 0);
  check(Turn(), "an invitation comes and the status line says so");
  Input().KeyDown(sandbox::kKeyF5, 0);
  check(Turn(), "another role, the panel gone");
  // One long jump of 7 seconds in a single turn: the frame must also be right when many frames'
  // worth of time goes by at once.
  check(Wait(7000), "the status line's message gone");
}

TEST_F(Play, TheKeyMapLiesOverTheScreenUntilItIsHidden) {
  IEasel* frame = loop->Frame().Surface();
  // Taken before the key map is shown, so the last line of the test can tell that hiding it brings
  // back exactly what was there.
  const WPixel centre = frame->GetPixel(512, 300);
  Input().KeyDown(sandbox::kKeyF1, 0);
  const std::vector<RECT> shown = Turn();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(frame->GetPixel(512, 300), centre) << "the key map's panel";
  EXPECT_NE(frame->GetPixel(512, 300), session.Desktop()->GetEasel()->GetPixel(512, 300))
      << "over the desktop, not in it";
  Input().KeyDown(sandbox::kKeyF1, 0);
  Turn();
  EXPECT_EQ(frame->GetPixel(512, 300), centre);
}

// ---- kinhall-sandbox --play ---------------------------------------------------------------------

// What the window finds when it opens, recorded by a stand-in that plays a little and quits.
struct WindowVisit {
  bool opened = false;
  std::string title;
  bool panelAfterF2 = false;
};
WindowVisit g_visit;

bool PlayALittle(sandbox::PlayLoop& loop, std::string*) {
  g_visit.opened = true;
  g_visit.title = loop.Title();
  loop.Input().KeyDown(sandbox::kKeyF2, 0);
  loop.Turn(1, true);
  // Uses the session the loop brings along, so it checks the very state the scenario left, after
  // F2.
  g_visit.panelAfterF2 = RunOn(loop.Session(), "expect window 10000 visible").ok();
  loop.Input().KeyDown('Q', kMouseFlagControl);
  // True only if Ctrl+Q reached the console, so a lost key shows up as a window that failed.
  return loop.QuitAsked();
}

// Plays the machine without a display: the text in error has to turn up in RunPlay's output.
bool NoWindow(sandbox::PlayLoop&, std::string* error) {
  *error = "no display here";
  return false;
}

TEST(PlayProgram, AScenarioRunsAndTheWindowGoesOnFromItsState) {
  const e2e::ScratchFolder folder("play-program");
  const std::string scenario = folder / "a.scn";
  // The stream is a temporary, so the file is written out and closed at the end of the statement,
  // before RunPlay reads it. The later writes replace the text under the same path, which lets
  // `options` serve again.
  std::ofstream(scenario) << "as member\nstart\nexpect window 10000 hidden\n";
  std::ostringstream out;
  g_visit = WindowVisit{};
  const sandbox::PlayOptions options{KINHALL_MODULE_PATH, KINHALL_TEST_DATA_DIR, folder / "out",
                                     scenario, false};
  EXPECT_EQ(sandbox::RunPlay(options, PlayALittle, out), 0) << out.str();
  EXPECT_TRUE(g_visit.opened);
  EXPECT_NE(g_visit.title.find("(10035), member of "), std::string::npos) << g_visit.title;
  // The scenario left the panel hidden, so one F2 has to show it.
  EXPECT_TRUE(g_visit.panelAfterF2);
  EXPECT_NE(out.str().find("transcript: " + (folder / "out/transcript.txt")), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(folder / "out/transcript.txt"));

  // The opening when no scenario is named.
  g_visit = WindowVisit{};
  // Everything but the scenario stays the same; with its path cleared the title names the leader
  // and no longer the member from the file.
  sandbox::PlayOptions opening = options;
  opening.scenarioPath.clear();
  EXPECT_EQ(sandbox::RunPlay(opening, PlayALittle, out), 0) << out.str();
  EXPECT_NE(g_visit.title.find("(10001), leader of "), std::string::npos) << g_visit.title;

  // A scenario that fails still hands over; a file with errors does not run; no window.
  std::ofstream(scenario) << "as leader\nstart\nexpect window 10000 visible\n";
  // The panel is still closed after start, so the expectation fails: the result is 1, yet the
  // window opens on the state reached.
  g_visit = WindowVisit{};
  EXPECT_EQ(sandbox::RunPlay(options, PlayALittle, out), 1);
  EXPECT_TRUE(g_visit.opened);
  std::ofstream(scenario) << "as leader\nclik 10000\n";
  // The reset matters most here, where `opened` has to stay false: "clik" is no step, so the
  // result is 2 and nothing is played.
  g_visit = WindowVisit{};
  EXPECT_EQ(sandbox::RunPlay(options, PlayALittle, out), 2);
  EXPECT_FALSE(g_visit.opened);
  std::ofstream(scenario) << "as leader\nstart\n";
  // The scenario itself passes, so the result comes from the window alone and has a code of its
  // own.
  EXPECT_EQ(sandbox::RunPlay(options, NoWindow, out), sandbox::kPlayNoWindow);
  EXPECT_NE(out.str().find("no play window: no display here"), std::string::npos);
}

}  // namespace
