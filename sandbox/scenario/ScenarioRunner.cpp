#include "sandbox/scenario/ScenarioRunner.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/IResObject.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/scenario/RunnerText.h"
#include "sandbox/scenario/ScenarioNames.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The first descendant, depth-first, built from the script node with that id.
XWindow* FindByNodeId(XWindow* root, int id) {
  for (int i = 0; i < root->GetChildCount(); ++i) {
    XWindow* child = root->GetChild(i);
    IResObject* node = child ? child->GetResObject() : nullptr;
    if (node && node->GetID() == id) return child;
    if (XWindow* found = child ? FindByNodeId(child, id) : nullptr) return found;
  }
  return nullptr;
}

// "id 10020" or "the desktop", for messages about what a click hit.
std::string WindowName(const XWindow* window) {
  if (!window) return "the desktop";
  return "window " + std::to_string(window->GetID());
}

}  // namespace

std::string PictureNameFor(const Step& step) {
  std::string name;
  bool dash = false;
  for (char c : step.source) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (dash && !name.empty()) name += '-';
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      dash = false;
    } else {
      dash = true;
    }
    if (name.size() >= 40) break;
  }
  return name.empty() ? "step" : name;
}

ScenarioRunner::ScenarioRunner(SandboxSession& session, RunOptions options)
    : m_session(session), m_options(std::move(options)) {}

void ScenarioRunner::Say(const std::string& line) {
  if (m_options.progress) *m_options.progress << line << '\n' << std::flush;
}

RunResult ScenarioRunner::Run(const Scenario& scenario) {
  RunResult result;
  m_result = &result;
  m_scenarioName = scenario.name;
  result.stepCount = static_cast<int>(scenario.steps.size());
  if (!m_options.outDir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(m_options.outDir, ignored);
  }
  // Expectations look at what happens from here on.
  StartExpectationWindow();

  const int count = result.stepCount;
  for (int i = 0; i < count; ++i) {
    const Step& step = scenario.steps[static_cast<size_t>(i)];
    const std::string where = "line " + std::to_string(step.line) + ": " + step.source;
    Say("step " + std::to_string(i + 1) + " of " + std::to_string(count) + " (" + where + ")");
    m_session.Record().Add("---- step " + std::to_string(i + 1) + "/" + std::to_string(count) +
                           " (" + where + ")");
    UpdateStatus(i + 1, count);
    ++result.stepsRun;

    if (IsExpectation(step.kind)) {
      const Outcome outcome = Check(step);
      if (outcome.ok) {
        ++result.expectationsPassed;
      } else {
        ++result.expectationsFailed;
        result.failures.push_back(where + ": " + outcome.message);
        m_session.Record().Add("FAILED: " + outcome.message);
        Say("  FAILED: " + outcome.message);
      }
      continue;
    }

    if (Acts(step.kind)) StartExpectationWindow();
    Outcome outcome = Perform(step);
    const bool looks = step.kind == StepKind::kScreenshot || step.kind == StepKind::kDump;
    if (outcome.ok && m_autoTick && step.kind != StepKind::kTick && !looks && !m_session.Settle()) {
      // The module and the server kept answering each other: worth a look, not a failure.
      m_session.Record().Add("host: the network did not go quiet within 64 ticks");
      Say("  note: the network did not go quiet within 64 ticks");
    }
    m_session.SyncRecord();
    m_session.Screen().NextFrame();
    if (outcome.ok && m_options.pictureEveryStep &&
        (Acts(step.kind) || step.kind == StepKind::kTick)) {
      outcome = Screenshot(PictureNameFor(step));
    }
    if (!outcome.ok) {
      result.failures.push_back(where + ": " + outcome.message);
      result.stopped = true;
      m_session.Record().Add("STOPPED: " + outcome.message);
      Say("  FAILED: " + outcome.message + " (the run stops here)");
      break;
    }
  }

  if (!m_options.outDir.empty()) {
    const std::string path = m_options.outDir + "/transcript.txt";
    if (m_session.Record().WriteTo(path)) result.transcriptPath = path;
  }
  m_result = nullptr;
  return result;
}

