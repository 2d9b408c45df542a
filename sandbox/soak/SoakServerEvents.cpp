// The server's events: pushes as the server makes them (its own messages, the clan's record and
// member list, key changes) and mutated from the corpus, character data valid and mutated, and
// ticks of the network.
#include "host/trellis/XWindow.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/soak/SoakEvents.h"
#include "sandbox/soak/SoakMutation.h"

namespace sandbox {

namespace {

// Messages the server sends on its own, by id (ClanServer::Push).
const std::vector<uint16_t> kPushIds = {528,  1062, 2097, 2108, 1047, 2092,
                                        2104, 1061, 1051, 514,  2096, 1031};
const std::vector<uint16_t> kCharacterIds = {1047, 2092, 2104};

}  // namespace

SoakEvents::Outcome SoakEvents::PushValid() {
  ClanServer& server = m_session.Server();
  const uint32_t choice = m_random.Below(10);
  if (choice < 2) {  // the clan's data as the server has it now
    const uint16_t id = choice == 0 ? 1035 : 1033;
    if (!server.PushClanData(id)) return {"push the clan's data (the player has none)", {}};
    return {"push " + std::to_string(id), {}};
  }
  if (choice == 2) {  // a key change for a character
    const std::vector<Actor*> characters = Characters();
    Actor* actor = m_random.Pick(characters);
    const uint8_t flag = m_random.Chance(60) ? 1 : 0;
    const uint32_t key = m_random.Chance(10) ? 0xFFFFFFFFu : m_random.Below(12);
    server.PushKeyData(ClanServer::ActorKeyOf(actor->GetId()), flag, key);
    return {"push 1061 to " + std::to_string(actor->GetId()) + " flag " + std::to_string(flag) +
                " key " + std::to_string(key),
            {}};
  }
  const uint16_t id = m_random.Pick(kPushIds);
  const bool pushed = server.Push(id);
  Outcome outcome{"push " + std::to_string(id) + (pushed ? "" : " (nothing to push)"), {}};
  if (id == 1051 && pushed && m_session.IsStarted()) {
    // "Clan data void": the module drops its data and closes every window.
    m_session.Settle();
    for (XWindow* window : ShownModuleWindows()) {
      if (outcome.failure.empty()) {
        outcome.failure = "window " + std::to_string(window->GetID()) + " is shown after 1051";
      }
    }
  }
  return outcome;
}

SoakEvents::Outcome SoakEvents::PushMutated() {
  m_mutating = true;
  // Ids first, so that rare messages are mutated as often as the frequent ones.
  std::vector<uint16_t> ids;
  for (const auto& entry : m_corpus) ids.push_back(entry.first);
  const uint16_t original = m_random.Pick(ids);
  std::vector<uint8_t> block = m_random.Pick(m_corpus[original]);
  uint16_t id = original;
  uint16_t code = static_cast<uint16_t>(block[2] | (block[3] << 8));
  std::string how;
  const uint32_t choice = m_random.Below(20);
  if (choice == 0) {
    id = m_random.Pick(kHandledIds);
    how = " as " + std::to_string(id);
  } else if (choice == 1) {
    code =
        static_cast<uint16_t>(m_random.Chance(50) ? m_random.Below(12) : ExtremeValue(m_random, 0));
    how = " code " + std::to_string(code);
  }
  if (choice > 1 || m_random.Chance(50)) MutateBytes(m_random, &block, 4, &how);
  m_session.Server().PushRaw(id, code, Block(block.begin() + 4, block.end()));
  return {"push " + std::to_string(original) + " mutated:" + how, {}};
}

SoakEvents::Outcome SoakEvents::CharacterValid() {
  const std::vector<Actor*> characters = Characters();
  Actor* actor = m_random.Pick(characters);
  const uint16_t id = m_random.Pick(kCharacterIds);
  const bool pushed = m_session.Server().PushCharacterData(id, actor->GetId(),
                                                           ClanServer::ActorKeyOf(actor->GetId()));
  return {"character data " + std::to_string(id) + " of " + std::to_string(actor->GetId()) +
              (pushed ? "" : " (unknown)"),
          {}};
}

// Character data as the host hands it to a clan part (event 4186), mutated.
SoakEvents::Outcome SoakEvents::CharacterMutated() {
  m_mutating = true;
  std::vector<uint16_t> ids;
  for (const auto& entry : m_characterCorpus) ids.push_back(entry.first);
  const uint16_t id = m_random.Pick(ids);
  std::vector<uint8_t> block = m_random.Pick(m_characterCorpus[id]);
  std::string how;
  MutateBytes(m_random, &block, m_random.Chance(90) ? 2 : 0, &how);
  const std::vector<Actor*> characters = Characters();
  Actor* actor = m_random.Pick(characters);
  Host().Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                            kSourceTypeActor, actor);
  return {"character data " + std::to_string(id) + " to " + std::to_string(actor->GetId()) +
              " mutated:" + how,
          {}};
}

SoakEvents::Outcome SoakEvents::Ticks() {
  const int count = 1 + static_cast<int>(m_random.Below(4));
  for (int i = 0; i < count; ++i) m_session.Tick();
  return {std::to_string(count) + " ticks", {}};
}

}  // namespace sandbox
