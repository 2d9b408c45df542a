// The host's services besides the scripts, the stand-in of the clan server behind the connection,
// and the host loop.
#include <cstdio>
#include <cstring>
#include <deque>

#include "host/trellis/Drawing.h"
#include "platform/windows/host/WinHost.h"

namespace winhost {

namespace {

// ---- little-endian blocks ----
class Block {
 public:
  void U8(uint32_t v) { m_bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    // Low byte first: 1035 is 0x040B and goes out as 0B 04.
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    // The low half goes before the high half, so 10001 (0x2711) becomes 11 27 00 00.
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  // A fixed text field of size bytes: at most size - 1 bytes of GBK and zeros after them.
  void Text(const char* utf8, size_t size) {
    std::string gbk;
    ToGbk(utf8, &gbk);
    // The cut counts GBK bytes, not characters, and leaves room for one zero. size must be at
    // least 1, because size - 1 is unsigned.
    if (gbk.size() > size - 1) gbk.resize(size - 1);
    m_bytes.insert(m_bytes.end(), gbk.begin(), gbk.end());
    // At least one zero is added, so the field ends in a terminator. A four-character Chinese name
    // in a field of 32 is 8 bytes of text and 24 zeros.
    m_bytes.insert(m_bytes.end(), size - gbk.size(), 0);
  }
  void Bytes(const std::string& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  }
  const std::vector<uint8_t>& Get() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

const char kClanName[] = "凌云阁";
const char kDeclaration[] = "同心协力，共闯江湖。每晚八点氏族战集合。";

// ---- log ----
class LogSink final : public ILogSink {
 public:
  void Write(const char* text, uint32_t colour, int, int, int, int) override {
    // A null text is logged as an empty line. Trailing line ends are dropped because printf adds
    // its own.
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    std::printf("log %06X: %s\n", static_cast<unsigned>(colour), ToUtf8(line.c_str()).c_str());
    // The stored line stays in GBK as it was received; only the console copy is converted.
    m_lines.push_back(line);
  }
  std::vector<std::string> m_lines;
};

// ---- resources: clan icons, type 17, keyed by the id's 4 bytes ----
class Resource final : public IResource {
 public:
  // The bitmap is only borrowed here; Resources frees it.
  explicit Resource(IBitmap* bitmap) : m_bitmap(bitmap) {}
  IBitmap* GetBitmap() override { return m_bitmap; }
  IBitmap* m_bitmap;
};

class Resources final : public IResourceManager {
 public:
  explicit Resources(std::string dataRoot) : m_dataRoot(std::move(dataRoot)) {}
  ~Resources() {
    // This has to run before m_icons is destroyed, since a Resource does not free its bitmap
    // itself.
    for (auto& entry : m_icons) CImageLoader::GetInstance()->FreeImage(entry.second->m_bitmap);
  }

  // Icon <id> is Data\Res\ClanIcon\<id>.png, loaded at its first use.
  IResource* Get(int type, const void* key, int keyLength) override {
    if (type != kResourceTypeClanIcon || !key || keyLength != 4) return nullptr;
    uint32_t id = 0;
    // Copied bytewise because key is an untyped pointer with no promise of alignment.
    std::memcpy(&id, key, 4);
    for (auto& entry : m_icons) {
      if (entry.first == id) return entry.second.get();
    }
    char path[64];
    std::snprintf(path, sizeof path, "Data\\Res\\ClanIcon\\%u.png", static_cast<unsigned>(id));
    IBitmap* bitmap = CImageLoader::GetInstance()->LoadImageA(path);
    // A failed load is not remembered, so the next request for the same id tries the file again.
    if (!bitmap) return nullptr;
    // Each Resource is allocated on its own, so pointers handed out earlier stay valid when the
    // vector grows and moves its entries.
    m_icons.emplace_back(id, std::make_unique<Resource>(bitmap));
    return m_icons.back().second.get();
  }

 private:
  std::string m_dataRoot;
  std::vector<std::pair<uint32_t, std::unique_ptr<Resource>>> m_icons;
};

// ---- events ----
class Event final : public IEvent {
 public:
  // The data is not copied. An Event lives on the stack of FireEvent, so a sink that needs the
  // bytes later must copy them during OnEvent.
  Event(unsigned id, const void* data, int length) : m_id(id), m_data(data), m_length(length) {}
  unsigned GetId() override { return m_id; }
  const void* GetData(int* length) override {
    if (length) *length = m_length;
    return m_data;
  }

 private:
  unsigned m_id;
  const void* m_data;
  int m_length;
};

class Events final : public IEventService {
 public:
  int FireEvent(const void* data, int length, unsigned id, int sourceType,
                const void* source) override {
    // A notice has 8 bytes before its text, so a shorter block is not printed. It still goes to
    // the subscribers below.
    if (id == kEventNotice && data && length >= 8) {
      const char* text = static_cast<const char*>(data) + 8;
      // The search stops at the end of the block, so the text need not be terminated: with length
      // 12 at most 4 bytes are read, and with length 8 the notice is empty.
      const void* end = std::memchr(text, 0, static_cast<size_t>(length - 8));
      const size_t size =
          end ? static_cast<const char*>(end) - text : static_cast<size_t>(length - 8);
      std::string notice(text, size);
      std::printf("notice: %s\n", ToUtf8(notice.c_str()).c_str());
    }
    Event event(id, data, length);
    // A sink may unsubscribe while it is told: walk a copy, skipping the ones gone meanwhile.
    const std::vector<Subscription> now = m_subscriptions;
    for (const Subscription& s : now) {
      // The source is compared by address, not by content. A subscriber has to pass the same
      // pointer as the one who fires.
      if (s.id != id || s.sourceType != sourceType || s.source != source) continue;
      // Has looks in the live list, not in the copy. A sink added during this round is not in the
      // copy and first hears the next event.
      if (Has(s)) s.sink->OnEvent(&event);
    }
    // The answer is 1 even when no sink matched.
    return 1;
  }
  int Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                const char*) override {
    if (!sink) return 0;
    const Subscription s{sink, id, sourceType, source};
    // A repeated subscription is accepted but not stored twice, so a sink is told once per event
    // and a single Unsubscribe ends it.
    if (!Has(s)) m_subscriptions.push_back(s);
    return 1;
  }
  int Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) override {
    for (size_t i = 0; i < m_subscriptions.size(); ++i) {
      const Subscription& s = m_subscriptions[i];
      if (s.sink == sink && s.id == id && s.sourceType == sourceType && s.source == source) {
        // Erasing invalidates s and the positions after it, so the method returns at once. No
        // second match can exist, because Subscribe stores no duplicates.
        m_subscriptions.erase(m_subscriptions.begin() + static_cast<ptrdiff_t>(i));
        return 1;
      }
    }
    return 0;
  }
  size_t Count() const { return m_subscriptions.size(); }

