// Makes the seed corpora and the dictionaries of the fuzz targets (fuzz/), and checks that they
// hold what the targets need to get past their first bytes.
//
//   make-fuzz-corpus <folder>     writes <folder>/corpus/<target>/... and <folder>/dict/*.dict
//
// The committed files are made with `make-fuzz-corpus fuzz`. The seeds are recorded, not made up:
// for each role of the simulated clan server, the module is started against a sandbox host whose
// connection leads to the server, the windows' requests are made through the module's request
// sink (and the window-built ones through its send), the server's pushes are asked for, and the
// host loop turns; the server's answers, its character data, the module's frames and the blocks
// it posts for later are recorded. The member list also goes in its three forms (header, entries,
// completion), and the project's own window and icon scripts are the script target's seeds.
// Everything is deterministic: the clock is set, the world is the default one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanRequestSink.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/support/FuzzInputs.h"
#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "host/Win32.h"
#include "host/trellis/TrellisApi.h"
#include "platform/win32/TestClock.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/host/SandboxHost.h"
#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"

namespace {

namespace fs = std::filesystem;
using fuzzinput::Bytes;

// ---- one recorded session
// ------------------------------------------------------------------------

struct CharacterBlock {
  sandbox::ActorKey key;
  Bytes block;  // [id][payload]
};

struct Recording {
  sandbox::Role role;
  std::vector<Bytes> inbound;  // [id][code][payload], in arrival order
  // A turn is marked by how many blocks had arrived when it ended, not by a time. With {3, 3, 5},
  // blocks 0 to 2 came before the first turn ended, the second turn brought nothing, and blocks 3
  // and 4 came by the third. The values never go down, which WriteMessageSink relies on to weave
  // ticks between blocks in a single pass.
  std::vector<size_t> turns;   // inbound.size() at each turn of the host loop
  std::vector<CharacterBlock> character;
  std::vector<Bytes> frames;  // [class][id][payload]
  std::vector<Bytes> posted;  // [id][length: u32][payload]
};

// These words end up in the seed file names ("session-leader") and are the ones a scenario's "as"
// line uses. The "?" is reached just for a value outside the listed roles.
const char* RoleName(sandbox::Role role) {
  switch (role) {
    case sandbox::Role::kLeader:
      return "leader";
    case sandbox::Role::kViceLeader:
      return "vice";
    case sandbox::Role::kMember:
      return "member";
    case sandbox::Role::kNoClan:
      return "noclan";
    case sandbox::Role::kFounding:
      return "founding";
    case sandbox::Role::kOtherLeader:
      return "otherleader";
  }
  return "?";
}

// A text field of fixed size, padded with zeros. At most field - 1 bytes are copied, so the last
// one stays zero: Text("Declaration", 12) holds 11 letters and the terminator. The field must be
// at least 1, as field - 1 would wrap around for 0.
Bytes Text(const char* text, size_t field) {
  Bytes out(field, 0);
  std::memcpy(out.data(), text, std::min(std::strlen(text), field - 1));
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes U32(uint32_t v) {
  Bytes out;
  fuzzinput::PutU32(out, v);
  return out;
}

// The result has exactly count bytes whatever the source holds: bytes past its end read as zero.
// With a 6-byte source, Slice(from, 4, 4) gives its last two bytes and two zeros. Answer depends
// on this to keep the layouts it builds at their full length.
Bytes Slice(const Bytes& from, size_t at, size_t count) {
  Bytes out(count, 0);
  for (size_t i = 0; i < count && at + i < from.size(); ++i) out[i] = from[at + i];
  return out;
}

// Joins one sandbox host, one simulated server and the module, and records what passes between
// them. The handlers set in the constructor capture this, so a session has to stay at the same
// address. The caller takes a copy of Result() after Run; the session itself is used for one run.
class Session {
 public:
  // Closes the loop between the two sides: a frame the module sends goes to the server, and the
  // blocks the server produces go back through the host's messages. The direct call of Follow at
  // the end gives the host's player the role's identity before Run starts the module.
  explicit Session(sandbox::Role role) {
    m_recording.role = role;
    m_host.SetQuiet(true);
    m_host.Connection().SetRecording(false);
    m_host.Connection().SetFrameHandler([this](const sandbox::Frame& frame) {
      m_recording.frames.push_back(frame.bytes);
      m_server.OnFrame(frame.bytes.data(), frame.bytes.size());
    });
    // Recorded before it is delivered. If the delivery makes the module send something and the
    // server answers within the call, that answer lands after this block, so inbound stays in
    // arrival order.
    m_server.SetBlockSink([this](sandbox::Block block) {
      m_recording.inbound.push_back(block);
      m_host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
    });
    // The data is recorded even when the host knows no actor under that key; the event is fired
    // just for an actor that is found. Follow registers the player under its playerId and
    // kPlayerKeyB, which is how data about the player reaches its part.
    m_server.SetCharacterSink([this](sandbox::ActorKey key, sandbox::Block block) {
      m_recording.character.push_back({key, block});
      if (IActor* actor = m_host.Actors().Find(key.a, key.b)) {
        m_host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                                  kSourceTypeActor, actor);
      }
    });
    m_server.SetIdentitySink([this](const sandbox::Identity& identity) { Follow(identity); });
    m_server.ActAs(role);
    Follow(m_server.Acting());
  }

  // The order matters: the module starts, the player gets its part, and then the traffic begins,
  // so the part is there when character data arrives. Returns false if the host gets no module
  // instance. After Release at the end m_module must not be used again.
  bool Run() {
    IKinhall* out = nullptr;
    if (!getKinhallInstance(1, &m_host, &out)) return false;
    m_module = Kinhall::Current();
    // The player's character carries the module's clan part, which the character data reaches.
    IKinhallPart* part = m_module->CreatePart();
    // The host's player takes the part over once Create has succeeded. If Create fails, the part
    // is still this method's to release; if CreatePart gave nothing, both branches are skipped and
    // the session goes on without a part.
    if (part && part->Create(&m_host.Player())) {
      m_host.Player().AdoptPart(kPartKinhall, part);
    } else if (part) {
      part->Release();
    }
    m_server.Push(1047);
    Ask();
    Answer();
    Push();
    m_module->Release();
    return true;
  }

  const Recording& Result() const { return m_recording; }

 private:
  // The player leaves the actor registry before its id changes and returns under the new one, so a
  // lookup by the current playerId and kPlayerKeyB finds it. Changing the id while it is
  // registered would leave the registry and the actor disagreeing.
  void Follow(const sandbox::Identity& identity) {
    sandbox::Actor& player = m_host.Player();
    m_host.Actors().Unregister(&player);
    player.SetId(identity.playerId);
    player.SetName(identity.name);
    player.SetClanId(identity.clanId);
    m_host.Actors().Register(identity.playerId, sandbox::SandboxHost::kPlayerKeyB, &player);
  }

  // The waiting blocks are copied before Tick, while they are still queued. A block that is still
  // waiting at the next turn is recorded again. The turn's mark is set last, so blocks that arrive
  // during the tick or the pending delivery count as having come before it.
  void Turn() {
    for (const sandbox::PostedBlock& block : m_host.Messages().Waiting()) {
      if (block.kind == kPostKindDeferred) m_recording.posted.push_back(block.bytes);
    }
    m_host.Tick();
    m_module->GetController()->DeliverPending();
    m_recording.turns.push_back(m_recording.inbound.size());
  }

  int Request(unsigned id, uintptr_t a = 0, uintptr_t b = 0) {
    return m_module->GetRequestSink()->Request(id, a, b);
  }
  void SendBuilt(uint16_t id, const Bytes& payload) {
    m_module->SendClanMessage(id, payload.data(), payload.size());
  }

  // The windows' requests, each as a page or dialog makes it.
  void Ask() {
    for (int round = 0; round < 2; ++round) {
      for (unsigned id : {1035u, 1033u, 1059u, 1071u}) Request(id);
    }
    Request(1042, 0);
    Request(1042, 2);
    Request(516, 0, 0);
    Request(516, 0, 100);
    Request(518, sandbox::kFoundingClanId);
    Request(1057);
    SendBuilt(529, U32(sandbox::kRivalClanId));
    // The request gets an address and a length, so the bytes sit in a named variable that outlives
    // the call. The length leaves out the terminating zero: 12 - 1 = 11 bytes for "Declaration".
    // The records with fixed fields further down pass their whole size, zeros included.
    const Bytes declaration = Text("Declaration", 12);
    Request(1043, reinterpret_cast<uintptr_t>(declaration.data()), declaration.size() - 1);
    const Bytes daily = Text("Daily", 6);
    Request(1044, reinterpret_cast<uintptr_t>(daily.data()), daily.size() - 1);
    Request(1087, 10035, 16);
    Request(1087, 10035, 0);
    const Bytes title = Concat({U32(4), Text("Hall", 32)});
    Request(1094, reinterpret_cast<uintptr_t>(title.data()), title.size());
    SendBuilt(1034, Concat({U32(1), U32(10035), U32(0x3)}));
    const Bytes invite = Concat({U32(sandbox::kNoClanPlayerId), Text("invitee", 32)});
    Request(527, reinterpret_cast<uintptr_t>(invite.data()), invite.size());
    const Bytes found = Concat({Text("NewClan", 32), Bytes{3, 0}, Text("About", 128)});
    Request(515, reinterpret_cast<uintptr_t>(found.data()), found.size());
    Request(536);
    m_module->RequestUnionInfo(40, 41);
    // The temporary that Text returns lives until the end of the full expression, so its data() is
    // valid for the whole call. Storing that pointer for a later statement would leave it
    // dangling.
    m_module->SendUnionMessage(2096, Text("NewUnion", 32).data(), 32);
    Turn();
    Request(1036, 10037);
    Request(1038, 10002);
    Turn();
    Request(1037, 1);
    Turn();
  }

  // The server's own messages, then the answers a dialog gives them.
  void Push() {
    // A turn after each push gives every message its own place in the recorded turns, unlike in
    // Answer, where four pushes share one.
    for (uint16_t id : {528, 1062, 2097, 2108, 1047, 2092, 2104, 1061, 514, 1031, 2096}) {
      m_server.Push(id);
      Turn();
    }
    m_server.Push(1051);
    Turn();
  }

  // Pushes four messages and replies to them with payloads cut from what the server really sent,
  // so that the ids in the replies match the server's state. The mark taken first keeps blocks
  // from earlier steps from being answered.
  void Answer() {
    const size_t from = m_recording.inbound.size();
    for (uint16_t id : {528, 1062, 2097, 2108}) m_server.Push(id);
    Turn();
    // The size is read anew in each pass, because a reply sent below can bring further blocks
    // while the loop runs; those are looked at too.
    for (size_t i = from; i < m_recording.inbound.size(); ++i) {
      const Bytes& block = m_recording.inbound[i];
      // Bytes 0 and 1 are the id, 2 and 3 the code. Blocks too short for both, and blocks whose
      // code is not 0, get no reply.
      if (block.size() < 4 || fuzzinput::GetU16(block.data() + 2) != 0) continue;
      // This has to be a copy. A reply can append to m_recording.inbound, and if the vector moves
      // its storage then block refers to freed memory. For the same reason block is not used after
      // a SendBuilt.
      const Bytes p(block.begin() + 4, block.end());
      switch (fuzzinput::GetU16(block.data())) {
        case 528:
          // One byte 1, then the first eight payload bytes as two fields of four: 9 bytes in all.
          SendBuilt(520, Concat({Bytes{1}, Slice(p, 0, 4), Slice(p, 4, 4)}));
          break;
        case 1062:
          SendBuilt(1062, Slice(p, 0, 4));
          break;
        case 2097: {
          // The 32-byte name field is closed with a zero in its last byte, whatever the server's
          // message had there. The reply is 6 + 32 + 12 + 4 + 1 = 55 bytes long, and Slice keeps
          // that length even for a short payload.
          Bytes name = Slice(p, 6, 32);
          name[31] = 0;
          SendBuilt(2098,
                    Concat({Slice(p, 0, 6), name, Slice(p, 38, 12), Slice(p, 82, 4), Bytes{1}}));
          break;
        }
        case 2108:
          // The pieces add up to 6 + 8 + 4 + 32 + 4 + 83 + 1 = 138 bytes. The two runs of zeros
          // hold the places of fields that are not filled from the message, so changing one length
          // shifts whatever follows it.
          SendBuilt(2109, Concat({Slice(p, 0, 6), Slice(p, 38, 8), Slice(p, 110, 4), Bytes(32, 0),
                                  Slice(p, 114, 4), Bytes(83, 0), Bytes{1}}));
          break;
        default:
          break;
      }
    }
    Turn();
  }

  sandbox::SandboxHost m_host;
  sandbox::ClanServer m_server;
  Kinhall* m_module = nullptr;
  Recording m_recording;
};

// ---- writing
// ---------------------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(fs::path root) : m_root(std::move(root)) {}

