// The tighter floor of the member page fill: the project's own 1033 blocks, exactly as the page
// fill benchmark delivers them, parsed by plain C++ into a reused vector of members with string
// fields (one length check per block, memcpy reads, no index, no list, no window). The member page
// fill is measured against this plus an index sort by an int key (bench/peers misc_floor).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchCounters.h"
#include "bench/BenchMembers.h"

namespace {

struct PlainMember {
  uint32_t id = 0;
  std::string name;
  std::string secondText;
  int16_t level = 0;
  int8_t profession = 0;
  uint32_t rights = 0;
  uint32_t kept = 0;
  uint8_t online = 0;
  int32_t activity = 0;
  uint8_t position = 0;
};

template <class T>
T Read(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);  // the host is little-endian, as the wire
  return v;
}

std::string Text(const uint8_t* p, size_t field) {
  const void* zero = std::memchr(p, 0, field);
  return std::string(reinterpret_cast<const char*>(p),
                     zero ? static_cast<const uint8_t*>(zero) - p : field);
}

// One inbound block: [id: u16][code: u16][flags: u8][count: u8][42-byte header when flags & 2]
// [count entries of 85 bytes].
bool ParseBlock(const std::vector<uint8_t>& block, std::vector<PlainMember>& out) {
  if (block.size() < 6) return false;
  const uint8_t flags = block[4];
  const size_t count = block[5];
  size_t at = 6;
  if (flags & 2) {
    at += 42;
    out.clear();
  }
  if (block.size() < at + count * 85) return false;
  for (size_t i = 0; i < count; ++i, at += 85) {
    const uint8_t* e = block.data() + at;
    PlainMember m;
    m.id = Read<uint32_t>(e);
    m.name = Text(e + 4, 32);
    m.secondText = Text(e + 36, 32);
    m.level = Read<int16_t>(e + 68);
    m.profession = Read<int8_t>(e + 70);
    m.rights = Read<uint32_t>(e + 71);
    m.kept = Read<uint32_t>(e + 75);
    m.online = e[79];
    m.activity = Read<int32_t>(e + 80);
    m.position = e[84];
    out.push_back(std::move(m));
  }
  return true;
}

void BM_OwnBlocksParseFloor(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const std::vector<std::vector<uint8_t>> blocks = benchmembers::MemberListBlocks(members);
  std::vector<PlainMember> list;
  for (auto _ : state) {
    for (const std::vector<uint8_t>& block : blocks) {
      if (!ParseBlock(block, list)) state.SkipWithError("a block did not parse");
    }
    benchmark::DoNotOptimize(list.data());
  }
  if (static_cast<int>(list.size()) != members) state.SkipWithError("members went missing");
  SetTimePerItem(state, "per_member", members);
}

BENCHMARK(BM_OwnBlocksParseFloor)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMicrosecond);

}  // namespace
