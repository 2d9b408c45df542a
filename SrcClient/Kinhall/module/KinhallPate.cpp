/*
 * Keeps a player character's clan, union, city and key state, fed by binary event blocks and read
 * back through small queries. OnEvent strips the two-byte id and passes the rest to the method for
 * that block, which updates the fields. Clan and union blocks then pass the stored union flag and
 * value to part 13, and a complete clan block also redraws the head title. Create has to run
 * first, because the follow-up calls, the hostility test and Release all work with the owner it
 * stores.
 */
#include "SrcClient/Kinhall/module/KinhallPate.h"

#include <cstring>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/CityName.h"
#include "SrcClient/Kinhall/clan/ClanPart.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/module/HeadTitleSetter.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"

namespace {

const char kSourceName[] = "KinhallPate";

// Source lines named by the conversion-error log lines, one per check.
enum : int {
  kLineShortEvent = 194,
  kLineShortClanData = 236,
  kLineCityListPastData = 251,
  kLineShortKeyData = 302,
  kLineShortUnionData = 378,
  kLineShortUnionByte = 425,
};

enum : int {
  kClanDataSize = 75,  // fixed part of 1047, before the city bytes
  kUnionDataSize = 9,
  kKeyDataSize = 5,
  kPostEventMode = 2,   // the owner raises the clan data again for the game's other modules
  kUiClanTitles = 125,  // UiCommand(125, 9, &flag, 0): flag 1 = the player turned titles off
  kUiClanTitlesArg = 9,
  kCityCapital = 4,  // shown in front of the other cities
};

const uint32_t kAllKeys = 0xFFFFFFFFu;

void ConversionError(int line) { ModuleLog::ConversionError(line, kSourceName); }

// Appends text after a blank when out already holds a name; a name that does not fit whole is
// left out, so the text never ends in half a double-byte character.
void AppendName(char* out, size_t size, size_t* used, const char* name) {
  const size_t blank = *used ? 1 : 0;
  const size_t n = std::strlen(name);
  // The comparison keeps one byte for the terminator. With size 128 and 120 bytes used, a blank
  // and a 6-byte name reach 127 and fit; a 7-byte name reaches 128 and is skipped. A skipped name
  // leaves the used count alone, so a shorter one after it can still go in.
  if (*used + blank + n >= size) return;
  if (blank) out[(*used)++] = ' ';
  std::memcpy(out + *used, name, n);
  *used += n;
  out[*used] = '\0';
}

}  // namespace

KinhallPate::KinhallPate(IHost* host) : m_host(host) {}

int KinhallPate::Create(IActor* owner) {
  if (!owner) return 0;
  IActorType* type = owner->GetType();
  if (!type || type->GetKind() != kActorKindPlayer) return 0;
  // The owner is stored before the event service is looked up, so it stays set even when Create
  // answers 0 for lack of that service.
  m_owner = owner;
  IEventService* events = m_host ? m_host->events : nullptr;
  if (!events) {
    ModuleLog::Printf(ModuleLog::kColourLog, "%s", gbk::kLogPateNoEventService);
    return 0;
  }
  events->Subscribe(this, kEventCharacterData, kSourceTypeActor, owner, "KinhallPate::Create");
  m_subscribed = true;
  return 1;
}

void KinhallPate::Release() {
  IEventService* events = m_host ? m_host->events : nullptr;
  // The flag is set only after Subscribe, so a part whose Create failed or never ran has nothing
  // to undo. The event id, source type and owner must match those given to Subscribe.
  if (m_subscribed && events) {
    events->Unsubscribe(this, kEventCharacterData, kSourceTypeActor, m_owner);
  }
  delete this;
}

int KinhallPate::GetPartId() { return kPartKinhall; }
IActor* KinhallPate::GetOwner() { return m_owner; }
int KinhallPate::OnAttach(int, int) { return 1; }
int KinhallPate::OnRestore() { return 1; }

int KinhallPate::QueryValue6(int, int* out) {
  if (out) *out = 0;
  return 1;
}

int KinhallPate::QueryValue7(int, int* out) {
  if (out) *out = 0;
  return 1;
}

int KinhallPate::QueryValue8(int, int* out) {
  if (out) *out = 0;
  return 1;
}

int KinhallPate::OnCommand(int, int, int) { return 0; }
int KinhallPate::OnDetach(int, int) { return 1; }