  // The name must be new within its target: a second Put with the same name replaces the first
  // file, yet both are counted in Total() and Files(). main compares that total with the size
  // limit.
  void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path folder = m_root / "corpus" / target;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    m_total += bytes.size();
    ++m_files;
  }
  void PutText(const std::string& relative, const std::string& text) {
    const fs::path path = m_root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    m_total += text.size();
    ++m_files;
  }
  size_t Total() const { return m_total; }
  size_t Files() const { return m_files; }

 private:
  fs::path m_root;
  size_t m_total = 0;
  size_t m_files = 0;
};

// Gives the plain decimal number, whatever the name suggests: 1033 becomes "1033". A 16-bit value
// has at most five digits, which fit the buffer with their terminator. Seed names such as
// "block-1033-code0" come from here.
std::string Hex4(uint16_t v) {
  char text[8];
  std::snprintf(text, sizeof text, "%u", v);
  return text;
}

// The setup byte that opens a message_sink input. Leader, vice leader and member each get their
// own; the other roles share one, so their sessions differ in the recorded blocks alone.
uint8_t SetupOf(sandbox::Role role) {
  switch (role) {
    case sandbox::Role::kLeader:
      return fuzzinput::MessageSinkSetup(true, 0);
    case sandbox::Role::kViceLeader:
      return fuzzinput::MessageSinkSetup(true, 1);
    case sandbox::Role::kMember:
      return fuzzinput::MessageSinkSetup(true, 2);
    default:
      return fuzzinput::MessageSinkSetup(false, 3);
  }
}

