// Who plays and what the host offers: the acting player, the server's world, the host's services
// and settings.
#include <cstdio>

#include "sandbox/host/GbkCodec.h"
#include "sandbox/scenario/ScenarioNames.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

// Steps that prepare the conditions of a scenario: the player the server acts for, the records in
// its world, and what the host offers the module. Parsers turn the words into small structs and
// runners apply them through the session, the server's mutable world or the host. The steps for
// clan size, rights and online state edit world records in place and push no message themselves,
// so a later push has to carry the change to the module.
constexpr StepSection kSection = StepSection::kWhoPlays;

// on|off, yes|no: the two words and the message for anything else.
bool ReadSwitch(StepCursor& in, const char* on, const char* off, const char* what,
                const std::string& otherwise) {
  // Any third word is refused before the comparison, so a false result means the off word was
  // really written and not that the input was misspelt.
  const std::string word = in.Word(what);
  if (word != on && word != off) StepCursor::Fail(otherwise);
  return word == on;
}

// Accepts a role name, `member` with an id, or `player` with an id. The id decides how ActAs finds
// the player: 0 means by role, which is why both numbers start at 1.
ActAsStep ParseActAs(StepCursor& in) {
  ActAsStep step;
  step.roleName = in.Word("a role");
  // Handled before the role lookup because it names a player by id and needs no role.
  if (step.roleName == "player") {
    step.playerId = static_cast<uint32_t>(in.Number("a player id", 1, 0xFFFFFFFFLL));
    return step;
  }
  const std::optional<Role> role = RoleFromName(step.roleName);
  // The dereference below needs a value, so this relies on Fail not returning.
  if (!role) {
    StepCursor::Fail("unknown role \"" + step.roleName +
                     "\" (leader, vice, member, noclan, founding, otherleader, player <id>)");
  }
  step.role = *role;
  // The number is optional: `as member` picks a player by role, while `as member 10234` picks that
  // one and also asks for the clan check.
  if (step.roleName == "member" && in.PeekIsNumber()) {
    step.playerId = static_cast<uint32_t>(in.Number("a member id", 1, 0xFFFFFFFFLL));
    step.needsClan = true;
  }
  return step;
}

StepOutcome ActAs(StepRun& run, const ActAsStep& step) {
  SandboxSession& session = run.Session();
  // No id was given, so the role chooses the player; roleName is kept in the step only for wording
  // messages.
  if (step.playerId == 0) {
    if (!session.ActAs(step.role)) return StepFailed("the server has no " + step.roleName);
    return {};
  }
  if (!session.ActAsPlayer(step.playerId)) {
    return StepFailed("the server knows no player " + std::to_string(step.playerId));
  }
  // The clan is looked up after the switch, so when this check fails the session is already acting
  // as that player. `as player <id>` skips it and accepts a player without a clan.
  if (step.needsClan) {
    const Player* p = session.Server().World().FindPlayer(step.playerId);
    // A clanId of 0 stands for no clan.
    if (!p || !p->clanId) {
      return StepFailed("player " + std::to_string(step.playerId) + " has no clan");
    }
  }
  return {};
}

