// The server: what the simulated clan server sends on its own.
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kServer;

// The one id that ParsePush follows with a key operation after the character; 1047, 2092 and 2104
// end at the character.
constexpr uint16_t kKeyMessage = 1061;

// push <id> [to <character> [add <key> | remove <key> | clear]]
PushStep ParsePush(StepCursor& in) {
  PushStep step;
  // The limits given to Number are those of uint16_t, so the cast cannot cut a value it let
  // through.
  step.messageId = static_cast<uint16_t>(in.Number("a message id", 0, 0xFFFF));
  // Without `to`, both step.to and step.keys stay empty, and Push sends for the acting player. The
  // id is not judged here: one the server cannot push fails when the step runs.
  if (!in.PeekIsWord("to")) return step;
  in.Take("to");
  const uint16_t id = step.messageId;
  // Checked before the character is read, so `push 528 to player` is rejected while parsing and
  // not in the middle of a run.
  if (id != 1047 && id != 2092 && id != 2104 && id != kKeyMessage) {
    StepCursor::Fail("only character data (1047, 2092, 2104) and keys (1061) go to a character");
  }
  step.to = in.Character();
  // Leaving step.keys empty is what makes PushTo send character data instead of a key change.
  if (id != kKeyMessage) return step;
  KeyChange change;
  const std::string op = in.Word("add, remove or clear");
  if (op == "add" || op == "remove") {
    change.op = op == "add" ? KeyChange::Op::kAdd : KeyChange::Op::kRemove;
    change.key = static_cast<uint32_t>(in.Number("a key", 0, 0xFFFFFFFFLL));
  } else if (op == "clear") {
    change.op = KeyChange::Op::kClear;
    change.key = 0xFFFFFFFFu;  // the key that empties the set
  } else {
    StepCursor::Fail("expected add <key>, remove <key> or clear, found \"" + op + "\"");
  }
  step.keys = change;
  return step;
}

// The character's data, or a key change, for the character the step names.
StepOutcome PushTo(StepRun& run, const PushStep& step) {
  // The lookup comes first, so a character that cannot be found fails the step with the reason in
  // why and nothing is sent.
  std::string why;
  Actor* actor = run.Character(*step.to, CharacterLookup::kBringIntoScene, &why);
  if (!actor) return StepFailed(why);
  ClanServer& server = run.Session().Server();
  // The server names a player's character by the player's key; the session registers it so.
  const ActorKey key = ClanServer::ActorKeyOf(actor->GetId());
  if (step.keys) {
    // Through the controller: a class 10 block naming the character, as the server sends it.
    const uint8_t flag = step.keys->op == KeyChange::Op::kAdd ? 1 : 0;
    // The flag is 1 for add and 0 for both remove and clear, so the key alone tells these two
    // apart: `add 7` sends 1 and 7, `remove 7` sends 0 and 7, `clear` sends 0 and 0xFFFFFFFF.
    server.PushKeyData(key, flag, step.keys->key);
    return {};
  }
  if (!server.PushCharacterData(step.messageId, actor->GetId(), key)) {
    return StepFailed("the server knows no player " + std::to_string(actor->GetId()));
  }
  return {};
}

StepOutcome Push(StepRun& run, const PushStep& step) {
  // Tested before the id, because 1047, 2092 and 2104 are also accepted without a character and
  // then take the path through server.Push below.
  if (step.to) return PushTo(run, step);
  ClanServer& server = run.Session().Server();
  const uint16_t id = step.messageId;
  // These two are built from the clan's present data, so they need a clan and have their own call
  // and failure text.
  if (id == 1033 || id == 1035) {
    if (!server.PushClanData(id)) {
      return StepFailed("the acting player has no clan whose data could be sent");
    }
    return {};
  }
  if (!server.Push(id)) {
    return StepFailed("the server has nothing to push as message " + std::to_string(id));
  }
  return {};
}

PushRawStep ParsePushRaw(StepCursor& in) {
  PushRawStep step;
  const MessageRef message = in.Message("a message id");
  // PushRaw is given no message class, so another class has to be stopped here or it would be lost
  // without a word.
  if (message.messageClass != 10) StepCursor::Fail("the server pushes class 10 messages only");
  step.messageId = message.id;
  if (in.Word("\"code\"") != "code") {
    StepCursor::Fail("expected \"push raw <id> code <n> [payload]\"");
  }
  // The whole 16-bit range is allowed, since this step exists to send codes the module may not
  // expect.
  step.code = static_cast<uint16_t>(in.Number("a result code", 0, 0xFFFF));
  // Takes whatever is left of the line, so it has to be the last thing read.
  step.payload = in.RestAsPayload(false).bytes;
  return step;
}

}  // namespace

// Each row ties a parser that returns a step type to a run function that takes the same type, so a
// new field needs a change in both.
std::vector<StepKind> ServerSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<PushStep>(
      "push", kSection, StepRole::kAction,
      {{"push 528", "push 1047 to \"龙啸天\"", "push 2092 to 12001", "push 2104 to player",
        "push 1061 to 12001 add 7", "push 1061 to 12001 remove 7", "push 1061 to 12001 clear"},
       "a message the server sends on its own for the acting player: 528 invitation, 1062 battle "
       "notice, 2097 alliance application, 2108 alliance invitation, 1047 / 2092 / 2104 character "
       "data, 1061 key, 1051 clan data void, 514 / 2096 founding prompts, 1031 founding ended; "
       "1033 and 1035 send the clan's member list and record as the server has them now (after "
       "`rights` or `clan members`). With `to`: the server's data for that character (see "
       "*Characters*), 1047 clan data, 2092 union data, 2104 the union byte, as event 4186 of the "
       "character to its clan part, or a key change (1061) as a clan message (class 10) naming "
       "the character, which the module's controller hands to the character's clan part; `clear` "
       "empties its keys (key 0xFFFFFFFF). A player of the world not yet in the scene is brought "
       "there first"},
      ParsePush, Push));
  rows.push_back(StepRow<NoArguments>(
      "push warehouse", kSection, StepRole::kAction,
      {{"push warehouse"},
       "something moves in the acting player's clan warehouse: a member, in turn, deposits or "
       "takes money or an item, and the server sends the log again (1057), as F10 of the play "
       "window does"},
      [](StepCursor&) { return NoArguments{}; },
      [](StepRun& run, const NoArguments&) {
        std::string mover;
        if (!run.Session().Server().PushWarehouseChange(&mover)) {
          return StepFailed("the acting player has no clan with a warehouse");
        }
        return StepOutcome{};
      }));
  rows.push_back(StepRow<PushRawStep>(
      "push raw", kSection, StepRole::kAction,
      {{"push raw 1035 code 0 00"},
       "any block: message id, result code and payload (see *Payloads*), to show how the module "
       "takes a bad one"},
      ParsePushRaw, [](StepRun& run, const PushRawStep& step) {
        // Nothing is checked or reported back: the step succeeds whatever the payload holds, and
        // later expectations show how the module took it.
        run.Session().Server().PushRaw(step.messageId, step.code, step.payload);
        return StepOutcome{};
      }));
  return rows;
}

}  // namespace sandbox