const char* KinhallPate::GetClanName() { return m_clanName; }
uint8_t KinhallPate::GetClanByte() { return m_clanByte; }
uint8_t KinhallPate::HasClan() { return m_hasClan; }
int KinhallPate::HasKey(uint32_t key) { return m_keys.count(key) ? 1 : 0; }
// The stored id outlives the union flag: a clan block can clear the flag without touching the id,
// which then reads as 0 until a later block sets the flag again.
uint32_t KinhallPate::GetUnionId() { return m_inUnion ? m_unionId : 0; }
uint8_t KinhallPate::GetUnionByte() { return m_inUnion ? m_unionByte : 0; }
// The bitset has 256 bits, so no uint8_t index can be out of range for test.
int KinhallPate::HoldsCity(uint8_t cityIndex) { return m_cities.test(cityIndex) ? 1 : 0; }

void KinhallPate::OnEvent(IEvent* event) {
  if (!event) return;
  int length = 0;
  const void* data = event->GetData(&length);
  if (!data || length <= 0) return;
  ByteReader reader(data, static_cast<size_t>(length));
  const uint16_t id = reader.U16();
  if (!reader.ok()) {
    ConversionError(kLineShortEvent);
    return;
  }
  const uint8_t* payload = reader.Current();
  const size_t payloadLength = reader.remaining();

  switch (id) {
    case kMsgCharacterClan: {
      const bool parsed = ReadClanData(payload, payloadLength);
      // Part 13 is told even when parsing failed. A block too short for its fixed part repeats the
      // old values, but one with a cut city list has already stored its new union flag and value.
      TellClanState(m_inUnion, static_cast<int>(m_unionValue));
      if (parsed) {
        // The whole block is raised again, id included, not just the payload, so receivers can
        // route it by id in the same way.
        if (m_owner) m_owner->PostEvent(kEventCharacterData, data, kPostEventMode);
        ShowHeadTitle();
      }
      break;
    }
    case kMsgCharacterUnion:
      ReadUnionData(payload, payloadLength);
      TellClanState(m_inUnion, static_cast<int>(m_unionValue));
      break;
    case kMsgCharacterUnionByte:
      ReadUnionByte(payload, payloadLength);
      TellClanState(m_inUnion, static_cast<int>(m_unionValue));
      break;
    case kMsgKeyData:
      OnKeyData(payload, static_cast<int>(payloadLength));
      break;
    default:
      break;
  }
}

// [hasClan: u8][title: 32][clan name: 32][icon: u16][clan byte: u8][1 byte][in union: u8]
// [union value: u32][city count: i8][city indexes: u8 each]
bool KinhallPate::ReadClanData(const uint8_t* payload, size_t length) {
  ByteReader reader(payload, length);
  // One check covers all the fixed reads below: 1 + 32 + 32 + 2 + 1 + 1 + 1 + 4 + 1 = 75 bytes.
  // Nothing is stored before it passes.
  if (!reader.Has(kClanDataSize)) {
    ConversionError(kLineShortClanData);
    return false;
  }
  m_hasClan = reader.U8();
  // The array sizes double as the field widths in the block, so resizing either array would shift
  // every field read after it.
  reader.Text(sizeof m_titleText, m_titleText, sizeof m_titleText);
  reader.Text(sizeof m_clanName, m_clanName, sizeof m_clanName);
  m_iconIndex = reader.U16();
  m_clanByte = reader.U8();
  reader.Skip(1);
  m_inUnion = reader.U8();
  m_unionValue = reader.U32();
  // The count is signed. Zero or a negative value skips the length check and the loop below, which
  // leaves the character with no cities.
  const int cityCount = reader.I8();

  // The city list replaces the old one as a whole. A list cut short keeps the old cities, which
  // the head title (only a whole 1047 changes it) still shows.
  if (cityCount > 0 && !reader.Has(static_cast<size_t>(cityCount))) {
    ConversionError(kLineCityListPastData);
    return false;
  }
  m_cities.reset();
  for (int i = 0; i < cityCount; ++i) m_cities.set(reader.U8());
  return true;
}

// [union id: u32][in union: u8][union value: u32]
bool KinhallPate::ReadUnionData(const uint8_t* payload, size_t length) {
  ByteReader reader(payload, length);
  if (!reader.Has(kUnionDataSize)) {
    ConversionError(kLineShortUnionData);
    return false;
  }
  m_unionId = reader.U32();
  m_inUnion = reader.U8();
  m_unionValue = reader.U32();
  return true;
}

bool KinhallPate::ReadUnionByte(const uint8_t* payload, size_t length) {
  ByteReader reader(payload, length);
  // Read into a local first, so an empty payload leaves the stored byte as it was.
  const uint8_t value = reader.U8();
  if (!reader.ok()) {
    ConversionError(kLineShortUnionByte);
    return false;
  }
  m_unionByte = value;
  return true;
}

