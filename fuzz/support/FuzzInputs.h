// The input formats of the fuzz targets, for the targets that read them and for the corpus maker
// (tools/make_fuzz_corpus.cpp) that writes their seeds. Numbers are little-endian.
//
//   message_sink     [setup: u8] then records [kind: u8][length: u16][bytes: length]
//                    setup: bit 0 the player is in clan 501, bits 1-2 which player he is
//                    (kMessageSinkPlayers); kind % 4 (MessageSinkRecord): an inbound block
//                    [id][code][payload], a request [id: u16][a: u32][b: u32] (the ids that take
//                    a payload get the rest of the bytes), a turn of the host loop, a host event.
//   deferred_events  the bytes as a whole event 3 block, and as the block posted inside one
//   pate_events      chunks [target: u8][length: u8][block]: bit 0 of target picks the player or
//                    another character, bit 1 hands the block to OnKeyData instead of firing it
//   server_frames    chunks [op: u8][length: u8][bytes]: op % 8 picks the kind (ServerFrameOp),
//                    op / 8 the request, role or push
//   script_loading   '<' [window script] ['\0' icon script] ['\0' actions] starts the whole
//                    module; any other first byte and the rest drives edits of the project's
//                    scripts: below 4 for a whole start, else for one window (the slot is read
//                    first) built beside a module that keeps running
//   sequences        [role: u8] then steps [op: u8][arguments] (SequenceOp) against one started
//                    module with the simulated server behind it; the network settles after
//                    every step
// A record or chunk that claims more bytes than are left takes what is left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzzinput {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(Bytes& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// ---- message_sink

enum class MessageSinkRecord : uint8_t { kBlock = 0, kRequest = 1, kTick = 2, kHostEvent = 3 };

// Who the host's player is, by bits 1-2 of the setup byte: the leader of the simulated server's
// home clan, a vice leader, a plain member, a player outside the clan.
inline constexpr uint32_t kMessageSinkPlayers[4] = {10001, 10002, 10035, 20001};

inline uint8_t MessageSinkSetup(bool inClan, unsigned player) {
  return static_cast<uint8_t>((inClan ? 1 : 0) | (player & 3) << 1);
}

inline void AppendRecord(Bytes& out, MessageSinkRecord kind, const Bytes& bytes) {
  out.push_back(static_cast<uint8_t>(kind));
  const size_t length = bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF;
  PutU16(out, static_cast<uint16_t>(length));
  out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// The requests of a request record; those that send a payload the window built take the bytes
// after b as it (a = their address, b = their count).
inline bool RequestTakesPayload(uint16_t id) {
  return id == 515 || id == 527 || id == 1043 || id == 1044 || id == 1094;
}

inline Bytes RequestRecord(uint16_t id, uint32_t a, uint32_t b, const Bytes& payload = {}) {
  Bytes bytes;
  PutU16(bytes, id);
  PutU32(bytes, a);
  PutU32(bytes, b);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  return bytes;
}

// ---- pate_events

enum : uint8_t { kPateOther = 1, kPateKeyData = 2 };

inline void AppendPateChunk(Bytes& out, uint8_t target, const Bytes& block) {
  out.push_back(target);
  const size_t length = block.size() < 0xFF ? block.size() : 0xFF;
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
}

// ---- server_frames

enum class ServerFrameOp : uint8_t {
  kRequest = 0,
  kAimedRequest = 4,
  kRawFrame = 5,
  kLogIn = 6,
  kPush = 7
};

inline void AppendServerChunk(Bytes& out, ServerFrameOp op, unsigned pick, const Bytes& bytes) {
  out.push_back(static_cast<uint8_t>(static_cast<unsigned>(op) + 8 * (pick % 32)));
  const size_t length = bytes.size() < 0xFF ? bytes.size() : 0xFF;
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

// ---- sequences

// op % 16. Window ids name a top-level window of the module (by its script id, as scenarios name
// it, or its toolkit id) and a window inside it (0: the top-level window itself); a click aims at
// its centre.
enum class SequenceOp : uint8_t {
  kBlock = 0,       // [length: u16][block: [id][code][payload]] delivered as it is
  kPush = 1,        // [id: u16] the server's own message (ClanServer::Push; 1033, 1035 the
                    // clan's member list and record as the server has them)
  kClick = 2,       // [top: u32][id: u32][button: u8] bit 0 of button: the right one
  kClickPoint = 3,  // [x: u16][y: u16][button: u8]
  kKey = 4,         // [key: u8][modifiers: u8]
  kType = 5,        // [top: u32][id: u32][length: u8][GBK bytes] clicks the window first when
                    // one is named (id or top nonzero)
  kGameEvent = 6,   // [which: u8] bit 0: host event 2, else 1
  kDeferred = 7,    // [length: u16][bytes] host event 3 with that block
  kToggle = 8,      // the clan window's toggle
  kAnswer = 9,      // [answer: u8] the oldest open box: bit 0 yes
  kRole = 10,       // [role: u8] the server logs in as that role (sandbox::Role, modulo 6)
  kRow = 11,        // [row: u8][button: u8] a row in view of the first shown list
  kMenu = 12,       // [key: u16] the shown menu item with that key, else the item at key % count
  kPick = 13,       // [player: u32] the cursor pick of that player's character
  kWheel = 14,      // [delta: u8] as signed, over the first shown list
  kTicks = 15,      // [count: u8] turns of the host loop (count % 8 + 1)
};

inline void AppendStep(Bytes& out, SequenceOp op, const Bytes& arguments = {}) {
  out.push_back(static_cast<uint8_t>(op));
  out.insert(out.end(), arguments.begin(), arguments.end());
}

}  // namespace fuzzinput