// The acting player's clan grows to that many members: ids from 700000, names 族人0000 ...
StepOutcome GrowClan(StepRun& run, const ClanSizeStep& step) {
  ClanWorld& world = run.Session().Server().MutableWorld();
  const Player* me = world.FindPlayer(run.Session().Server().Acting().playerId);
  // The clan is found through the acting player, so an earlier `as` step decides which clan grows.
  // The player pointer is not used again once the loop starts adding players.
  Clan* clan = me ? world.FindClan(me->clanId) : nullptr;
  if (!clan) return StepFailed("the acting player has no clan to grow");
  std::string prefix;
  // Names in the world are held as GBK bytes while this literal is UTF-8, so it is converted once
  // before the loop.
  Utf8ToGbk("族人", &prefix);
  // Counts the clan's members, not the ids tried: a clan of 60 asked for 300 gains 240, and one
  // already at or above the target is left as it is. The loop ends only because Join adds to
  // memberIds.
  for (uint32_t id = 700000; clan->memberIds.size() < static_cast<size_t>(step.members); ++id) {
    // Ids already in the world are skipped, so a second, larger growth carries on after the
    // players made by the first instead of overwriting them.
    if (world.FindPlayer(id)) continue;
    // All varied fields derive from this offset, so the same id gets the same data in every run.
    // Id 700004 gives n = 4: number 0004, level 1 + 148 = 149, profession 4, offline, activity
    // 212.
    const uint32_t n = id - 700000;
    Player p;
    p.id = id;
    char number[16];
    std::snprintf(number, sizeof number, "%04u", n);
    p.name = prefix + number;
    p.secondText = "2013-05-01";
    // The remainder keeps levels within 1 to 150. As 37 and 150 share no factor, 150 consecutive
    // offsets give 150 different levels.
    p.level = static_cast<int16_t>(1 + (n * 37) % 150);
    p.profession = static_cast<int8_t>(n % 6);
    p.online = n % 3 == 0;
    world.players[id] = p;
    // Join gets the entry stored in the map and not the local p, so whatever it writes to the
    // player stays in the world.
    world.Join(*clan, world.players[id]);
    // Written after Join so that this value stands whatever Join does to the player.
    world.players[id].activity = static_cast<int32_t>((n * 53) % 900);
  }
  // Reports the real count, which is higher than the number asked for when the clan was already
  // larger.
  run.Note("host: the clan now has " + std::to_string(clan->memberIds.size()) + " members");
  return {};
}

// Shared by `without` and `with`, so both accept the same names. An unknown name is answered with
// the full list, and the dereference at the end relies on Fail not returning.
ServiceStep ParseService(StepCursor& in) {
  ServiceStep step;
  step.name = in.Word("a host service");
  const std::optional<HostService> service = HostServiceFromName(step.name);
  if (!service) {
    StepCursor::Fail("unknown host service \"" + step.name + "\" (" + HostServiceNames() + ")");
  }
  step.service = *service;
  return step;
}

}  // namespace