 private:
  struct Subscription {
    IEventSink* sink;
    unsigned id;
    int sourceType;
    const void* source;
  };
  bool Has(const Subscription& s) const {
    for (const Subscription& t : m_subscriptions) {
      if (t.sink == s.sink && t.id == s.id && t.sourceType == s.sourceType &&
          t.source == s.source) {
        return true;
      }
    }
    return false;
  }
  std::vector<Subscription> m_subscriptions;
};

// ---- messages ----
class Messages final : public IMessageService {
 public:
  int Subscribe(IMessageSink* sink, int messageClass, int) override {
    if (!sink) return 0;
    for (const auto& s : m_sinks) {
      // The pair of sink and class is stored once; asking again still answers 1.
      if (s.first == sink && s.second == messageClass) return 1;
    }
    m_sinks.emplace_back(sink, messageClass);
    return 1;
  }
  int Unsubscribe(IMessageSink* sink, int messageClass, int) override {
    for (size_t i = 0; i < m_sinks.size(); ++i) {
      if (m_sinks[i].first == sink && m_sinks[i].second == messageClass) {
        m_sinks.erase(m_sinks.begin() + static_cast<ptrdiff_t>(i));
        return 1;
      }
    }
    return 0;
  }
  int Post(int kind, const void* block, int length) override {
    // The upper limit guarantees that the block fits behind the header in the fixed-size event
    // that Tick builds. A null block is refused even with length 0.
    if (!block || length < 0 || length > kDeferredEventSize - kDeferredEventHeader) return 0;
    // The bytes are copied, so the caller may reuse its buffer as soon as Post returns.
    Posted p{kind, std::vector<uint8_t>(static_cast<const uint8_t*>(block),
                                        static_cast<const uint8_t*>(block) + length)};
    m_posted.push_back(std::move(p));
    return 1;
  }
  void Discard(int kind) override {
    // Walking from the back keeps the indexes still to be visited unchanged by an erase. Blocks
    // that Tick has already taken out of the queue are no longer reached from here.
    for (size_t i = m_posted.size(); i-- > 0;) {
      if (m_posted[i].kind == kind) m_posted.erase(m_posted.begin() + static_cast<ptrdiff_t>(i));
    }
  }

