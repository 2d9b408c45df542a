#include "SrcClient/Kinhall/module/Kinhall.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/CityName.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanPart.h"
#include "SrcClient/Kinhall/clan/SendBuffer.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/module/HeadTitleSetter.h"
#include "SrcClient/Kinhall/module/KinhallPate.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/GameBoundary.h"  // the game-side assumptions, checked wherever the module builds
#include "host/IHost.h"
#include "host/IResObject.h"

namespace {

const char kSourceName[] = "Kinhall";
enum : int { kLineShortBlock = 301 };

const char kIconScriptPath[] = "Data\\Scp\\ClanIcon.res";
const char kWindowScriptPath[] = "Data\\Scp\\ClanWnd.res";
enum : int { kIconNode = 100 };
constexpr size_t kMaxIcons = 32768;  // icon indexes 0 .. 32767
// Ids may be missing from the range, so the table can fill from ids far past start + 32767; this
// bound (eight ids for every entry the table can hold) only keeps a script naming an absurd range
// from stalling the start.
constexpr int64_t kMaxIconIdsWalked = 8 * static_cast<int64_t>(kMaxIcons);

const unsigned kSubscribedEvents[Kinhall::kSubscribedEventCount] = {
    kEventLeaveWorld, kEventChangeWorld, kEventDeferred};

Kinhall* g_instance = nullptr;

unsigned HandleBits(const void* handle) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(handle));
}

}  // namespace

// ---- the export and the singleton ---------------------------------------------------------------

KH_MODULE_EXPORT int KH_CDECL getKinhallInstance(int version, IHost* host, IKinhall** out) {
  if (version != kKinhallInterfaceVersion) return 0;
  Kinhall* module = Kinhall::Instance();
  if (!module) return 0;
  // A module that already started is handed out again, not started a second time.
  if (!module->IsStarted() && !module->Create(host)) return 0;
  if (out) *out = module;
  return 1;
}

Kinhall* Kinhall::Instance() {
  if (g_instance) return g_instance;
  Kinhall* module = new (std::nothrow) Kinhall();
  if (!module) return nullptr;
  if (!module->BuildParts()) {
    delete module;
    return nullptr;
  }
  g_instance = module;
  SetRunningClanModule(module);
  return g_instance;
}

Kinhall* Kinhall::Current() { return g_instance; }

// A failed start leaves the module allocated for the host's next try; a host that gives up and
// unloads the library has nothing to release it with, so it goes with the library. A module that
// started belongs to the host, which releases it: one it never released is left alone, because
// by now its windows and the host's services may be gone.
Kinhall::UnloadGuard Kinhall::s_unloadGuard;

Kinhall::UnloadGuard::~UnloadGuard() {
  if (!g_instance || g_instance->m_started) return;
  Kinhall* module = g_instance;
  g_instance = nullptr;
  delete module;
}

bool Kinhall::BuildParts() {
  m_windowManager = new (std::nothrow) ClanWndMgr();
  if (!m_windowManager) return false;
  m_headTitle = new (std::nothrow) HeadTitleSetter();
  if (!m_headTitle) return false;
  m_controller = new (std::nothrow) ClanController();
  return m_controller != nullptr;
}

Kinhall::~Kinhall() {
  m_icons.clear();
  delete m_controller;
  m_controller = nullptr;
  delete m_headTitle;
  m_headTitle = nullptr;
  delete m_windowManager;
  m_windowManager = nullptr;
  if (RunningClanModule() == this) SetRunningClanModule(nullptr);
}

void Kinhall::SetScriptPassKey(const char* key) { m_scriptPassKey = key ? key : ""; }

// ---- start-up -----------------------------------------------------------------------------------

int Kinhall::Create(IHost* host) {
  if (!host) return 0;
  if (m_host && host != m_host) {
    // The icons and the subscriptions belong to the previous host; the windows do not.
    m_icons.clear();
    m_steps.iconsLoaded = false;
    m_steps.messageSinkSubscribed = false;
    for (bool& subscribed : m_steps.eventSubscribed) subscribed = false;
  }
  m_host = host;
  ModuleLog::Attach(host->logSink);
  if (!m_steps.controllerReady) {
    // Once only: the windows built by an earlier try have registered their listeners since.
    m_controller->Init(this);
    m_steps.controllerReady = true;
  }
  if (!LoadScriptsAndWindows(host) || !SubscribeSinks(host)) return 0;
  m_started = true;
  return 1;
}

