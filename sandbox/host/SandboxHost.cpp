/*
 * Builds a complete host with default data and controls what the module can see of it. The set of
 * taken-away services is the shared record: the three getters consult it on each call, while the
 * other services are pointer fields that Show sets or nulls at once. Faults from all services run
 * through one decision, which also drives the counts. Each Tick returns posted blocks first and
 * runs the handlers second, so a block posted by a handler waits for the next Tick.
 */
#include "sandbox/host/SandboxHost.h"

#include <string>

#include "sandbox/host/GbkCodec.h"

namespace sandbox {

namespace {

// Defaults are written in UTF-8 here and handed out in GBK, as the game would.
std::string ToGbk(const char* utf8) {
  std::string gbk;
  // A text that GBK cannot hold is handed out as its UTF-8 bytes instead of as an empty string.
  return Utf8ToGbk(utf8, &gbk) ? gbk : std::string(utf8);
}

struct Profession {
  int code;
  const char* name;
};

const Profession kProfessions[] = {
    {0, "新手"}, {1, "战士"}, {2, "法师"}, {3, "道士"}, {4, "射手"}, {5, "刺客"},
};

struct Item {
  uint32_t id;
  const char* name;
};

const Item kItems[] = {
    {1001, "金创药"}, {1002, "回城卷轴"}, {2001, "铁剑"}, {2002, "皮甲"}, {3001, "氏族令牌"},
};

const char* const kFilteredWords[] = {"外挂", "坏蛋", "笨蛋"};

// Positions 0 to 21 of the default rule table: the first ones are free to appoint, the higher
// ones cost more funds and contribution.
PositionRule DefaultRule(int position) {
  // Positions 0 to 2 have step 0 and cost nothing. Position 5 has step 3, giving 3000, 600 and 10
  // + 5 * 1 = 15; the third value only cycles through 10, 15, 20 and 25.
  const int32_t step = position > 2 ? position - 2 : 0;
  return PositionRule{1000 * step, 200 * step, 10 + 5 * (position % 4)};
}

constexpr int kPositionCount = 22;

}  // namespace

SandboxHost::SandboxHost() : m_player(kDefaultPlayerId, ToGbk("测试玩家"), kDefaultClanId) {
  // Goes through Show so that the pointer fields are set by the same code that later nulls and
  // restores them. A new service has to be added to this list as well as to the switch in Show.
  for (HostService service : {HostService::kMessages, HostService::kParty, HostService::kText,
                              HostService::kLog, HostService::kScripts, HostService::kResources,
                              HostService::kEvents, HostService::kConnection, HostService::kPlayer,
                              HostService::kScene, HostService::kUi, HostService::kGameData}) {
    Show(service, true);
  }
  FillDefaults();
}

SandboxHost::~SandboxHost() {
  // The player leaves the scene before it goes (the scene is destroyed after it).
  m_scene.Actors().Unregister(&m_player);
}

void SandboxHost::FillDefaults() {
  for (const Profession& profession : kProfessions) {
    m_gameData.SetProfessionName(profession.code, ToGbk(profession.name));
  }
  for (int position = 0; position < kPositionCount; ++position) {
    m_gameData.SetPositionRule(kDefaultClanKey, position, DefaultRule(position));
  }
  for (const Item& item : kItems) m_gameData.SetItem(item.id, ToGbk(item.name));
  for (const char* word : kFilteredWords) m_text.AddWord(ToGbk(word));
  m_scene.Actors().Register(m_player.GetId(), kPlayerKeyB, &m_player);
}

IMessageService* SandboxHost::GetMessageService() {
  return Offers(HostService::kMessages) ? &m_messages : nullptr;
}

IPartyModule* SandboxHost::GetPartyModule() {
  return Offers(HostService::kParty) ? &m_party : nullptr;
}

ITextService* SandboxHost::GetTextService() {
  // The order matters: a service that was taken away answers null without asking the fault
  // decision, so no fault is counted for it.
  return Offers(HostService::kText) && !Fails(HostFault::kTextFilter) ? &m_text : nullptr;
}

void SandboxHost::SetFaults(FaultDecision decide) {
  m_decide = std::move(decide);
  for (int& count : m_faultCounts) count = 0;
  auto hook = [this](HostFault fault) -> FaultHook {
    // An empty hook makes the free Fails answer false, so passing an empty decide also clears the
    // hooks of an earlier call.
    if (!m_decide) return nullptr;
    return [this, fault] { return Fails(fault); };
  };
  // Six of the seven faults are wired here; kTextFilter needs no hook because GetTextService asks
  // Fails itself.
  m_connection.SetFailure(hook(HostFault::kSend));
  m_messages.SetPostFailure(hook(HostFault::kPost));
  m_scripts.SetNodeFailure(hook(HostFault::kScriptNode));
  m_resources.SetFailure(hook(HostFault::kBitmap));
  m_ui.SetBeginPickFailure(hook(HostFault::kBeginPick));
  m_ui.SetMessageBoxFailure(hook(HostFault::kMessageBox));
}

bool SandboxHost::Fails(HostFault fault) {
  if (!m_decide || !m_decide(fault)) return false;
  // Counts only faults that really happen; a decision that answers false leaves the count alone.
  ++m_faultCounts[static_cast<int>(fault)];
  return true;
}

void SandboxHost::TakeAway(HostService service) { Show(service, false); }

void SandboxHost::GiveBack(HostService service) { Show(service, true); }

void SandboxHost::Show(HostService service, bool offered) {
  if (offered) {
    m_takenAway.erase(service);
  } else {
    m_takenAway.insert(service);
  }
  switch (service) {
    case HostService::kMessages:
    case HostService::kParty:
    case HostService::kText:
      break;  // answered by the slot operations
    case HostService::kLog:
      logSink = offered ? &m_log : nullptr;
      break;
    case HostService::kScripts:
      scriptLoader = offered ? &m_scripts : nullptr;
      break;
    case HostService::kResources:
      resources = offered ? &m_resources : nullptr;
      break;
    case HostService::kEvents:
      events = offered ? &m_events : nullptr;
      break;
    case HostService::kConnection:
      connection = offered ? &m_connection : nullptr;
      break;
    case HostService::kPlayer:
      player = offered ? &m_player : nullptr;
      break;
    case HostService::kScene:
      scene = offered ? &m_scene : nullptr;
      break;
    case HostService::kUi:
      ui = offered ? &m_ui : nullptr;
      break;
    case HostService::kGameData:
      gameData = offered ? &m_gameData : nullptr;
      break;
  }
}

int SandboxHost::Tick() {
  const int returned = m_messages.ReturnPosted();
  // By index: a handler may add handlers.
  for (size_t i = 0; i < m_tickHandlers.size(); ++i) {
    // Runs a copy, because a handler that adds another may make the vector reallocate and destroy
    // the stored function while it is executing.
    std::function<void()> handler = m_tickHandlers[i];
    handler();
  }
  return returned;
}

void SandboxHost::SetQuiet(bool quiet) {
  m_log.SetQuiet(quiet);
  m_scripts.SetQuiet(quiet);
}

}  // namespace sandbox