  // Hands a block to every sink of the class, each with its own copy; answers how many took it.
  int Deliver(int messageClass, const std::vector<uint8_t>& block) {
    int told = 0;
    const auto now = m_sinks;
    for (const auto& s : now) {
      if (s.second != messageClass) continue;
      // OnMessage gets writable bytes; with a fresh copy, a sink that changes them does not affect
      // the next sink or the caller's block.
      std::vector<uint8_t> copy = block;
      s.first->OnMessage(copy.data(), static_cast<int>(copy.size()));
      ++told;
    }
    return told;
  }

  struct Posted {
    int kind;
    std::vector<uint8_t> block;
  };
  // Tick empties this queue by swapping it out, in the order of posting.
  std::deque<Posted> m_posted;
  size_t Count() const { return m_sinks.size(); }

 private:
  std::vector<std::pair<IMessageSink*, int>> m_sinks;
};

// ---- player and scene ----
class PlayerType final : public IActorType {
 public:
  int GetKind() override { return kActorKindPlayer; }
};

class TitleElement final : public ITitleElement {
 public:
  int SetText(int line, const char* text, int) override {
    std::printf("head title %d: %s\n", line, ToUtf8(text).c_str());
    return 1;
  }
};

class Player final : public IActor {
 public:
  // The name is converted once and kept, so the pointer from GetName stays valid as long as the
  // player lives.
  Player() { ToGbk("慕容云海", &m_name); }
  IActorType* GetType() override { return &m_type; }
  int PostEvent(unsigned, const void*, int) override { return 1; }
  ITitleElement* GetTitleElement() override { return &m_title; }
  const char* GetName() override { return m_name.c_str(); }
  IActorPart* GetPart(int) override { return nullptr; }
  int IsDead() override { return 0; }
  uint32_t GetId() override { return kPlayerId; }
  uint32_t GetClanId() override { return kPlayerClanId; }

 private:
  PlayerType m_type;
  TitleElement m_title;
  std::string m_name;
};

class Actors final : public IActorTable {
 public:
  explicit Actors(IActor* player) : m_player(player) {}
  IActor* Find(uint32_t keyA, uint32_t keyB) override {
    // Both halves of the key must match: (10001, 0) finds the player, (10001, 1) finds nobody.
    return keyA == kPlayerId && keyB == 0 ? m_player : nullptr;
  }

 private:
  IActor* m_player;
};

class Scene final : public ISceneService {
 public:
  explicit Scene(IActor* player) : m_actors(player) {}
  IActorTable* GetActors() override { return &m_actors; }