bool Kinhall::LoadScriptsAndWindows(IHost* host) {
  const bool windowsCreated = m_windowManager && m_windowManager->AllWindowsCreated();
  if (m_steps.iconsLoaded && windowsCreated) return true;

  IScript* iconScript = nullptr;
  IScript* windowScript = nullptr;
  if (host->scriptLoader) {
    iconScript = host->scriptLoader->Open(kIconScriptPath, 0, m_scriptPassKey.c_str());
    windowScript = host->scriptLoader->Open(kWindowScriptPath, 0, m_scriptPassKey.c_str());
  }
  if (!iconScript || !windowScript) {
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogOpenScriptError, HandleBits(iconScript),
                      HandleBits(windowScript));
    return false;
  }
  if (!m_steps.iconsLoaded) {
    if (!LoadIcons(iconScript)) {
      ModuleLog::Printf(ModuleLog::kColourLog, "%s", gbk::kLogLoadIconsError);
      return false;
    }
    m_steps.iconsLoaded = true;
  }
  // The window manager goes on with the first window it has not built yet.
  if (!m_windowManager || !m_windowManager->CreateAllWindows(windowScript)) {
    ModuleLog::Printf(ModuleLog::kColourLog, "%s", gbk::kLogCreateAllWindowsError);
    return false;
  }
  return true;
}

bool Kinhall::SubscribeSinks(IHost* host) {
  if (!m_steps.messageSinkSubscribed) {
    IMessageService* messages = host->GetMessageService();
    if (!messages || !messages->Subscribe(this, kMessageClassClan, 0)) return false;
    m_steps.messageSinkSubscribed = true;
  }
  if (!host->events) return false;
  for (size_t i = 0; i < kSubscribedEventCount; ++i) {
    if (m_steps.eventSubscribed[i]) continue;
    if (!host->events->Subscribe(this, kSubscribedEvents[i], kSourceTypeGame, nullptr,
                                 gbk::kEventDescription)) {
      return false;
    }
    m_steps.eventSubscribed[i] = true;
  }
  return true;
}

bool Kinhall::LoadIcons(IScript* script) {
  // A load that failed part way is done afresh by the next try.
  m_icons.clear();
  IResObject* node = script ? script->GetNode(kIconNode) : nullptr;
  if (!node || !m_host->resources) return false;
  const auto iconResource = [this](int64_t id) {
    const int32_t key = static_cast<int32_t>(id);
    return m_host->resources->Get(kResourceTypeClanIcon, &key, sizeof key);
  };

  int start = 0;
  int end = 0;
  node->GetProperty("IconStartId", &start, 0);
  node->GetProperty("IconEndId", &end, 0);
  if (start == 0 || end == 0 || end <= start) return false;
  // Icons are indexed by a signed 16-bit number: the walk ends when the table holds as many
  // entries as an index can reach.
  const int64_t last = std::min<int64_t>(end, static_cast<int64_t>(start) + kMaxIconIdsWalked - 1);
  for (int64_t id = start; id <= last && m_icons.size() < kMaxIcons; ++id) {
    // Missing ids are skipped: table positions follow the ids that exist.
    if (IResource* resource = iconResource(id)) {
      m_icons.push_back(IconEntry{resource->GetBitmap(), nullptr});
    }
  }
  if (last < end && m_icons.size() < kMaxIcons) {
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogIconWalkCut, start, end,
                      static_cast<int>(last));
  }

  int smallStart = 0;
  int smallEnd = 0;
  node->GetProperty("SmallIconStartId", &smallStart, 0);
  node->GetProperty("SmallIconEndId", &smallEnd, 0);
  if (smallStart == 0 || smallEnd == 0 || smallEnd <= smallStart) return true;
  // Small icons pair with the table by position, which advances with every id, found or not.
  size_t position = 0;
  for (int64_t id = smallStart; id <= smallEnd && position < m_icons.size(); ++id, ++position) {
    if (IResource* resource = iconResource(id)) m_icons[position].smallIcon = resource->GetBitmap();
  }
  return true;
}