bool ScenarioRunner::Acts(StepKind kind) {
  switch (kind) {
    case StepKind::kStart:
    case StepKind::kRelease:
    case StepKind::kDestroyWindows:
    case StepKind::kEvent:
    case StepKind::kToggle:
    case StepKind::kClick:
    case StepKind::kRightClick:
    case StepKind::kClickRow:
    case StepKind::kRightClickRow:
    case StepKind::kMenu:
    case StepKind::kType:
    case StepKind::kKey:
    case StepKind::kAnswer:
    case StepKind::kPick:
    case StepKind::kPush:
    case StepKind::kPushRaw:
      return true;
    default:
      return false;  // settings, ticks and looking
  }
}

void ScenarioRunner::StartExpectationWindow() {
  m_sentFrom = m_session.Host().Connection().Count();
  m_receivedFrom = m_session.Delivered().size();
  m_logFrom = m_session.Host().Log().Count();
  m_noticeFrom = m_session.Host().Events().Notices().size();
  m_part13From.clear();
  std::vector<Actor*> characters = m_session.SceneCharacters();
  characters.push_back(&m_session.Host().Player());
  for (const Actor* actor : characters) {
    m_part13From[&actor->ClanState()] = actor->ClanState().Calls().size();
  }
}

void ScenarioRunner::UpdateStatus(int index, int count) {
  Actor& player = m_session.Host().Player();
  const std::string status = m_scenarioName + "  step " + std::to_string(index) + "/" +
                             std::to_string(count) + "   player " + player.Name() + " (" +
                             std::to_string(player.GetId()) + "), clan " +
                             std::to_string(player.GetClanId());
  m_session.Screen().SetStatus(status);
}

// ---- actions ------------------------------------------------------------------------------------

ScenarioRunner::Outcome ScenarioRunner::Perform(const Step& step) {
  SandboxHost& host = m_session.Host();
  switch (step.kind) {
    case StepKind::kActAs:
      return ActAs(step);
    case StepKind::kClanSize:
      return GrowClan(step);
    case StepKind::kClanTitles:
      host.Ui().SetClanTitlesOff(step.word == "off" ? 1 : 0);
      return {};
    case StepKind::kRights: {
      Player* member =
          m_session.Server().MutableWorld().FindPlayer(static_cast<uint32_t>(step.number));
      if (!member || !member->clanId) {
        return Failed("the server has no clan member " + std::to_string(step.number));
      }
      member->rights = static_cast<uint32_t>(step.value);
      return {};
    }
    case StepKind::kDead:
      host.Player().SetDead(step.word == "yes");
      return {};
    case StepKind::kWithout:
      host.TakeAway(*HostServiceFromName(step.word));
      return {};
    case StepKind::kWith:
      host.GiveBack(*HostServiceFromName(step.word));
      return {};
    case StepKind::kAutoTick:
      m_autoTick = step.word == "on";
      return {};
    case StepKind::kStart: {
      std::string error;
      if (!m_session.Start(&error)) return Failed(error);
      return {};
    }
    case StepKind::kRelease:
      if (!m_session.IsStarted()) return Failed("the module is not started");
      m_session.Release();
      return {};
    case StepKind::kDestroyWindows:
      if (!m_session.IsStarted()) return Failed("the module is not started");
      m_session.DestroyWindows();
      return {};
    case StepKind::kEvent:
      m_session.FireGameEvent(static_cast<unsigned>(step.number));
      return {};
    case StepKind::kTick:
      for (int64_t i = 0; i < step.number; ++i) m_session.Tick();
      return {};
    case StepKind::kToggle:
      if (!m_session.IsStarted()) return Failed("the module is not started");
      m_session.Record().Add("host: ToggleClanWindow answered " +
                             std::to_string(m_session.ToggleClanWindow()));
      return {};
    case StepKind::kClick:
    case StepKind::kRightClick: {
      const int button = step.kind == StepKind::kClick ? kMouseButtonLeft : kMouseButtonRight;
      return step.atPoint ? ClickPoint(POINT{step.x, step.y}, button)
                          : ClickPath(step.path, button);
    }
    case StepKind::kClickRow:
      return ClickRow(step, kMouseButtonLeft);
    case StepKind::kRightClickRow:
      return ClickRow(step, kMouseButtonRight);
    case StepKind::kMenu:
      return ChooseMenuItem(step);
    case StepKind::kType:
      return TypeText(step);
    case StepKind::kKey:
      if (!m_session.Desktop()) return Failed("there is no desktop");
      m_session.Desktop()->FeedKeyDown(static_cast<unsigned>(step.number));
      return {};
    case StepKind::kAnswer:
      return Answer(step);
    case StepKind::kPick:
      return Pick(step);
    case StepKind::kPush:
    case StepKind::kPushRaw:
      return Push(step);
    case StepKind::kScreenshot:
      return Screenshot(step.word);
    case StepKind::kDump:
      if (!m_session.Desktop()) return Failed("there is no desktop");
      m_session.Record().Add("window tree:\n" +
                             GbkToUtf8ForDisplay(m_session.Desktop()->DumpTree()));
      return {};
    default:
      return Failed(std::string("not an action: ") + StepKindName(step.kind));
  }
}