 private:
  Actors m_actors;
};

// ---- UI: boxes are shown on the console and stay open; the pick mode holds its picker ----
class Ui final : public IUiService {
 public:
  ~Ui() { DropPicker(); }
  int UiCommand(int a, int b, void*, int) override {
    std::printf("ui command %d, %d\n", a, b);
    return 1;
  }
  int OpenGameUi(int number, int mode) override {
    std::printf("ui open %d, %d\n", number, mode);
    return 1;
  }
  // The count only grows, so kind 10 answers 1 from the first accepted box onwards.
  int HasOpenBox(int kind) override { return kind == 10 && m_openBoxes > 0 ? 1 : 0; }
  int BeginPick(IBitmap*, IPicker* picker) override {
    // The mode holds one picker at a time; the former one is released before the new one takes its
    // place.
    DropPicker();
    m_picker = picker;
    return 1;
  }
  void EndPick() override { DropPicker(); }
  int ShowMessageBox(const char* text, int, int, int, IMessageBoxCallback* callback, int, int, int,
                     int) override {
    // A box without a callback is refused: it is neither printed nor counted.
    if (!callback) return 0;
    std::printf("box: %s\n", ToUtf8(text).c_str());
    ++m_openBoxes;
    // The running count doubles as the box's number, starting at 1, so it never collides with the
    // 0 of a refusal. The callback is not called here.
    return m_openBoxes;
  }

 private:
  void DropPicker() {
    IPicker* picker = m_picker;
    // The member is cleared before Release, so a picker that ends the pick mode from within its
    // Release finds nothing left to release a second time.
    m_picker = nullptr;
    if (picker) picker->Release();
  }
  IPicker* m_picker = nullptr;
  int m_openBoxes = 0;
};

// ---- game data: the professions ----
class GameData final : public IGameData {
 public:
  GameData() {
    // The position in this list is the profession code: 0 is 新手, 1 is 战士 and 5 is 刺客. The codes in
    // ClanMembers rely on this order.
    for (const char* name : {"新手", "战士", "法师", "道士", "射手", "刺客"}) {
      std::string gbk;
      ToGbk(name, &gbk);
      m_professions.push_back(gbk);
    }
  }
  const ItemEntry* GetItem(uint32_t) override { return nullptr; }
  const char* GetProfessionName(int code) override {
    if (code < 0 || code >= static_cast<int>(m_professions.size())) return nullptr;
    // The list does not change after the constructor, so the pointer stays valid as long as this
    // object.
    return m_professions[static_cast<size_t>(code)].c_str();
  }
  const PositionRule* GetPositionRule(uint32_t, int) override { return nullptr; }

 private:
  std::vector<std::string> m_professions;
};

// ---- the connection and the clan server's stand-in ----
// Answers the clan record (1035) and the member list (1033) of the player's clan on the next
// tick; every other request is recorded only.
class Connection final : public INetConnection {
 public:
  int Send(const void* data, int length) override {
    // The first four bytes, class and id, are read below, so a shorter frame is refused and not
    // recorded.
    if (!data || length < 4) return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_sent.push_back(Frame{std::vector<uint8_t>(bytes, bytes + length)});
    // Both numbers are little-endian: 0A 00 0B 04 00 reads as class 10, id 1035.
    const unsigned messageClass = bytes[0] | (bytes[1] << 8);
    const unsigned id = bytes[2] | (bytes[3] << 8);
    std::printf("send %u/%u, %d bytes\n", messageClass, id, length);
    // The answer is only queued here. The module's sink is therefore not called from inside its
    // own Send, but later from Tick.
    if (messageClass == kMessageClassClan && id == 1035) m_answers.push_back(ClanRecord());
    if (messageClass == kMessageClassClan && id == 1033) m_answers.push_back(MemberList());
    return length;
  }

  std::vector<Frame> m_sent;
  std::deque<std::vector<uint8_t>> m_answers;