// ---- the two sinks ------------------------------------------------------------------------------

int Kinhall::OnMessage(const void* data, int length) {
  if (!data || length < 4) {
    ModuleLog::ConversionError(kLineShortBlock, kSourceName);
    return 0;
  }
  ByteReader reader(data, static_cast<size_t>(length));
  const uint16_t id = reader.U16();
  const uint16_t code = reader.U16();
  if (!m_controller) return 0;
  return m_controller->Dispatch(id, code, reader.Current(), reader.remaining());
}

void Kinhall::OnEvent(IEvent* event) {
  if (!event) return;
  switch (static_cast<uint16_t>(event->GetId())) {
    case kEventLeaveWorld:
    case kEventChangeWorld:
      if (m_controller) m_controller->Reset();
      if (m_windowManager) m_windowManager->CloseAll();
      break;
    case kEventDeferred: {
      int length = 0;
      const void* data = event->GetData(&length);
      if (m_controller && data && length > 0) {
        m_controller->OnDeferred(data, static_cast<size_t>(length));
      }
      break;
    }
    default:
      break;
  }
}

// ---- IKinhall -----------------------------------------------------------------------------------

void Kinhall::Release() {
  if (m_host) {
    if (IMessageService* messages = m_host->GetMessageService()) {
      messages->Unsubscribe(this, kMessageClassClan, 0);
    }
    if (m_host->events) {
      for (unsigned id : kSubscribedEvents) {
        m_host->events->Unsubscribe(this, id, kSourceTypeGame, nullptr);
      }
    }
  }
  const bool wasSingleton = g_instance == this;
  delete this;
  if (wasSingleton) g_instance = nullptr;
  // The clan parts on the characters outlive the module and still log to the host; a later
  // start puts its own host's sink in place of this one.
  ModuleLog::MarkLeftOver();
}

int Kinhall::ToggleClanWindow() {
  if (!m_windowManager) return 0;
  if (GetPlayerClanId() == 0) return m_windowManager->ToggleNonClanPanel(0);
  if (m_controller && m_controller->GetFoundingFlag()) {
    return m_windowManager->ToggleNonClanPanel(100);
  }
  return m_windowManager->ToggleClanPanel();
}

IKinhallPart* Kinhall::CreatePart() { return new (std::nothrow) KinhallPate(m_host); }

void Kinhall::DestroyWindows() {
  // The listeners are windows: the controller forgets them before they go.
  if (m_controller) m_controller->ForgetWindows();
  delete m_windowManager;
  m_windowManager = nullptr;
}

const char* Kinhall::GetMemberName(uint32_t memberId) {
  if (!m_controller) return nullptr;
  if (!m_controller->HasMemberList()) {
    m_controller->GetRequestSink().Request(kMsgMemberList, 0, 0);
    return nullptr;
  }
  return m_controller->GetMemberName(memberId);
}

int Kinhall::RequestUnionInfo(int a, int b) {
  if (!m_host || !m_host->ui || !m_host->player || !m_controller) return 0;
  IKinhallPart* part = ClanPartOf(m_host->player);
  if (!part || !part->HasClan()) return 0;
  m_controller->SetUnionQuery(a, b);
  const uint8_t zero = 0;
  SendClanMessage(kMsgUnionInfo, &zero, 1);
  return 1;
}

// ---- operations for the windows and the controller ----------------------------------------------

bool Kinhall::SendMessageOfClass(uint16_t messageClass, uint16_t id, const void* data,
                                 size_t length) {
  SendBuffer buffer;
  const bool packed =
      buffer.AppendU16(messageClass) && buffer.AppendU16(id) && buffer.Append(data, length);
  // A frame that did not fit is not sent: the server would get it with its payload missing.
  if (!packed || !m_host || !m_host->connection) return false;
  return m_host->connection->Send(buffer.data(), static_cast<int>(buffer.size())) > 0;
}