// Writes one seed per session, one per kind of block, and two built around the member list. The
// (id, code) pairs met on the way are left in seen, and main checks them for completeness
// afterwards.
void WriteMessageSink(Writer& w, const std::vector<Recording>& sessions,
                      std::set<std::pair<uint16_t, uint16_t>>* seen) {
  using fuzzinput::MessageSinkRecord;
  for (const Recording& r : sessions) {
    Bytes session{SetupOf(r.role)};
    size_t turn = 0;
    for (size_t i = 0; i < r.inbound.size(); ++i) {
      // A loop and not a single test, since several turns can end at the same count. With turns
      // {3, 3, 5} and six blocks, two ticks go before block 3 and one before block 5. Turns that
      // ended after the last block equal inbound.size(), which i never reaches, so they leave no
      // tick.
      while (turn < r.turns.size() && r.turns[turn] == i) {
        fuzzinput::AppendRecord(session, MessageSinkRecord::kTick, {});
        ++turn;
      }
      fuzzinput::AppendRecord(session, MessageSinkRecord::kBlock, r.inbound[i]);
    }
    w.Put("message_sink", std::string("session-") + RoleName(r.role), session);
    // Each kind of block alone (its first arrival), and the requests the windows make.
    for (const Bytes& block : r.inbound) {
      const auto key =
          std::make_pair(fuzzinput::GetU16(block.data()), fuzzinput::GetU16(block.data() + 2));
      // The set is shared by the sessions, so a pair met under an earlier role gives no second
      // file. The setup byte of the single seed is therefore that of the first role, in main's
      // order, whose session received such a block.
      if (!seen->insert(key).second) continue;
      Bytes single{SetupOf(r.role)};
      fuzzinput::AppendRecord(single, MessageSinkRecord::kBlock, block);
      fuzzinput::AppendRecord(single, MessageSinkRecord::kTick, {});
      w.Put("message_sink", "block-" + Hex4(key.first) + "-code" + Hex4(key.second), single);
    }
  }
  // The member list in its three forms, then the requests that the cache answers, a turn of the
  // host loop and the host event that drops it all.
  sandbox::ClanWorld world = sandbox::MakeDefaultWorld();
  const sandbox::Clan* home = world.FindClan(sandbox::kHomeClanId);
  Bytes forms{fuzzinput::MessageSinkSetup(true, 0)};
  // The encoder gives bare payloads. The id 1033 and code 0 put before each make it look like a
  // block that came from the server, which is the form a kBlock record carries.
  for (const sandbox::Block& payload : sandbox::EncodeMemberList(world, *home, 4)) {
    Bytes block;
    fuzzinput::PutU16(block, 1033);
    fuzzinput::PutU16(block, 0);
    block.insert(block.end(), payload.begin(), payload.end());
    fuzzinput::AppendRecord(forms, MessageSinkRecord::kBlock, block);
  }
  // A copy, so that the second seed starts with the complete member list before its requests,
  // while the first stays the list alone.
  Bytes requests = forms;
  w.Put("message_sink", "member-list-forms", forms);
  const Bytes declaration = Text("Words", 6);
  for (uint16_t id :
       {1035, 1033, 1033, 1059, 1071, 1042, 516, 518, 536, 1057, 1087, 1036, 1038, 1037}) {
    fuzzinput::AppendRecord(requests, MessageSinkRecord::kRequest,
                            fuzzinput::RequestRecord(id, id == 1087 ? 10035 : 10002, 7));
  }
  // These five carry bytes and not two numbers, just as Session::Ask passes them by address and
  // length.
  for (uint16_t id : {1043, 1044, 515, 527, 1094}) {
    fuzzinput::AppendRecord(requests, MessageSinkRecord::kRequest,
                            fuzzinput::RequestRecord(id, 0, 0, declaration));
  }
  fuzzinput::AppendRecord(requests, MessageSinkRecord::kTick, {});
  fuzzinput::AppendRecord(requests, MessageSinkRecord::kHostEvent, {0});
  w.Put("message_sink", "requests", requests);
}

