// The host's scene: the characters around the player, found by the two keys the server names
// them by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "host/HostActors.h"
#include "sandbox/host/Actor.h"

namespace sandbox {

class ActorTable final : public IActorTable {
 public:
  ActorTable() = default;
  ActorTable(const ActorTable&) = delete;
  ActorTable& operator=(const ActorTable&) = delete;
  ~ActorTable();

  // IActorTable: null when no character has the keys.
  IActor* Find(uint32_t keyA, uint32_t keyB) override;

  // A new character owned by the table (replacing whatever had the keys).
  Actor& AddActor(uint32_t keyA, uint32_t keyB, uint32_t id, std::string gbkName, uint32_t clanId);
  // A character owned elsewhere (the player, say); it must outlive its registration.
  void Register(uint32_t keyA, uint32_t keyB, IActor* actor);
  // Forgets the keys; a character the table owns is destroyed.
  void Remove(uint32_t keyA, uint32_t keyB);
  // Forgets every registration of a character owned elsewhere.
  void Unregister(const IActor* actor);
  size_t Count() const { return m_actors.size(); }

 private:
  using Keys = std::pair<uint32_t, uint32_t>;
  struct Entry {
    IActor* actor;
    std::unique_ptr<Actor> owned;  // null when lent
  };

  std::map<Keys, Entry> m_actors;
};

class SceneService final : public ISceneService {
 public:
  SceneService() = default;
  SceneService(const SceneService&) = delete;
  SceneService& operator=(const SceneService&) = delete;
  ~SceneService() = default;

  // ISceneService: null while the table is taken away.
  IActorTable* GetActors() override { return m_hasTable ? &m_table : nullptr; }

  ActorTable& Actors() { return m_table; }
  void SetHasActorTable(bool hasTable) { m_hasTable = hasTable; }

 private:
  ActorTable m_table;
  bool m_hasTable = true;
};

}  // namespace sandbox
