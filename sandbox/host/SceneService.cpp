#include "sandbox/host/SceneService.h"

namespace sandbox {

ActorTable::~ActorTable() {
  // One at a time, so the scene stays usable while parts of the owned characters go.
  while (!m_actors.empty()) Remove(m_actors.begin()->first.first, m_actors.begin()->first.second);
}

IActor* ActorTable::Find(uint32_t keyA, uint32_t keyB) {
  const auto found = m_actors.find(Keys(keyA, keyB));
  return found == m_actors.end() ? nullptr : found->second.actor;
}

Actor& ActorTable::AddActor(uint32_t keyA, uint32_t keyB, uint32_t id, std::string gbkName,
                            uint32_t clanId) {
  auto actor = std::make_unique<Actor>(id, std::move(gbkName), clanId);
  Actor& added = *actor;
  Remove(keyA, keyB);
  m_actors[Keys(keyA, keyB)] = Entry{&added, std::move(actor)};
  return added;
}

void ActorTable::Register(uint32_t keyA, uint32_t keyB, IActor* actor) {
  Remove(keyA, keyB);
  if (actor) m_actors[Keys(keyA, keyB)] = Entry{actor, nullptr};
}

void ActorTable::Remove(uint32_t keyA, uint32_t keyB) {
  // Out of the table before it is destroyed: its parts may look the scene up as they go.
  const auto found = m_actors.find(Keys(keyA, keyB));
  if (found == m_actors.end()) return;
  std::unique_ptr<Actor> owned = std::move(found->second.owned);
  m_actors.erase(found);
}

}  // namespace sandbox

namespace sandbox {

void ActorTable::Unregister(const IActor* actor) {
  for (auto it = m_actors.begin(); it != m_actors.end();) {
    it = it->second.actor == actor && !it->second.owned ? m_actors.erase(it) : std::next(it);
  }
}

}  // namespace sandbox
