// A character of the scene (the host's player object is one): id, name, clan id, dead flag, its
// type object, head title and parts by part id, and a record of the events it raised.
//
// Parts are either lent (SetPart: the caller keeps them) or adopted (AdoptPart: the actor calls
// the part's Release when it is replaced, removed, or the actor goes, last adopted first).
// Every actor starts with its own part 13 (ClanStatePart, lent), as the game's characters carry
// one; replacing or removing it leaves the actor's own part unused but alive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/HostActors.h"
#include "sandbox/host/ClanStatePart.h"
#include "sandbox/host/TitleElement.h"

namespace sandbox {

class ActorType final : public IActorType {
 public:
  explicit ActorType(int kind = kActorKindPlayer) : m_kind(kind) {}
  int GetKind() override { return m_kind; }
  void SetKind(int kind) { m_kind = kind; }

 private:
  int m_kind;
};

struct PostedActorEvent {
  unsigned id;
  const void* data;  // as passed: only valid during the call
  int mode;
};

class Actor final : public IActor {
 public:
  // Called for every PostEvent while the data is still valid; its answer is PostEvent's.
  using PostEventHandler = std::function<int(unsigned id, const void* data, int mode)>;

  Actor(uint32_t id, std::string gbkName, uint32_t clanId);
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;
  ~Actor();

  // IActor
  IActorType* GetType() override { return m_hasType ? &m_type : nullptr; }
  int PostEvent(unsigned id, const void* data, int mode) override;
  ITitleElement* GetTitleElement() override { return m_hasTitle ? &m_title : nullptr; }
  const char* GetName() override { return m_name.c_str(); }
  IActorPart* GetPart(int partId) override;
  int IsDead() override { return m_dead ? 1 : 0; }
  uint32_t GetId() override { return m_id; }
  uint32_t GetClanId() override { return m_clanId; }

  void SetId(uint32_t id) { m_id = id; }
  void SetName(std::string gbkName) { m_name = std::move(gbkName); }
  void SetClanId(uint32_t clanId) { m_clanId = clanId; }
  void SetDead(bool dead) { m_dead = dead; }
  void SetKind(int kind) { m_type.SetKind(kind); }
  // Without a type object (GetType answers null) or without a head title.
  void SetHasType(bool hasType) { m_hasType = hasType; }
  void SetHasTitle(bool hasTitle) { m_hasTitle = hasTitle; }

  // Parts. Both replace (and, when adopted, release) a part already at that id.
  void SetPart(int partId, IActorPart* part);
  void AdoptPart(int partId, IActorPart* part);
  void RemovePart(int partId);

  TitleElement& Title() { return m_title; }
  const TitleElement& Title() const { return m_title; }
  // The actor's own part 13, whether or not it is still the one GetPart(13) answers.
  ClanStatePart& ClanState() { return m_clanState; }
  const ClanStatePart& ClanState() const { return m_clanState; }
  const std::string& Name() const { return m_name; }
  void SetPostEventHandler(PostEventHandler handler) { m_postHandler = std::move(handler); }
  const std::vector<PostedActorEvent>& PostedEvents() const { return m_posted; }
  void ClearPostedEvents() { m_posted.clear(); }

 private:
  struct PartSlot {
    IActorPart* part;
    bool owned;
    uint64_t order;  // when it was added, to release adopted parts last first
  };

  void Put(int partId, IActorPart* part, bool owned);

  uint32_t m_id;
  std::string m_name;  // GBK
  uint32_t m_clanId;
  bool m_dead = false;
  bool m_hasType = true;
  bool m_hasTitle = true;
  ActorType m_type;
  TitleElement m_title;
  ClanStatePart m_clanState{this};
  std::map<int, PartSlot> m_parts;
  uint64_t m_nextOrder = 0;
  std::vector<PostedActorEvent> m_posted;
  PostEventHandler m_postHandler;
};

}  // namespace sandbox
