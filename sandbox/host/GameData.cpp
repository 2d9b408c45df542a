/*
 * Looks up and stores the host's tables in ordered maps. Lookups hand out pointers into map nodes,
 * which stay put when other keys are inserted or erased.
 */
#include "sandbox/host/GameData.h"

#include <cstring>

#include "sandbox/host/GbkText.h"

namespace sandbox {

const ItemEntry* GameData::GetItem(uint32_t itemId) {
  const auto found = m_items.find(itemId);
  return found == m_items.end() ? nullptr : &found->second;
}

const char* GameData::GetProfessionName(int code) {
  const auto found = m_professions.find(code);
  return found == m_professions.end() ? nullptr : found->second.c_str();
}

const PositionRule* GameData::GetPositionRule(uint32_t clanKey, int position) {
  const auto found = m_rules.find({clanKey, position});
  return found == m_rules.end() ? nullptr : &found->second;
}

void GameData::SetPositionRule(uint32_t clanKey, int position, PositionRule rule) {
  m_rules[{clanKey, position}] = rule;
}

void GameData::RemovePositionRule(uint32_t clanKey, int position) {
  m_rules.erase({clanKey, position});
}

void GameData::SetItem(uint32_t itemId, const std::string& gbkName) {
  ItemEntry entry{};
  entry.id = itemId;
  // At most sizeof entry.name - 1 bytes are copied over the zeroed entry, so the last byte stays
  // as the terminator. With the limit of 31, twenty double-byte characters (40 bytes) are cut to
  // 30 bytes.
  const size_t length = GbkPrefixLength(gbkName, sizeof entry.name - 1);
  std::memcpy(entry.name, gbkName.data(), length);
  m_items[itemId] = entry;
}

void GameData::Clear() {
  m_professions.clear();
  m_rules.clear();
  m_items.clear();
}

}  // namespace sandbox