void WriteDeferred(Writer& w, const std::vector<Recording>& sessions, std::set<uint16_t>* posted) {
  std::map<uint16_t, int> count;
  for (const Recording& r : sessions) {
    for (const Bytes& block : r.posted) {
      const uint16_t id = fuzzinput::GetU16(block.data());
      // The count is compared and then raised, so at most two blocks per id are taken across the
      // sessions, and by the time the name is built it reads 1 or 2: "posted-528-1", then
      // "posted-528-2".
      if (count[id]++ >= 2) continue;
      posted->insert(id);
      const std::string name = Hex4(id) + "-" + std::to_string(count[id]);
      w.Put("deferred_events", "posted-" + name, block);
      // The whole event 3 block the host brings back.
      Bytes event(kDeferredEventSize, 0);
      // The buffer starts as zeros; the kind goes into byte 0 and the length into bytes 4 and 5,
      // low byte first: a length of 300 (0x012C) is stored as 0x2C, 0x01. A block longer than the
      // room behind the header is cut, and the stored length is that of the cut block.
      event[0] = kPostKindDeferred;
      const size_t length = std::min<size_t>(block.size(), event.size() - kDeferredEventHeader);
      event[4] = static_cast<uint8_t>(length);
      event[5] = static_cast<uint8_t>(length >> 8);
      std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length),
                event.begin() + kDeferredEventHeader);
      w.Put("deferred_events", "event-" + name, event);
    }
  }
}