int KinhallPate::OnKeyData(const void* data, int length) {
  IActorPart* part = m_owner ? m_owner->GetPart(kPartClanState) : nullptr;
  if (!part) return 0;
  // A negative length becomes 0 before the cast; otherwise it would turn into a huge size and pass
  // the check below.
  ByteReader reader(data, length > 0 ? static_cast<size_t>(length) : 0);
  if (!reader.Has(kKeyDataSize)) {
    ConversionError(kLineShortKeyData);
    return 0;
  }
  const uint8_t flag = reader.U8();
  const uint32_t key = reader.U32();
  if (flag) {
    m_keys.insert(key);
  } else if (key == kAllKeys) {
    m_keys.clear();
  } else {
    m_keys.erase(key);
  }
  // Part 13 hears of every added key, but of a removal only when no key is left. With keys 7 and 9
  // held, removing 7 is silent and removing 9 reports flag 0.
  if (flag || m_keys.empty()) static_cast<IClanStatePart*>(part)->OnClanState(flag, 1);
  return 1;
}

void KinhallPate::TellClanState(int a, int b) {
  IActorPart* part = m_owner ? m_owner->GetPart(kPartClanState) : nullptr;
  if (part) static_cast<IClanStatePart*>(part)->OnClanState(a, b);
}

IActor* KinhallPate::FindCharacter(uint32_t keyA, uint32_t keyB) const {
  ISceneService* scene = m_host ? m_host->scene : nullptr;
  IActorTable* actors = scene ? scene->GetActors() : nullptr;
  return actors ? actors->Find(keyA, keyB) : nullptr;
}

// The order of the tests decides the answer. Outside a union nobody is hostile; inside one, a
// character without a clan is, and so is one of another clan unless both union ids are nonzero and
// equal. Own union 5 against 5 gives 0, against 6 or 0 gives 1. Members of the same clan are never
// hostile, whatever their union ids.
int KinhallPate::IsHostileTo(uint32_t keyA, uint32_t keyB) {
  if (!m_inUnion || !m_owner) return 0;
  IActor* other = FindCharacter(keyA, keyB);
  if (!other) return 0;
  const uint32_t ownClan = m_owner->GetClanId();
  const uint32_t otherClan = other->GetClanId();
  if (!ownClan || !otherClan) return 1;
  if (ownClan == otherClan) return 0;
  IKinhallPart* otherPart = ClanPartOf(other);
  if (!otherPart) return 0;
  const uint32_t otherUnion = otherPart->GetUnionId();
  if (!m_unionId || !otherUnion) return 1;
  return m_unionId != otherUnion ? 1 : 0;
}

int KinhallPate::GetCamp(uint32_t keyA, uint32_t keyB) {
  IKinhallPart* otherPart = ClanPartOf(FindCharacter(keyA, keyB));
  if (!otherPart) return 0;
  // The id is compared as signed, so ids from 0x80000000 up count as negative and give 3, as does
  // 0 for a character in no union. 0x250000 gives 1, 0x300000 gives 2, and 0x100000 to 0x1FFFFF
  // fall through to 0.
  const int32_t unionId = static_cast<int32_t>(otherPart->GetUnionId());
  if (unionId < 0x100000) return 3;
  if (unionId >= 0x200000 && unionId < 0x300000) return 1;
  if (unionId >= 0x300000 && unionId < 0x400000) return 2;
  return 0;
}

void KinhallPate::ShowHeadTitle() {
  const HeadTitleSetter setter;
  if (!m_owner) return;
  // Tested before the titles-off flag, so a character who has left the clan loses the old title
  // even while titles are turned off.
  if (!m_hasClan) {
    setter.ClearHeadTitle(m_host, m_owner);
    return;
  }
  IUiService* ui = m_host ? m_host->ui : nullptr;
  if (ui) {
    // Starts at 0 so that titles are shown if the command does not write the flag. When it is 1,
    // the method returns without clearing a title already on display.
    int titlesOff = 0;
    ui->UiCommand(kUiClanTitles, kUiClanTitlesArg, &titlesOff, 0);
    if (titlesOff == 1) return;
  }
  char cities[128];
  BuildCityText(cities, sizeof cities);
  setter.SetHeadTitle(m_host, m_clanName, m_titleText, cities, static_cast<int16_t>(m_iconIndex),
                      m_owner);
}

void KinhallPate::BuildCityText(char* out, size_t size) const {
  size_t used = 0;
  // Without this, a character with no cities would hand an uninitialised buffer to the setter.
  out[0] = '\0';
  if (m_cities.test(kCityCapital)) AppendName(out, size, &used, CityName::Name(kCityCapital));
  for (size_t city = 0; city < m_cities.size(); ++city) {
    if (city == kCityCapital || !m_cities.test(city)) continue;
    AppendName(out, size, &used, CityName::Name(static_cast<int>(city)));
  }
}
