#include "sandbox/host/Actor.h"

#include <algorithm>

namespace sandbox {

Actor::Actor(uint32_t id, std::string gbkName, uint32_t clanId)
    : m_id(id), m_name(std::move(gbkName)), m_clanId(clanId) {
  SetPart(kPartClanState, &m_clanState);
}

Actor::~Actor() {
  // Adopted parts go last first; each is out of the table before its Release runs, so a part
  // that asks its owner for parts during Release finds only the ones still alive.
  while (!m_parts.empty()) {
    auto latest = std::max_element(
        m_parts.begin(), m_parts.end(),
        [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
    const PartSlot slot = latest->second;
    m_parts.erase(latest);
    if (slot.owned && slot.part) slot.part->Release();
  }
}

int Actor::PostEvent(unsigned id, const void* data, int mode) {
  m_posted.push_back(PostedActorEvent{id, data, mode});
  return m_postHandler ? m_postHandler(id, data, mode) : 1;
}

IActorPart* Actor::GetPart(int partId) {
  const auto found = m_parts.find(partId);
  return found == m_parts.end() ? nullptr : found->second.part;
}

void Actor::Put(int partId, IActorPart* part, bool owned) {
  RemovePart(partId);
  if (part) m_parts[partId] = PartSlot{part, owned, m_nextOrder++};
}

void Actor::SetPart(int partId, IActorPart* part) { Put(partId, part, false); }

void Actor::AdoptPart(int partId, IActorPart* part) { Put(partId, part, true); }

void Actor::RemovePart(int partId) {
  const auto found = m_parts.find(partId);
  if (found == m_parts.end()) return;
  const PartSlot slot = found->second;
  m_parts.erase(found);
  if (slot.owned && slot.part) slot.part->Release();
}

}  // namespace sandbox