void WritePate(Writer& w, const std::vector<Recording>& sessions, std::set<uint16_t>* character) {
  std::set<uint16_t> single;
  for (const Recording& r : sessions) {
    Bytes session;
    for (const CharacterBlock& c : r.character) {
      const uint16_t id = fuzzinput::GetU16(c.block.data());
      character->insert(id);
      // The same block goes in twice, with flag 0 and with kPateOther, so a session runs through
      // both cases for the same bytes.
      fuzzinput::AppendPateChunk(session, 0, c.block);
      fuzzinput::AppendPateChunk(session, fuzzinput::kPateOther, c.block);
      if (single.insert(id).second) {
        Bytes alone;
        fuzzinput::AppendPateChunk(alone, 0, c.block);
        w.Put("pate_events", "block-" + Hex4(id), alone);
      }
    }
    // Key data reaches the part through the controller (1061: two key values, then the data).
    for (const Bytes& block : r.inbound) {
      // Twelve bytes are the 4-byte id and code plus two 4-byte key values; what follows is the
      // data. A block of 20 bytes leaves 8 bytes of data, which go in once as key data and once as
      // a 10-byte event with the id 1061 in front. One of exactly 12 gives empty data.
      if (block.size() < 12 || fuzzinput::GetU16(block.data()) != 1061) continue;
      const Bytes data(block.begin() + 12, block.end());
      fuzzinput::AppendPateChunk(session, fuzzinput::kPateKeyData, data);
      Bytes event;
      fuzzinput::PutU16(event, 1061);
      event.insert(event.end(), data.begin(), data.end());
      fuzzinput::AppendPateChunk(session, 0, event);
      character->insert(1061);
    }
    if (!session.empty()) w.Put("pate_events", std::string("session-") + RoleName(r.role), session);
  }
}

void WriteServerFrames(Writer& w, const std::vector<Recording>& sessions) {
  using fuzzinput::ServerFrameOp;
  for (const Recording& r : sessions) {
    Bytes session;
    // The log-in comes first, so that the frames replayed after it, in the order the module sent
    // them, meet a server acting for the same role as in the recording.
    fuzzinput::AppendServerChunk(session, ServerFrameOp::kLogIn, static_cast<unsigned>(r.role), {});
    for (const Bytes& frame : r.frames) {
      fuzzinput::AppendServerChunk(session, ServerFrameOp::kRawFrame, 0, frame);
    }
    for (unsigned push = 0; push < 12; ++push) {
      fuzzinput::AppendServerChunk(session, ServerFrameOp::kPush, push + (push == 3 ? 16 : 0), {});
    }
    w.Put("server_frames", std::string("session-") + RoleName(r.role), session);
  }
}

// A file that cannot be opened gives an empty string, not an error, so a caller cannot tell it
// from an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fixed series of bytes that looks random to the targets.
Bytes Pattern(size_t size, uint32_t seed) {
  Bytes out(size);
  uint32_t x = seed;
  for (uint8_t& b : out) {
    // A linear congruential generator; the unsigned product wraps at 2^32 by definition, so the
    // series is the same on every platform. The top byte is taken because the low bits of such a
    // generator repeat after very few steps. With seed 7 the first x is 1025555898, and its top
    // byte is 61.
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return out;
}

void WriteScripts(Writer& w, const fs::path& data) {
  const std::string window = ReadFile(data / "Data" / "Scp" / "ClanWnd.res");
  const std::string icon = ReadFile(data / "Data" / "Scp" / "ClanIcon.res");
  // Lays out the window script, a zero, the icon script, a zero and then the actions. Without
  // actions the input ends with the second zero.
  const auto raw = [&](const Bytes& actions) {
    Bytes out(window.begin(), window.end());
    out.push_back(0);
    out.insert(out.end(), icon.begin(), icon.end());
    out.push_back(0);
    out.insert(out.end(), actions.begin(), actions.end());
    return out;
  };
  w.Put("script_loading", "project-scripts", raw({}));
  w.Put("script_loading", "project-scripts-actions", raw(Pattern(256, 7)));
  // Structured inputs: edits of the project's scripts, then actions, each building one window.
  // (No structured whole starts: their descendants keep the first byte, and a corpus seeded with
  // them soon holds mostly inputs ten times dearer.)
  const size_t sizes[] = {16, 64, 256, 1024, 4096};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    Bytes input = Pattern(sizes[i], static_cast<uint32_t>(100 + i));
    // The first byte is set by hand, 'a' for 16 bytes up to 'e' for 4096, and not left to the
    // pattern, because it settles which form of input this is.
    input[0] = static_cast<uint8_t>('a' + i);
    w.Put("script_loading", "structured-" + std::to_string(sizes[i]), input);
  }
}

// Writes each byte as a hex escape, printable ones too, so quotes and backslashes need no case of
// their own: the bytes 0x09 0x04 become \x09\x04.
std::string Escaped(const Bytes& bytes) {
  std::string out;
  char hex[8];
  for (uint8_t b : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", b);
    out += hex;
  }
  return out;
}