bool Kinhall::SendClanMessage(uint16_t id, const void* data, size_t length) {
  return SendMessageOfClass(kMessageClassClan, id, data, length);
}

bool Kinhall::SendUnionMessage(uint16_t id, const void* data, size_t length) {
  return SendMessageOfClass(kMessageClassUnion, id, data, length);
}

void Kinhall::ShowNotice(uint32_t type, const char* text) {
  if (!m_host || !m_host->events) return;
  if (!text) text = "";
  const size_t textSize = std::strlen(text) + 1;
  std::vector<uint8_t> block(8 + textSize);
  ByteWriter writer(block.data(), block.size());
  writer.U32(type);
  writer.U32(static_cast<uint32_t>(textSize));
  writer.Bytes(text, textSize);
  m_host->events->FireEvent(block.data(), static_cast<int>(block.size()), kEventNotice,
                            kSourceTypeActor, nullptr);
}

char* Kinhall::FilterText(const char* source, char* destination, int size) {
  ITextService* texts = m_host ? m_host->GetTextService() : nullptr;
  if (texts) texts->FilterText(source, destination, size, 0);
  return destination;
}

bool Kinhall::CheckName(const char* name) {
  ITextService* texts = m_host ? m_host->GetTextService() : nullptr;
  if (!texts) {
    ShowNotice(0, gbk::kNoticeError);
    return false;
  }
  if (!name) return false;
  if (texts->FilterText(name, nullptr, 0, 0) != 0) return false;
  for (int i = CityName::kFirstCity; i <= CityName::kLastCity; ++i) {
    if (std::strstr(name, CityName::WithSuffix(i)) || std::strstr(name, CityName::Name(i))) {
      return false;
    }
  }
  return true;
}

IBitmap* Kinhall::GetIcon(int16_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_icons.size()) return nullptr;
  return m_icons[static_cast<size_t>(index)].largeIcon;
}

IBitmap* Kinhall::GetSmallIcon(int16_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_icons.size()) return nullptr;
  return m_icons[static_cast<size_t>(index)].smallIcon;
}

uint32_t Kinhall::GetPlayerId() const {
  return m_host && m_host->player ? m_host->player->GetId() : 0;
}

uint32_t Kinhall::GetPlayerClanId() const {
  return m_host && m_host->player ? m_host->player->GetClanId() : 0;
}

const char* Kinhall::GetPlayerName() const {
  const char* name = m_host && m_host->player ? m_host->player->GetName() : nullptr;
  return name ? name : "";
}

int Kinhall::IsClanLeader(uint32_t memberId) const {
  if (!m_controller) return -1;
  return m_controller->IsClanLeader(memberId ? memberId : GetPlayerId());
}

int Kinhall::IsViceLeader(uint32_t memberId) const {
  if (!m_controller) return -1;
  return m_controller->IsViceLeader(memberId ? memberId : GetPlayerId());
}

int Kinhall::AddListener(uint16_t id, IClanWnd* window) {
  return m_controller ? m_controller->AddListener(id, window) : 0;
}

void Kinhall::RemoveListener(uint16_t id, IClanWnd* window) {
  if (m_controller) m_controller->RemoveListener(id, window);
}

void Kinhall::RemoveAllListeners(uint16_t id) {
  if (m_controller) m_controller->RemoveAllListeners(id);
}

int Kinhall::SetHeadTitle(const char* name, const char* title, const char* extra, int16_t iconIndex,
                          IActor* actor) {
  return m_headTitle ? m_headTitle->SetHeadTitle(m_host, name, title, extra, iconIndex, actor) : 0;
}

int Kinhall::ClearHeadTitle(IActor* actor) {
  return m_headTitle ? m_headTitle->ClearHeadTitle(m_host, actor) : 0;
}

ClanRequestSink* Kinhall::GetRequestSink() const {
  return m_controller ? &m_controller->GetRequestSink() : nullptr;
}
