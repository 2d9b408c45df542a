// KinhallPate: part 21 of a player character, the character's clan and union as the game's other
// modules see them.
//
// Map:
//   - Built by Kinhall::CreatePart with the module's host; the host's entity system then calls
//     Create(owner), which subscribes the event sink to the owner's character data (event 4186).
//   - OnEvent routes the character data by the message id in its first two bytes:
//       1047 clan data      -> clan name, title, icon, cities, union flag; part 13 told; the data
//                              raised again on the owner (event 4186, mode 2); head title redrawn
//       2092 union data     -> union id, union flag and value; part 13 told
//       2104 union byte     -> union byte; part 13 told
//       1061 key changes    -> OnKeyData (also called by the controller with a 1061 payload)
//   - Queries (slots 11 to 20) answer from the stored fields; IsHostileTo and GetCamp look up the
//     other character through the host's scene.
//   - Release unsubscribes and destroys the part.
// Every event block is untrusted: short blocks are logged with their source line and stop
// parsing; fields already stored stay.
#pragma once

#include <bitset>
#include <cstdint>
#include <set>

#include "host/HostEvents.h"
#include "host/IKinhall.h"

class IHost;

class KinhallPate final : public IKinhallPart, public IEventSink {
 public:
  // host may be null; the part then answers its queries but receives no events.
  explicit KinhallPate(IHost* host);

  KinhallPate(const KinhallPate&) = delete;
  KinhallPate& operator=(const KinhallPate&) = delete;

  // IActorPart
  int Create(IActor* owner) override;  // 0 unless owner is a player character and events exist
  void Release() override;
  int GetPartId() override;
  IActor* GetOwner() override;
  int OnAttach(int a, int b) override;
  int OnRestore() override;
  int QueryValue6(int value, int* out) override;
  int QueryValue7(int value, int* out) override;
  int QueryValue8(int value, int* out) override;
  int OnCommand(int a, int b, int c) override;
  int OnDetach(int a, int b) override;

  // IKinhallPart
  const char* GetClanName() override;
  uint8_t GetClanByte() override;
  uint8_t HasClan() override;
  int HasKey(uint32_t key) override;
  // [flag: u8][key: u32]. flag nonzero adds the key; flag 0 removes it, key 0xFFFFFFFF empties
  // the set. Answers 0 without the owner's part 13 or with fewer than 5 bytes.
  int OnKeyData(const void* data, int length) override;
  int IsHostileTo(uint32_t keyA, uint32_t keyB) override;
  uint32_t GetUnionId() override;
  uint8_t GetUnionByte() override;
  int HoldsCity(uint8_t cityIndex) override;
  int GetCamp(uint32_t keyA, uint32_t keyB) override;

  // IEventSink
  void OnEvent(IEvent* event) override;

 private:
  ~KinhallPate() = default;  // through Release only

  // Each answers false (after logging) when the payload is too short for it.
  bool ReadClanData(const uint8_t* payload, size_t length);
  bool ReadUnionData(const uint8_t* payload, size_t length);
  bool ReadUnionByte(const uint8_t* payload, size_t length);

  void TellClanState(int a, int b);  // part 13's OnClanState, when the owner has part 13
  void ShowHeadTitle();
  // The names of the held cities: city 4 first, then the others ascending, one blank apart.
  void BuildCityText(char* out, size_t size) const;
  IActor* FindCharacter(uint32_t keyA, uint32_t keyB) const;  // through the host's scene

  IActor* m_owner = nullptr;
  char m_titleText[32] = {};
  char m_clanName[32] = {};
  uint16_t m_iconIndex = 0;
  uint8_t m_hasClan = 0;
  uint8_t m_clanByte = 0;
  uint32_t m_unionId = 0;
  uint8_t m_unionByte = 0;
  IHost* m_host;
  std::bitset<256> m_cities;  // by city index; iterated ascending
  std::set<uint32_t> m_keys;
  uint8_t m_inUnion = 0;
  uint32_t m_unionValue = 0;
  bool m_subscribed = false;  // the sink is registered for the owner's event 4186
};