// Both files use the fuzzers' dictionary syntax: one quoted value per line, with an optional name
// before it, and "#" for comments. An id goes in as the two bytes a message holds: 1033 is 0x0409
// and gives id_1033="\x09\x04".
void WriteDictionaries(Writer& w) {
  std::string messages =
      "# Message ids (u16, little-endian), counts, flags and lengths at their extremes.\n"
      "# Made by tools/make_fuzz_corpus.cpp.\n";
  const uint16_t ids[] = {514,  515,  516,  518,  520,  527,  528,  529,  536,  1031, 1033, 1034,
                          1035, 1036, 1037, 1038, 1042, 1043, 1044, 1047, 1051, 1057, 1059, 1061,
                          1062, 1071, 1087, 1094, 2092, 2096, 2097, 2098, 2104, 2108, 2109, 2112};
  for (uint16_t id : ids) {
    Bytes b;
    fuzzinput::PutU16(b, id);
    messages += "id_" + std::to_string(id) + "=\"" + Escaped(b) + "\"\n";
  }
  const std::pair<const char*, Bytes> extremes[] = {
      {"u8_max", {0xFF}},
      {"i8_min", {0x80}},
      {"i8_max", {0x7F}},
      {"i16_min", {0x00, 0x80}},
      {"i16_max", {0xFF, 0x7F}},
      {"u16_max", {0xFF, 0xFF}},
      {"i32_min", {0x00, 0x00, 0x00, 0x80}},
      {"i32_max", {0xFF, 0xFF, 0xFF, 0x7F}},
      {"u32_max", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"flags_header", {0x02}},
      {"flags_complete", {0x04}},
      {"flags_whole", {0x06}},
      {"founding_marker", {0x64}},
      {"member_entry", {0x55}},
      {"posted_kind", {0x03, 0x00, 0x00, 0x00}},
      {"event_520", {0x08, 0x02}},
  };
  for (const auto& [name, bytes] : extremes) {
    messages += std::string(name) + "=\"" + Escaped(bytes) + "\"\n";
  }
  w.PutText("dict/messages.dict", messages);

  std::string scripts =
      "# Names and values the window and icon scripts use. Made by tools/make_fuzz_corpus.cpp.\n";
  const char* const words[] = {"type=\"",
                               "id=\"",
                               "rect=\"",
                               "caption=\"",
                               "visible=\"0\"",
                               "enabled=\"0\"",
                               "bitmap=\"",
                               "paramlist=\"",
                               "itemheight=\"",
                               "menuwidth=\"",
                               "colwith=\"",
                               "itemtype=\"",
                               "fontsize=\"",
                               "titleheight=\"",
                               "relationbn=\"",
                               "IconStartId=\"",
                               "IconEndId=\"",
                               "SmallIconStartId=\"",
                               "SmallIconEndId=\"",
                               "listctrl",
                               "menu",
                               "tabbutton",
                               "staticbox",
                               "radioiconbox",
                               "generalmainwnd",
                               "mainwnd",
                               "button",
                               "static",
                               "edit",
                               "checkbox",
                               "scrollbar",
                               "image",
                               "itemcontainer",
                               "ClanPage",
                               "MemberPage",
                               "WarehousePage",
                               "ClanBattlePage",
                               "ClanUnionPage",
                               "ActiveStatus",
                               "InActiveStatus",
                               "2147483647",
                               "-2147483648",
                               "0x7FFFFFFF",
                               "65536",
                               "32768",
                               "255,255,255",
                               "0,0,0,0"};
  for (const char* word : words) {
    std::string escaped;
    for (const char* p = word; *p; ++p) {
      // A quote or backslash inside the value would end or alter the quoted entry, so it gets a
      // backslash: type=" is written as "type=\"".
      if (*p == '"' || *p == '\\') escaped += '\\';
      escaped += *p;
    }
    scripts += "\"" + escaped + "\"\n";
  }
  w.PutText("dict/scripts.dict", scripts);
}

// ---- sequences: the bundled scenarios as series of steps
// ------------------------------------------------------

