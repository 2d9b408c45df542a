// The host's game data: profession names by code, position rules by (clan rule table, position)
// and item entries by id. Null for no entry.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/HostUi.h"

namespace sandbox {

class GameData final : public IGameData {
 public:
  GameData() = default;
  GameData(const GameData&) = delete;
  GameData& operator=(const GameData&) = delete;
  ~GameData() = default;

  // IGameData
  const ItemEntry* GetItem(uint32_t itemId) override;
  const char* GetProfessionName(int code) override;
  const PositionRule* GetPositionRule(uint32_t clanKey, int position) override;

  // Entries (GBK texts). Setting an entry again replaces it; pointers handed out before stay
  // valid until the entry is removed or replaced.
  void SetProfessionName(int code, std::string gbkName) {
    m_professions[code] = std::move(gbkName);
  }
  void RemoveProfession(int code) { m_professions.erase(code); }
  void SetPositionRule(uint32_t clanKey, int position, PositionRule rule);
  void RemovePositionRule(uint32_t clanKey, int position);
  // The name is cut to 31 bytes (never inside a double-byte character) and zero-terminated.
  void SetItem(uint32_t itemId, const std::string& gbkName);
  void RemoveItem(uint32_t itemId) { m_items.erase(itemId); }
  void Clear();

 private:
  std::map<int, std::string> m_professions;
  std::map<std::pair<uint32_t, int>, PositionRule> m_rules;
  std::map<uint32_t, ItemEntry> m_items;
};

}  // namespace sandbox
