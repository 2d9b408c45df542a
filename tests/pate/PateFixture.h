// A sandbox host whose player carries a clan part, the character data blocks the server sends
// to it, and a stand-in for the game's part 13 that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/KinhallPate.h"
#include "SrcClient/Kinhall/ModuleLog.h"
#include "host/IKinhall.h"
#include "sandbox/SandboxHost.h"
#include "tests/support/Gbk.h"

namespace pate_test {

// Part 13 belongs to the game, not to the host's services: this one only records OnClanState.
class ClanStateRecorder final : public IClanStatePart {
 public:
  int Create(IActor*) override { return 1; }
  void Release() override {}
  int GetPartId() override { return kPartClanState; }
  IActor* GetOwner() override { return nullptr; }
  int OnAttach(int, int) override { return 1; }
  int OnRestore() override { return 1; }
  int QueryValue6(int, int*) override { return 0; }
  int QueryValue7(int, int*) override { return 0; }
  int QueryValue8(int, int*) override { return 0; }
  int OnCommand(int, int, int) override { return 0; }
  int OnDetach(int, int) override { return 1; }
  int OnClanState(int a, int b) override {
    calls.emplace_back(a, b);
    return 1;
  }

  std::vector<std::pair<int, int>> calls;
};

// Little-endian payload bytes, written field by field.
class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
  Bytes& U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
  }
  // A fixed field: the text's bytes, cut to the field, then zeros.
  Bytes& Field(const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    return *this;
  }
  Bytes& Zeros(size_t n) { return Field("", n); }
  const std::vector<uint8_t>& Get() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// A character data block: [message id: u16][payload].
inline std::vector<uint8_t> Block(uint16_t id, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> block = Bytes().U16(id).Get();
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

struct ClanData {
  uint8_t hasClan = 1;
  std::string title;  // GBK
  std::string name;   // GBK
  uint16_t iconIndex = 3;
  uint8_t clanByte = 7;
  uint8_t inUnion = 1;
  uint32_t unionValue = 0x01020304;
  std::vector<uint8_t> cities;
  std::optional<int8_t> cityCount;  // the count sent; the number of cities when not set
};

inline std::vector<uint8_t> ClanDataPayload(const ClanData& d) {
  Bytes b;
  b.U8(d.hasClan).Field(d.title, 32).Field(d.name, 32).U16(d.iconIndex).U8(d.clanByte).U8(0);
  b.U8(d.inUnion).U32(d.unionValue);
  b.U8(static_cast<uint8_t>(d.cityCount ? *d.cityCount : static_cast<int8_t>(d.cities.size())));
  for (uint8_t city : d.cities) b.U8(city);
  return b.Get();
}

inline std::vector<uint8_t> ClanDataBlock(const ClanData& d) {
  return Block(1047, ClanDataPayload(d));
}

inline std::vector<uint8_t> UnionDataBlock(uint32_t unionId, uint8_t inUnion, uint32_t value) {
  return Block(2092, Bytes().U32(unionId).U8(inUnion).U32(value).Get());
}

inline std::vector<uint8_t> KeyPayload(uint8_t flag, uint32_t key) {
  return Bytes().U8(flag).U32(key).Get();
}

inline std::string ConversionLine(int line) {
  return Gbk("消息转换错误 " + std::to_string(line) + ",KinhallPate");
}

class PateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetQuiet(true);
    ModuleLog::Detach();
    ModuleLog::Attach(&host.Log());
    Owner().SetPart(kPartClanState, &clanState);
    part = NewPart(Owner());
  }
  void TearDown() override { ModuleLog::Detach(); }

  sandbox::Actor& Owner() { return host.Player(); }

  // A clan part created on the character, which adopts it (and releases it when it goes).
  IKinhallPart* NewPart(sandbox::Actor& actor) {
    IKinhallPart* created = new KinhallPate(&host);
    EXPECT_EQ(created->Create(&actor), 1);
    actor.AdoptPart(kPartKinhall, created);
    return created;
  }

  // The server's data for a character arrives as its event 4186; answers the sinks reached.
  int Fire(sandbox::Actor& actor, const std::vector<uint8_t>& block) {
    return host.Events().FireEvent(block.empty() ? nullptr : block.data(),
                                   static_cast<int>(block.size()), kEventCharacterData,
                                   kSourceTypeActor, static_cast<IActor*>(&actor));
  }
  int Fire(const std::vector<uint8_t>& block) { return Fire(Owner(), block); }

  ClanStateRecorder clanState;  // outlives the host and its characters
  sandbox::SandboxHost host;
  IKinhallPart* part = nullptr;  // the player's, adopted by the player
};

}  // namespace pate_test