// One step word of a scenario line, as the sequence target takes it; the steps it has no form
// for (checks, pictures, the module's life, the world's settings) are left out.
bool AppendScenarioStep(Bytes& out, const std::string& line) {
  using fuzzinput::SequenceOp;
  // Appends at most one step. Where it returns false, out is unchanged, because the arguments are
  // gathered apart and added by the last call of a branch; the caller counts the true results.
  // Words missing from the line leave a and b empty.
  std::istringstream words(line);
  std::string word;
  if (!(words >> word)) return false;
  // Splits a window path into its first and last number: "12/34/56" gives top 12 and id 56, and
  // "12" alone gives id 0. Both ends must hold digits, since std::stoul throws when it finds none.
  auto ids = [](const std::string& path, uint32_t* top, uint32_t* id) {
    const size_t slash = path.find('/');
    *top = static_cast<uint32_t>(std::stoul(path.substr(0, slash)));
    *id = 0;
    if (slash != std::string::npos) {
      const size_t last = path.rfind('/');
      *id = static_cast<uint32_t>(std::stoul(path.substr(last + 1)));
    }
  };
  // Accepts slashes as well as digits, so it lets whole window paths through, not just single
  // numbers. An empty word is refused.
  auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789/") == std::string::npos;
  };
  std::string a;
  std::string b;
  words >> a;
  words >> b;
  Bytes args;
  if (word == "toggle") {
    // The order of the click branches decides: "click member 3" is a row, "click 300 200" a point,
    // and "click 12/34" a control. The point form has to be tested before the control form, which
    // looks at the first word alone and would take it too.
    fuzzinput::AppendStep(out, SequenceOp::kToggle);
  } else if ((word == "click" || word == "rightclick") && a == "member") {
    // The row has one byte, so the number is taken modulo 256: 300 becomes 44. Without a number
    // the row is 1.
    args.push_back(static_cast<uint8_t>(digits(b) ? std::stoul(b) % 256 : 1));
    args.push_back(word == "rightclick" ? 1 : 0);
    fuzzinput::AppendStep(out, SequenceOp::kRow, args);
  } else if (word == "click" && digits(a) && digits(b)) {
    fuzzinput::PutU16(args, static_cast<uint16_t>(std::stoul(a)));
    fuzzinput::PutU16(args, static_cast<uint16_t>(std::stoul(b)));
    args.push_back(0);
    fuzzinput::AppendStep(out, SequenceOp::kClickPoint, args);
  } else if ((word == "click" || word == "rightclick") && digits(a)) {
    uint32_t top = 0;
    uint32_t id = 0;
    ids(a, &top, &id);
    fuzzinput::PutU32(args, top);
    fuzzinput::PutU32(args, id);
    args.push_back(word == "rightclick" ? 1 : 0);
    fuzzinput::AppendStep(out, SequenceOp::kClick, args);
  } else if (word == "menu" && digits(a)) {
    fuzzinput::PutU16(args, static_cast<uint16_t>(std::stoul(a)));
    fuzzinput::AppendStep(out, SequenceOp::kMenu, args);
  } else if (word == "answer") {
    args.push_back(a == "yes" ? 1 : 0);
    fuzzinput::AppendStep(out, SequenceOp::kAnswer, args);
  } else if (word == "event" && (a == "1" || a == "2")) {
    args.push_back(a == "2" ? 1 : 0);
    fuzzinput::AppendStep(out, SequenceOp::kGameEvent, args);
  } else if (word == "push" && digits(a)) {
    fuzzinput::PutU16(args, static_cast<uint16_t>(std::stoul(a)));
    fuzzinput::AppendStep(out, SequenceOp::kPush, args);
  } else if (word == "pick" && digits(a)) {
    fuzzinput::PutU32(args, static_cast<uint32_t>(std::stoul(a)));
    fuzzinput::AppendStep(out, SequenceOp::kPick, args);
  } else if (word == "as" && a != "player") {
    // The role is stored as its place in this list, "noclan" as 3, so the order is part of the
    // seed format. WriteSequences keeps the same order for the starting role.
    const std::string names[] = {"leader", "vice", "member", "noclan", "founding", "otherleader"};
    for (uint8_t role = 0; role < 6; ++role) {
      if (names[role] == a) args.push_back(role);
    }
    if (args.empty()) return false;
    fuzzinput::AppendStep(out, SequenceOp::kRole, args);
  } else if (word == "key") {
    const struct {
      const char* name;
      uint8_t key;
      uint8_t modifiers;
    } keys[] = {{"Escape", VK_ESCAPE, 0},
                {"Backspace", VK_BACK, 0},
                {"End", VK_END, 0},
                {"Return", VK_RETURN, 0},
                {"Ctrl+F", 'F', kMouseFlagControl}};
    for (const auto& key : keys) {
      if (a == key.name) args = {key.key, key.modifiers};
    }
    if (args.empty()) return false;
    fuzzinput::AppendStep(out, SequenceOp::kKey, args);
  } else if (word == "type" && digits(a)) {
    // The text between the first and the last quote of the line, in GBK.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    std::string gbk;
    // The test for close <= open also covers a line with a single quote, where both searches find
    // the same one. The conversion runs after the quotes are known to be there; a text without a
    // GBK form drops the step.
    if (open == std::string::npos || close <= open ||
        !sandbox::Utf8ToGbk(line.substr(open + 1, close - open - 1), &gbk))
      return false;
    uint32_t top = 0;
    uint32_t id = 0;
    ids(a, &top, &id);
    fuzzinput::PutU32(args, top);
    fuzzinput::PutU32(args, id);
    // The length is stored in one byte, so longer texts are cut at 255. It counts GBK bytes, of
    // which a Chinese character takes two.
    const size_t length = gbk.size() < 255 ? gbk.size() : 255;
    args.push_back(static_cast<uint8_t>(length));
    args.insert(args.end(), gbk.begin(), gbk.begin() + static_cast<std::ptrdiff_t>(length));
    fuzzinput::AppendStep(out, SequenceOp::kType, args);
  } else {
    return false;
  }
  return true;
}