 private:
  // The fixed part is 244 bytes: 40 up to the end of the leader's name, 12 of counts and numbers,
  // and six titles of 32. The declaration follows.
  static std::vector<uint8_t> ClanRecord() {
    const std::vector<ClanMemberSeed>& members = ClanMembers();
    std::string declaration;
    ToGbk(kDeclaration, &declaration);
    int online = 0;
    // With the present members this gives 6 online out of 8.
    for (const ClanMemberSeed& m : members) online += m.online ? 1 : 0;
    Block b;
    b.U16(1035);
    b.U16(0);
    b.U32(kPlayerId);
    // The leader's name comes from the first entry, so the order of ClanMembers matters.
    b.Text(members[0].name, 32);
    b.U16(static_cast<uint32_t>(members.size()));
    b.U16(static_cast<uint32_t>(online));
    // This is the length in GBK bytes, taken after the conversion. The declaration is appended
    // without terminator or padding, so this number tells where it ends.
    b.U16(static_cast<uint32_t>(declaration.size()));
    b.U16(0);                                                // no daily information
    b.U32(1);                                                // the clan's rule table
    for (int title = 0; title < 6; ++title) b.Text("", 32);  // the default position titles
    b.Bytes(declaration);
    // The result is copied out of b, since Get answers a reference into a local object.
    return b.Get();
  }

  // The block has 48 bytes before the rows and 85 per member, so eight members make 48 + 8 * 85 =
  // 728 bytes. A field added or resized in the loop shifts every later row.
  static std::vector<uint8_t> MemberList() {
    const std::vector<ClanMemberSeed>& members = ClanMembers();
    Block b;
    b.U16(1033);
    b.U16(0);
    b.U8(2 | 4);  // a header and a new list; complete in this message
    // The count has one byte, so a single message can describe at most 255 members.
    b.U8(static_cast<uint32_t>(members.size()));
    b.U16(0);  // icon index
    b.Text(kClanName, 32);
    b.U32(kPlayerId);
    b.U32(0);
    for (const ClanMemberSeed& m : members) {
      b.U32(m.id);
      b.Text(m.name, 32);
      b.Text("", 32);
      b.U16(static_cast<uint16_t>(m.level));
      b.U8(static_cast<uint8_t>(m.profession));
      b.U32(m.rights);
      b.U32(0);
      b.U8(m.online ? 1 : 0);
      b.U32(static_cast<uint32_t>(m.activity));
      b.U8(m.position);
    }
    return b.Get();
  }
};

}  // namespace

class Services final : public IHost {
 public:
  // The IHost pointers refer to members of this same object, so it must stay at its address and
  // outlive the module that uses them.
  explicit Services(const std::string& dataRoot)
      : m_scripts(dataRoot, "mzqp"), m_resources(dataRoot), m_scene(&m_player) {
    logSink = &m_log;
    scriptLoader = &m_scripts;
    resources = &m_resources;
    events = &m_events;
    connection = &m_connection;
    player = &m_player;
    scene = &m_scene;
    ui = &m_ui;
    gameData = &m_gameData;
  }

  IMessageService* GetMessageService() override { return &m_messages; }
  IPartyModule* GetPartyModule() override { return nullptr; }  // this host has no party module
  ITextService* GetTextService() override { return nullptr; }  // nor a word filter

