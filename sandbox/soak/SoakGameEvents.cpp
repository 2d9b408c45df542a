// The game's events: the clan window's toggle, host events 1, 2 and 3 (a posted block made from a
// valid one, then mutated), roles, DestroyWindows, release, start, unload, the queries other game
// modules make, an event with a host service taken away, and the world changing behind the
// module's back.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/IKinhall.h"
#include "host/trellis/XWindow.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/soak/SoakEvents.h"
#include "sandbox/soak/SoakFaults.h"
#include "sandbox/soak/SoakMutation.h"

namespace sandbox {

namespace {

const std::vector<Role> kRoles = {
    Role::kLeader,     Role::kLeader, Role::kViceLeader, Role::kMember,   Role::kNoClan,
    Role::kViceLeader, Role::kMember, Role::kNoClan,     Role::kFounding, Role::kOtherLeader};
const char* const kRoleNames[] = {"leader", "vice", "member", "noclan", "founding", "otherleader"};

}  // namespace

SoakEvents::Outcome SoakEvents::Toggle() {
  return {"toggle answered " + std::to_string(m_session.ToggleClanWindow()), {}};
}

SoakEvents::Outcome SoakEvents::GameEvent() {
  const unsigned id = m_random.Chance(50) ? kEventLeaveWorld : kEventChangeWorld;
  m_session.FireGameEvent(id);
  Outcome outcome{"host event " + std::to_string(id), {}};
  // The module drops its clan data and closes every window at once (the server's answers to
  // what they ask on closing come later).
  for (XWindow* window : ShownModuleWindows()) {
    if (outcome.failure.empty()) {
      outcome.failure = "window " + std::to_string(window->GetID()) + " is still shown";
    }
  }
  return outcome;
}

// A block as the host's loop returns a posted one ([kind][posted length][id][length][payload],
// 520 bytes), made of a valid payload and then mutated; sometimes of another size.
SoakEvents::Outcome SoakEvents::DeferredEvent() {
  m_mutating = true;
  const uint16_t id = m_random.Chance(80) ? m_random.Pick(std::vector<uint16_t>{528, 2097, 2108})
                                          : m_random.Pick(kHandledIds);
  std::vector<uint8_t> payload;
  auto found = m_corpus.find(id);
  if (found != m_corpus.end() && !found->second.empty()) {
    const std::vector<uint8_t>& block = m_random.Pick(found->second);
    payload.assign(block.begin() + 4, block.end());
  } else {
    payload.resize(m_random.Index(300));
    for (uint8_t& byte : payload) byte = static_cast<uint8_t>(m_random.Below(256));
  }
  std::vector<uint8_t> event(kDeferredEventHeader, 0);
  const uint32_t kind =
      m_random.Chance(90) ? static_cast<uint32_t>(kPostKindDeferred) : ExtremeValue(m_random, 3);
  std::memcpy(event.data(), &kind, 4);
  event.push_back(static_cast<uint8_t>(id));
  event.push_back(static_cast<uint8_t>(id >> 8));
  const uint32_t length = m_random.Chance(70) ? static_cast<uint32_t>(payload.size())
                                              : ExtremeValue(m_random, payload.size());
  for (int i = 0; i < 4; ++i) event.push_back(static_cast<uint8_t>(length >> (8 * i)));
  event.insert(event.end(), payload.begin(), payload.end());
  std::string how;
  if (m_random.Chance(40)) MutateBytes(m_random, &event, kDeferredEventHeader, &how);
  const uint32_t posted = static_cast<uint32_t>(event.size() - kDeferredEventHeader);
  std::memcpy(event.data() + 4, &posted, 4);
  if (m_random.Chance(85)) event.resize(kDeferredEventSize, 0);
  Host().Events().FireEvent(event.data(), static_cast<int>(event.size()), kEventDeferred,
                            kSourceTypeGame, nullptr);
  return {"host event 3 of " + std::to_string(event.size()) + " bytes, id " + std::to_string(id) +
              " length " + std::to_string(length) + how,
          {}};
}

SoakEvents::Outcome SoakEvents::SwitchRole() {
  const Role role = m_random.Pick(kRoles);
  m_session.ActAs(role);
  return {std::string("as ") + kRoleNames[static_cast<int>(role)], {}};
}

void SoakEvents::WindowsGone() {
  const std::vector<MessageBox>& boxes = Host().Ui().Boxes();
  m_liveBoxesFrom = boxes.empty() ? 0 : boxes.back().handle + 1;
}

SoakEvents::Outcome SoakEvents::DestroyWindows() {
  m_session.DestroyWindows();
  WindowsGone();
  m_checks.WindowsDestroyed();
  return {"DestroyWindows", {}};
}

SoakEvents::Outcome SoakEvents::Release() {
  m_session.Release();
  WindowsGone();
  m_checks.ModuleReleased();
  return {"release", {}};
}

// With a failing host, one start in four runs under it: a start that fails there leaves the
// module half started, its windows so far on the desktop, for the next start to resume.
SoakEvents::Outcome SoakEvents::Start() {
  Outcome outcome{m_session.IsLoaded() ? "start" : "load and start", {}};
  const bool failing = m_faults && m_random.Chance(25);
  std::string error;
  bool started = false;
  {
    SoakFaults::Pause pause(failing ? nullptr : m_faults);
    started = m_session.Start(&error);
  }
  if (!started && failing) {
    outcome.action += " under the failing host, which failed: " + error;
    m_checks.ModuleHalfStarted();
    return outcome;
  }
  if (!started) {
    outcome.failure = "the module did not start: " + error;
    return outcome;
  }
  m_checks.ModuleStarted();
  return outcome;
}

SoakEvents::Outcome SoakEvents::Restart() {
  Release();
  Outcome outcome = Start();
  outcome.action = "release and start";
  return outcome;
}

// The host's duty before the library goes: nothing it holds may call into the module's code.
SoakEvents::Outcome SoakEvents::Unload() {
  Host().Ui().CloseAllBoxes();
  if (Host().Ui().Picking()) Host().Ui().CancelPick();
  m_session.UnloadModule();
  WindowsGone();
  m_checks.ModuleReleased();
  return {"unload", {}};
}

// What other game modules ask: member names, union information, the characters' clan parts.
SoakEvents::Outcome SoakEvents::Queries() {
  IKinhall* module = m_session.Module();
  const ClanWorld& world = m_session.Server().World();
  std::vector<uint32_t> ids = {0, 1, 0xFFFFFFFFu, Host().Player().GetId()};
  for (const auto& [playerId, player] : world.players) {
    if (ids.size() >= 24) break;
    ids.push_back(playerId);
  }
  const uint32_t id = m_random.Pick(ids);
  Outcome outcome{"queries (member " + std::to_string(id) + ")", {}};
  if (const char* name = module->GetMemberName(id); name && strnlen(name, 4096) == 4096) {
    outcome.failure = "the member name of " + std::to_string(id) + " has no end";
    return outcome;
  }
  if (m_random.Chance(20))
    module->RequestUnionInfo(m_random.Between(0, 300), m_random.Between(0, 9));
  const std::vector<Actor*> characters = Characters();
  for (Actor* actor : characters) {
    auto* part = static_cast<IKinhallPart*>(actor->GetPart(kPartKinhall));
    if (!part) continue;
    const char* name = part->GetClanName();
    if (name && strnlen(name, 4096) == 4096) {
      outcome.failure =
          "the clan name of character " + std::to_string(actor->GetId()) + " has no end";
      return outcome;
    }
    part->GetClanByte();
    part->HasClan();
    part->HasKey(m_random.Below(16));
    part->GetUnionId();
    part->GetUnionByte();
    part->HoldsCity(static_cast<uint8_t>(m_random.Below(8)));
    Actor* other = m_random.Pick(characters);
    const ActorKey key = ClanServer::ActorKeyOf(other->GetId());
    part->IsHostileTo(key.a, key.b);
    part->GetCamp(key.a, key.b);
  }
  return outcome;
}

// Every host service may be missing: one of them is taken away for one event of the player, the
// server or the game, and the answers that event brings are handled without it too. The
// module's life (start, release, unload) is left out: a start without a service fails for good,
// and a release without the event service could not unsubscribe.
SoakEvents::Outcome SoakEvents::WithoutService() {
  const HostService services[] = {
      HostService::kMessages, HostService::kParty,      HostService::kText,
      HostService::kLog,      HostService::kScripts,    HostService::kResources,
      HostService::kEvents,   HostService::kConnection, HostService::kPlayer,
      HostService::kScene,    HostService::kUi,         HostService::kGameData,
  };
  const char* const names[] = {"messages", "party",      "text",   "log",   "scripts", "resources",
                               "events",   "connection", "player", "scene", "ui",      "gamedata"};
  const size_t which = m_random.Index(std::size(services));
  std::vector<Act> acts = {
      &SoakEvents::ClickControl, &SoakEvents::Key,           &SoakEvents::Type,
      &SoakEvents::Toggle,       &SoakEvents::PushValid,     &SoakEvents::Queries,
      &SoakEvents::GameEvent,    &SoakEvents::DeferredEvent, &SoakEvents::CharacterValid};
  if (HasList()) acts.push_back(&SoakEvents::ClickRow);
  if (HasMenu()) acts.push_back(&SoakEvents::ClickMenuItem);
  if (HasBox()) acts.push_back(&SoakEvents::AnswerBox);
  if (HasCorpus()) acts.push_back(&SoakEvents::PushMutated);
  if (!HasShownWindow()) acts.erase(acts.begin());  // nothing to aim at
  const Act act = m_random.Pick(acts);
  m_innerAct = act;
  Host().TakeAway(services[which]);
  Outcome outcome = (this->*act)();
  m_session.Settle();
  Host().GiveBack(services[which]);
  outcome.action = std::string("without ") + names[which] + ": " + outcome.action;
  return outcome;
}

// The world changes behind the module's back: a member's rights, the clan's size, the player's
// settings for clan titles and invitations.
SoakEvents::Outcome SoakEvents::ChangeWorld() {
  ClanServer& server = m_session.Server();
  ClanWorld& world = server.MutableWorld();
  const Player* me = world.FindPlayer(server.Acting().playerId);
  Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
  switch (m_random.Below(4)) {
    case 0: {
      if (!clan || clan->memberIds.empty()) break;
      const uint32_t id = m_random.Pick(clan->memberIds);
      const uint32_t mask = m_random.Chance(80) ? m_random.Below(32) : ExtremeValue(m_random, 0);
      world.FindPlayer(id)->rights = mask;
      return {"rights " + std::to_string(id) + " " + std::to_string(mask), {}};
    }
    case 1: {
      if (!clan) break;
      // New members, ids from 800000, every third online; at most 700 in all.
      const size_t size = std::min<size_t>(700, clan->memberIds.size() + 1 + m_random.Index(300));
      std::string prefix;
      Utf8ToGbk("新人", &prefix);
      for (uint32_t id = 800000; clan->memberIds.size() < size; ++id) {
        if (world.FindPlayer(id)) continue;
        Player player;
        player.id = id;
        player.name = prefix + std::to_string(id - 800000);
        player.level = static_cast<int16_t>(1 + (id * 37) % 150);
        player.profession = static_cast<int8_t>(id % 6);
        player.online = id % 3 == 0;
        world.players[id] = player;
        world.Join(*clan, world.players[id]);
      }
      return {"clan members " + std::to_string(clan->memberIds.size()), {}};
    }
    case 2: {
      const int off = m_random.Chance(50) ? 1 : 0;
      Host().Ui().SetClanTitlesOff(off);
      return {std::string("clan titles ") + (off ? "off" : "on"), {}};
    }
    default:
      break;
  }
  const int refuses = m_random.Chance(50) ? 1 : 0;
  Host().Ui().SetRefusesInvitations(refuses);
  return {std::string("refuses invitations ") + (refuses ? "yes" : "no"), {}};
}

}  // namespace sandbox