// Each scenario of data/Scenarios as one input: the role it starts as, then its steps.
void WriteSequences(Writer& w, const fs::path& data, size_t* steps) {
  std::vector<fs::path> scenarios;
  for (const auto& entry : fs::directory_iterator(data / "Scenarios")) {
    if (entry.path().extension() == ".scn") scenarios.push_back(entry.path());
  }
  // A directory is listed in no defined order; sorting makes the run go the same way on every
  // machine.
  std::sort(scenarios.begin(), scenarios.end());
  for (const fs::path& path : scenarios) {
    std::istringstream lines(ReadFile(path));
    Bytes input = {0};  // the leader, unless the scenario says otherwise before its start
    bool started = false;
    std::string line;
    while (std::getline(lines, line)) {
      // Cuts the comment off before the line is split into words. A line without '#' stays whole,
      // as find then returns npos.
      line = line.substr(0, line.find('#'));
      std::istringstream first(line);
      std::string word;
      std::string role;
      first >> word >> role;
      if (word == "start") started = true;
      // Before "start", an "as" line sets the first byte and adds no step; the last such line
      // wins, and an unknown name changes nothing. After "start" the same word becomes a step that
      // switches the role during the run.
      if (!started && word == "as") {
        const std::string names[] = {"leader", "vice",     "member",
                                     "noclan", "founding", "otherleader"};
        for (uint8_t r = 0; r < 6; ++r) {
          if (names[r] == role) input[0] = r;
        }
        continue;
      }
      if (AppendScenarioStep(input, line)) ++*steps;
    }
    // An input of one byte holds the role and no steps, so it is not written.
    if (input.size() > 1) w.Put("sequences", path.stem().string(), input);
  }
}

// Reports a failed check and hands the condition back. main joins the results with &=, which does
// not short-circuit, so one run lists all the failures and not just the first.
bool Expect(bool condition, const char* what) {
  if (!condition) std::fprintf(stderr, "make-fuzz-corpus: %s\n", what);
  return condition;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-fuzz-corpus <folder>   (the committed files: fuzz)\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code ignored;
  // Files from an earlier run would otherwise stay beside the new ones. This also deletes anything
  // added by hand below corpus and dict; the rest of the folder is left alone. Folders that do not
  // exist yet are no error.
  fs::remove_all(root / "corpus", ignored);
  fs::remove_all(root / "dict", ignored);
  // Set before the first session, so that no recorded byte depends on the real time.
  SetTickCountForTesting(1000000);

  std::vector<Recording> sessions;
  for (sandbox::Role role :
       {sandbox::Role::kLeader, sandbox::Role::kViceLeader, sandbox::Role::kMember,
        sandbox::Role::kNoClan, sandbox::Role::kFounding, sandbox::Role::kOtherLeader}) {
    // Made anew for each role and destroyed at the end of the pass, so one session's host and
    // server are gone before the next one starts the module. The recording is copied out first.
    Session session(role);
    if (!session.Run()) {
      std::fprintf(stderr, "make-fuzz-corpus: the module did not start (%s)\n", RoleName(role));
      return 1;
    }
    sessions.push_back(session.Result());
  }

  Writer w(root);
  std::set<std::pair<uint16_t, uint16_t>> inbound;
  std::set<uint16_t> posted;
  std::set<uint16_t> character;
  WriteMessageSink(w, sessions, &inbound);
  WriteDeferred(w, sessions, &posted);
  WritePate(w, sessions, &character);
  WriteServerFrames(w, sessions);
  WriteScripts(w, KINHALL_DEFAULT_DATA_DIR);
  size_t sequenceSteps = 0;
  WriteSequences(w, KINHALL_DEFAULT_DATA_DIR, &sequenceSteps);
  WriteDictionaries(w);

  // The seeds reach every message the module handles, in its success form and failure forms.
  bool ok = true;
  // The checks run after the files are written, so a failing run leaves its output to look at and
  // reports the failure through the exit code. Here code 0 is required for each id.
  for (uint16_t id : {514, 516, 520, 528, 529, 1031, 1033, 1035, 1042, 1051, 1057, 1059, 1061, 1062,
                      1071, 2096, 2097, 2108, 2112}) {
    ok &= Expect(inbound.count({id, 0}), ("no answer " + std::to_string(id) + " recorded").c_str());
  }
  ok &= Expect(inbound.count({1033, 1}), "no 1033 of a clan being founded recorded");
  bool refused = false;
  // Code 1 does not count as a refusal here, because the check above expects it on the 1033 of a
  // clan being founded.
  for (const auto& [id, code] : inbound) refused |= code > 1;
  ok &= Expect(refused, "no refused request recorded");
  for (uint16_t id : {528, 2097, 2108}) {
    ok &= Expect(posted.count(id), ("no posted " + std::to_string(id) + " recorded").c_str());
  }
  for (uint16_t id : {1047, 2092, 2104, 1061}) {
    ok &= Expect(character.count(id), ("no character data " + std::to_string(id)).c_str());
  }
  ok &= Expect(sequenceSteps >= 100, "the scenarios gave fewer than 100 sequence steps");
  // The total covers the dictionaries as well as the seeds and has to stay below 524288 bytes.
  ok &= Expect(w.Total() < 512 * 1024, "the corpora grew past 512 KB");
  std::printf("make-fuzz-corpus: %zu files, %zu bytes in %s\n", w.Files(), w.Total(),
              root.string().c_str());
  return ok ? 0 : 1;
}