std::vector<StepKind> WhoPlaysSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<ActAsStep>(
      "as", kSection, StepRole::kSetting,
      {{"as leader", "as vice", "as member", "as noclan", "as founding", "as otherleader",
        "as member 10234", "as player 20001"},
       "the server acts as that player of its world, a role's or one by id, and the host's player "
       "object follows (id, name, clan); `as member <id>` also checks that he has a clan"},
      ParseActAs, ActAs));
  rows.push_back(StepRow<ClanSizeStep>(
      "clan members", kSection, StepRole::kSetting,
      {{"clan members 300"},
       "the acting player's clan grows to that many members (ids from 700000, names 族人0000 ..., "
       "every third online)"},
      [](StepCursor& in) {
        // The bounds keep the count positive, which the cast to size_t in GrowClan needs, and
        // limit how many players one step can create.
        return ClanSizeStep{static_cast<int>(in.Number("a member count", 1, 20000))};
      },
      GrowClan));
  rows.push_back(StepRow<SwitchStep>(
      "clan titles", kSection, StepRole::kSetting,
      {{"clan titles off", "clan titles on"},
       "the player has turned clan titles off in the game's settings, or on again: the UI "
       "service's answer to `UiCommand(125, 9, &flag, 0)` (flag 1 off); the module then draws no "
       "head title when character data comes, and leaves the ones already shown"},
      [](StepCursor& in) {
        return SwitchStep{ReadSwitch(in, "on", "off", "on or off",
                                     "expected \"clan titles on\" or \"clan titles off\"")};
      },
      [](StepRun& run, const SwitchStep& step) {
        // The sense is reversed here: the step says whether titles are on, the service stores
        // whether they are off, so `clan titles on` passes 0.
        run.Host().Ui().SetClanTitlesOff(step.on ? 0 : 1);
        return StepOutcome{};
      }));
  rows.push_back(StepRow<RightsStep>(
      "rights", kSection, StepRole::kSetting,
      {{"rights 10005 1"},
       "a member's rights mask in the server's world (bit 0 invite, 1 expel, 2 texts, 3 and 4 "
       "warehouse), as the leader would set it"},
      [](StepCursor& in) {
        RightsStep step;
        step.memberId = static_cast<uint32_t>(in.Number("a member id", 1, 0xFFFFFFFFLL));
        // The whole 32-bit range is accepted, so a scenario can also set bits beyond the five
        // described above.
        step.mask = static_cast<uint32_t>(in.Number("a rights mask", 0, 0xFFFFFFFFLL));
        return step;
      },
      [](StepRun& run, const RightsStep& step) {
        Player* member = run.Session().Server().MutableWorld().FindPlayer(step.memberId);
        // A player who exists but belongs to no clan is refused just like an unknown id, since the
        // step is about clan members.
        if (!member || !member->clanId) {
          return StepFailed("the server has no clan member " + std::to_string(step.memberId));
        }
        // Replaces the mask rather than adding to it: after `rights 10005 1` the member can invite
        // only, and giving both invite and expel takes mask 3.
        member->rights = step.mask;
        return StepOutcome{};
      }));
  rows.push_back(StepRow<OnlineStep>(
      "online", kSection, StepRole::kSetting,
      {{"online 10035 yes", "online 10035 no"},
       "a member of the server's world comes online or goes offline (the next `push 1033` shows "
       "it)"},
      [](StepCursor& in) {
        OnlineStep step;
        step.memberId = static_cast<uint32_t>(in.Number("a member id", 1, 0xFFFFFFFFLL));
        step.online = ReadSwitch(in, "yes", "no", "yes or no",
                                 "expected \"online <id> yes\" or \"online <id> no\"");
        return step;
      },
      [](StepRun& run, const OnlineStep& step) {
        Player* member = run.Session().Server().MutableWorld().FindPlayer(step.memberId);
        if (!member || !member->clanId) {
          return StepFailed("the server has no clan member " + std::to_string(step.memberId));
        }
        // Only the flag in the server's record changes; the module keeps its earlier picture until
        // a message brings the new one.
        member->online = step.online;
        return StepOutcome{};
      }));
  rows.push_back(StepRow<SwitchStep>(
      "dead", kSection, StepRole::kSetting,
      {{"dead yes", "dead no"}, "the player's character is dead or alive"},
      [](StepCursor& in) {
        return SwitchStep{
            ReadSwitch(in, "yes", "no", "yes or no", "expected \"dead yes\" or \"dead no\"")};
      },
      [](StepRun& run, const SwitchStep& step) {
        // This is set on the host's player object; the server's world is not touched.
        run.Host().Player().SetDead(step.on);
        return StepOutcome{};
      }));
  rows.push_back(
      StepRow<ServiceStep>("without", kSection, StepRole::kSetting,
                           {{"without events"},
                            "the module sees no such host service (null in the host interface): `" +
                                HostServiceNames() + "`"},
                           ParseService, [](StepRun& run, const ServiceStep& step) {
                             // Stays in force for the steps that follow, until `with` names the
                             // same service.
                             run.Host().TakeAway(step.service);
                             return StepOutcome{};
                           }));
  rows.push_back(StepRow<ServiceStep>("with", kSection, StepRole::kSetting,
                                      {{"with events"}, "the module sees the host service again"},
                                      ParseService, [](StepRun& run, const ServiceStep& step) {
                                        run.Host().GiveBack(step.service);
                                        return StepOutcome{};
                                      }));
  rows.push_back(StepRow<SwitchStep>(
      "autotick", kSection, StepRole::kSetting,
      {{"autotick off", "autotick on"},
       "whether the network settles after every step (on, the default) or only moves on `tick`; "
       "see *Timing*"},
      [](StepCursor& in) {
        return SwitchStep{ReadSwitch(in, "on", "off", "on or off",
                                     "expected \"autotick on\" or \"autotick off\"")};
      },
      [](StepRun& run, const SwitchStep& step) {
        // Changes how the run treats later steps; with it off, a scenario can look at the state
        // between a request and its answer by placing `tick` itself.
        run.SetAutoTick(step.on);
        return StepOutcome{};
      }));
  return rows;
}

}  // namespace sandbox
