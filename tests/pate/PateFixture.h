// A sandbox host whose player carries a clan part, the character data blocks the server sends
// to it, and a stand-in for the game's part 13 that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/module/KinhallPate.h"
#include "host/IKinhall.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/Gbk.h"
#include "tests/support/WireBytes.h"

namespace pate_test {

using testsupport::Bytes;

// A character data block: [message id: u16][payload].
inline std::vector<uint8_t> Block(uint16_t id, const std::vector<uint8_t>& payload) {
  return Bytes().U16(id).Append(payload);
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
  b.U8(d.hasClan).Text(d.title, 32).Text(d.name, 32).U16(d.iconIndex).U8(d.clanByte).U8(0);
  b.U8(d.inUnion).U32(d.unionValue);
  b.U8(static_cast<uint8_t>(d.cityCount ? *d.cityCount : static_cast<int8_t>(d.cities.size())));
  for (uint8_t city : d.cities) b.U8(city);
  return b;
}

inline std::vector<uint8_t> ClanDataBlock(const ClanData& d) {
  return Block(1047, ClanDataPayload(d));
}

inline std::vector<uint8_t> UnionDataBlock(uint32_t unionId, uint8_t inUnion, uint32_t value) {
  return Block(2092, Bytes().U32(unionId).U8(inUnion).U32(value));
}

inline std::vector<uint8_t> KeyPayload(uint8_t flag, uint32_t key) {
  return Bytes().U8(flag).U32(key);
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
    part = NewPart(Owner());
  }
  void TearDown() override { ModuleLog::Detach(); }

  sandbox::Actor& Owner() { return host.Player(); }

  // What the player's part 13 heard, as (a, b) pairs in order.
  std::vector<std::pair<int, int>> ClanStateCalls() {
    std::vector<std::pair<int, int>> calls;
    for (const sandbox::ClanStateCall& c : Owner().ClanState().Calls())
      calls.emplace_back(c.a, c.b);
    return calls;
  }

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

  sandbox::SandboxHost host;
  IKinhallPart* part = nullptr;  // the player's, adopted by the player
};

}  // namespace pate_test