  bool Tick() {
    bool handed = false;
    // Blocks posted before this tick return as event 3: [kind][length][block, zero padded].
    std::deque<Messages::Posted> posted;
    // Taking the whole queue first means that a block posted by a sink during the loop waits for
    // the next tick and does not disturb the iteration.
    posted.swap(m_messages.m_posted);
    for (const Messages::Posted& p : posted) {
      // The event has the same size whatever was posted; the receiver finds the real length in
      // bytes 4 to 7.
      std::vector<uint8_t> block(kDeferredEventSize, 0);
      const uint32_t kind = static_cast<uint32_t>(p.kind);
      const uint32_t length = static_cast<uint32_t>(p.block.size());
      std::memcpy(block.data(), &kind, 4);
      std::memcpy(block.data() + 4, &length, 4);
      std::memcpy(block.data() + kDeferredEventHeader, p.block.data(), p.block.size());
      m_events.FireEvent(block.data(), kDeferredEventSize, kEventDeferred, kSourceTypeGame,
                         nullptr);
      handed = true;
    }
    std::deque<std::vector<uint8_t>> answers;
    // Answers are taken after the posted blocks, so a request sent while those were handled is
    // answered in this same tick. One sent during the loop below waits for the next.
    answers.swap(m_connection.m_answers);
    for (const std::vector<uint8_t>& block : answers) {
      // Reading four bytes needs no length check, since both builders start their block with two
      // U16 values.
      std::printf("recv %u code %u, %u bytes\n", static_cast<unsigned>(block[0] | (block[1] << 8)),
                  static_cast<unsigned>(block[2] | (block[3] << 8)),
                  static_cast<unsigned>(block.size()));
      // Recorded before delivery, so the block counts as delivered even when no sink has
      // subscribed to the class.
      m_delivered.push_back(Frame{block});
      m_messages.Deliver(kMessageClassClan, block);
      handed = true;
    }
    return handed;
  }

  LogSink m_log;
  Scripts m_scripts;
  Resources m_resources;
  Events m_events;
  Messages m_messages;
  Connection m_connection;
  // Declared before m_scene, which keeps a pointer to it; members are destroyed in reverse order,
  // so the scene goes first.
  Player m_player;
  Scene m_scene;
  Ui m_ui;
  GameData m_gameData;
  std::vector<Frame> m_delivered;
};

// The header only declares Services, so the delete has to stand here, where the type is complete.
void ServicesDeleter::operator()(Services* services) const { delete services; }

ServicesPtr CreateServices(const std::string& dataRoot) {
  return ServicesPtr(new Services(dataRoot));
}

// The caller gets a view only; the ServicesPtr still owns the object.
IHost* HostOf(Services& services) { return &services; }

bool Tick(Services& services) { return services.Tick(); }

void Settle(Services& services) {
  // The limit ends the loop even if the module posts a new block on every tick. Otherwise the last
  // tick is the one that hands over nothing.
  for (int i = 0; i < 64 && services.Tick(); ++i) {
  }
}

// This is the live list, not a snapshot: later sends appear in it, and they may move the frames,
// so references to single frames should not be kept.
const std::vector<Frame>& SentFrames(Services& services) { return services.m_connection.m_sent; }

const std::vector<Frame>& DeliveredBlocks(Services& services) { return services.m_delivered; }

const std::vector<std::string>& LogLines(Services& services) { return services.m_log.m_lines; }

// The list is built at the first call and then shared, so both replies and the program's checks
// see the same members. The player must stay first.
const std::vector<ClanMemberSeed>& ClanMembers() {
  // The leader first; position codes as the clan's titles name them (1 leader, 2 vice leader,
  // 4 to 6 the halls, ...).
  static const std::vector<ClanMemberSeed> members = {
      {kPlayerId, "慕容云海", 135, 1, 0x1F, true, 25800, 1},
      {10002, "沈青衣", 128, 3, 0x1F, true, 18200, 2},
      {10003, "叶知秋", 121, 5, 0x07, false, 16650, 2},
      {10004, "苏晚晴", 119, 1, 0x01, true, 9400, 3},
      {10005, "岳千山", 124, 2, 0x03, true, 12100, 4},
      {10006, "陆清风", 117, 4, 0x00, false, 11030, 5},
      {10007, "秦铁衣", 122, 1, 0x00, true, 10870, 6},
      {10008, "韩啸天", 112, 2, 0x00, true, 7600, 0},
  };
  return members;
}

}  // namespace winhost