ScenarioRunner::Outcome ScenarioRunner::ActAs(const Step& step) {
  if (step.word == "player" || step.number != 0) {
    if (!m_session.ActAsPlayer(static_cast<uint32_t>(step.number))) {
      return Failed("the server knows no player " + std::to_string(step.number));
    }
    if (step.word == "member") {
      const Player* p = m_session.Server().World().FindPlayer(static_cast<uint32_t>(step.number));
      if (!p || !p->clanId) return Failed("player " + std::to_string(step.number) + " has no clan");
    }
    return {};
  }
  const std::optional<Role> role = RoleFromName(step.word);
  if (!role || !m_session.ActAs(*role)) return Failed("the server has no " + step.word);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::GrowClan(const Step& step) {
  ClanWorld& world = m_session.Server().MutableWorld();
  const Player* me = world.FindPlayer(m_session.Server().Acting().playerId);
  Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
  if (!clan) return Failed("the acting player has no clan to grow");
  std::string prefix;
  Utf8ToGbk("族人", &prefix);
  for (uint32_t id = 700000; clan->memberIds.size() < static_cast<size_t>(step.number); ++id) {
    if (world.FindPlayer(id)) continue;
    const uint32_t n = id - 700000;
    Player p;
    p.id = id;
    char number[16];
    std::snprintf(number, sizeof number, "%04u", n);
    p.name = prefix + number;
    p.secondText = "2013-05-01";
    p.level = static_cast<int16_t>(1 + (n * 37) % 150);
    p.profession = static_cast<int8_t>(n % 6);
    p.online = n % 3 == 0;
    world.players[id] = p;
    world.Join(*clan, world.players[id]);
    world.players[id].activity = static_cast<int32_t>((n * 53) % 900);
  }
  m_session.Record().Add("host: the clan now has " + std::to_string(clan->memberIds.size()) +
                         " members");
  return {};
}

XWindow* ScenarioRunner::Resolve(const std::vector<int>& path) const {
  XWindow* window = m_session.Desktop();
  for (int id : path) {
    if (!window) return nullptr;
    // A toolkit id first; else the id of the script node the window was built from, so that the
    // panel is 10000 as in the window script (its toolkit id is 186).
    XWindow* found = window->FindWindowByID(id);
    window = found ? found : FindByNodeId(window, id);
  }
  return window;
}

ScenarioRunner::Outcome ScenarioRunner::ClickPoint(POINT pt, int button) {
  XDesktop* desktop = m_session.Desktop();
  if (!desktop) return Failed("there is no desktop");
  // The game's message boxes lie above every window and take the clicks on them.
  if (button == kMouseButtonLeft && m_session.Screen().Click(pt)) {
    desktop->FeedMouseMove(pt);
    m_session.Record().Add("host: a click on the message box at " + std::to_string(pt.x) + "," +
                           std::to_string(pt.y));
    return {};
  }
  if (m_session.Screen().CoversPoint(pt)) {
    desktop->FeedMouseMove(pt);
    return {};
  }
  desktop->Click(pt, button);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::ClickPath(const std::vector<int>& path, int button) {
  XDesktop* desktop = m_session.Desktop();
  XWindow* target = Resolve(path);
  if (!desktop || !target) return Failed("there is no control " + PathText(path));
  if (!target->IsShown()) return Failed("control " + PathText(path) + " is hidden");
  const POINT pt = Centre(target->GetWindowRect());
  if (m_session.Screen().CoversPoint(pt)) {
    return Failed("control " + PathText(path) + " lies under an open message box");
  }
  // The click goes through the desktop's hit testing, as the player's would.
  XWindow* hit = desktop->GetWindowFromPoint(pt);
  if (hit != target && !(hit && hit->IsChildOf(target))) {
    return Failed("the centre of control " + PathText(path) + " (" + std::to_string(pt.x) + "," +
                  std::to_string(pt.y) + ") is covered by " + WindowName(hit));
  }
  if (!target->IsEffectivelyEnabled()) {
    // A player may click a disabled control; nothing happens, which the scenario may well check.
    m_session.Record().Add("host: control " + PathText(path) + " is disabled");
    Say("  note: control " + PathText(path) + " is disabled");
  }
  desktop->Click(pt, button);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::ClickRow(const Step& step, int button) {
  std::string why;
  const std::optional<POINT> pt =
      step.hasText ? MemberRowPointByName(m_session.Desktop(), step.text, &why)
                   : MemberRowPoint(m_session.Desktop(), static_cast<int>(step.number), &why);
  if (!pt) return Failed(why);
  if (m_session.Screen().CoversPoint(*pt)) return Failed("the row lies under an open message box");
  m_session.Desktop()->Click(*pt, button);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::ChooseMenuItem(const Step& step) {
  std::string why;
  const std::optional<POINT> pt =
      MenuItemPoint(m_session.Desktop(), static_cast<int>(step.number), &why);
  if (!pt) return Failed(why);
  m_session.Desktop()->Click(*pt, kMouseButtonLeft);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::TypeText(const Step& step) {
  // A control that has the focus already is typed into as it is (a selection stays to be
  // replaced); otherwise the player clicks it first.
  XWindow* target = Resolve(step.path);
  if (!target || m_session.Desktop()->GetFocusWindow() != target) {
    const Outcome focus = ClickPath(step.path, kMouseButtonLeft);
    if (!focus.ok) return focus;
  }
  // GBK arrives byte by byte, the lead byte first, as the toolkit takes typed text.
  for (unsigned char c : step.text) m_session.Desktop()->FeedChar(c);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::Answer(const Step& step) {
  UiService& ui = m_session.Host().Ui();
  const MessageBox* box = ui.OldestOpenBox();
  if (!box) return Failed("no message box is open");
  m_session.Record().Add("host: answer " + step.word + " to box " + std::to_string(box->handle));
  ui.Answer(step.word == "yes" ? kAnswerYes : kAnswerNo);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::Pick(const Step& step) {
  UiService& ui = m_session.Host().Ui();
  if (!ui.Picking()) return Failed("the host is not in the cursor-pick mode");
  if (step.word == "cancel") {
    ui.CancelPick();
    return {};
  }
  Actor* actor = m_session.CharacterOf(static_cast<uint32_t>(step.number));
  if (!actor) return Failed("the server knows no player " + std::to_string(step.number));
  const ActorKey key = ClanServer::ActorKeyOf(static_cast<uint32_t>(step.number));
  ui.Pick(key.a, key.b);
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::Push(const Step& step) {
  if (step.hasWho) return PushTo(step);
  ClanServer& server = m_session.Server();
  const uint16_t id = static_cast<uint16_t>(step.number);
  if (step.kind == StepKind::kPushRaw) {
    server.PushRaw(id, static_cast<uint16_t>(step.code), step.bytes);
    return {};
  }
  if (id == 1033 || id == 1035) {
    // The clan's data as the server has it now, as it sends it after a change.
    const ClanWorld& world = server.World();
    const Player* me = world.FindPlayer(server.Acting().playerId);
    const Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
    if (!clan) return Failed("the acting player has no clan whose data could be sent");
    if (id == 1035) {
      server.PushRaw(id, 0, EncodeClanRecord(world, *clan));
    } else {
      for (const Block& message : EncodeMemberList(world, *clan)) server.PushRaw(id, 0, message);
    }
    return {};
  }
  if (!server.Push(id)) {
    return Failed("the server has nothing to push as message " + std::to_string(step.number));
  }
  return {};
}

Actor* ScenarioRunner::CharacterFor(const Step& step, bool addFromWorld, std::string* why) {
  const CharacterRef& who = step.who;
  Actor* actor = nullptr;
  switch (who.kind) {
    case CharacterRef::Kind::kPlayer:
      return &m_session.Host().Player();
    case CharacterRef::Kind::kId:
      actor = addFromWorld ? m_session.CharacterOf(who.id) : m_session.FindCharacter(who.id);
      if (!actor) {
        *why = addFromWorld ? "the server knows no player " + std::to_string(who.id)
                            : "no character " + std::to_string(who.id) + " is in the scene";
      }
      return actor;
    case CharacterRef::Kind::kName: {
      actor = m_session.FindCharacterByName(who.name);
      if (!actor && addFromWorld) {
        const Player* player = m_session.Server().MutableWorld().FindPlayerByName(who.name);
        if (player) actor = m_session.CharacterOf(player->id);
      }
      if (!actor) {
        *why = (addFromWorld ? "the server knows no player \"" : "no character \"") + who.nameUtf8 +
               (addFromWorld ? "\"" : "\" is in the scene");
      }
      return actor;
    }
  }
  return nullptr;
}

ScenarioRunner::Outcome ScenarioRunner::PushTo(const Step& step) {
  std::string why;
  Actor* actor = CharacterFor(step, true, &why);
  if (!actor) return Failed(why);
  ClanServer& server = m_session.Server();
  // The server names a player's character by the player's key; the session registers it so.
  const ActorKey key = ClanServer::ActorKeyOf(actor->GetId());
  const uint16_t id = static_cast<uint16_t>(step.number);
  if (id == 1061) {
    // Through the controller: a class 10 block naming the character, as the server sends it.
    const uint8_t flag = step.word == "add" ? 1 : 0;
    server.PushKeyData(key, flag, static_cast<uint32_t>(step.value));
    return {};
  }
  if (!server.PushCharacterData(id, actor->GetId(), key)) {
    return Failed("the server knows no player " + std::to_string(actor->GetId()));
  }
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::Screenshot(const std::string& name) {
  if (m_options.outDir.empty()) return {};
  char number[16];
  std::snprintf(number, sizeof number, "%02d", ++m_pictureCount);
  const std::string path = m_options.outDir + "/" + number + "-" + name + ".png";
  if (!m_session.Screen().SavePicture(path)) return Failed("cannot write the picture " + path);
  m_result->pictures.push_back(path);
  m_session.Record().Add("picture " + path);
  Say("  picture written: " + path);
  return {};
}

}  // namespace sandbox
