#include "sandbox/scenario/ScenarioNames.h"

#include <cctype>

#include "host/Win32.h"
#include "sandbox/scenario/Scenario.h"

namespace sandbox {

namespace {

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::optional<HostService> HostServiceFromName(const std::string& name) {
  static const std::pair<const char*, HostService> kServices[] = {
      {"messages", HostService::kMessages},
      {"party", HostService::kParty},
      {"text", HostService::kText},
      {"log", HostService::kLog},
      {"scripts", HostService::kScripts},
      {"resources", HostService::kResources},
      {"events", HostService::kEvents},
      {"connection", HostService::kConnection},
      {"player", HostService::kPlayer},
      {"scene", HostService::kScene},
      {"ui", HostService::kUi},
      {"gamedata", HostService::kGameData},
  };
  for (const auto& [word, service] : kServices) {
    if (name == word) return service;
  }
  return std::nullopt;
}

std::optional<unsigned> KeyCodeFromName(const std::string& name) {
  static const std::pair<const char*, unsigned> kKeys[] = {
      {"escape", VK_ESCAPE},  {"enter", VK_RETURN},  {"return", VK_RETURN}, {"tab", VK_TAB},
      {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"space", VK_SPACE},   {"left", VK_LEFT},
      {"right", VK_RIGHT},    {"up", VK_UP},         {"down", VK_DOWN},     {"home", VK_HOME},
      {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
  };
  const std::string lower = Lower(name);
  for (const auto& [word, code] : kKeys) {
    if (lower == word) return code;
  }
  return std::nullopt;
}

const char* StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::kActAs:
      return "as";
    case StepKind::kClanSize:
      return "clan members";
    case StepKind::kClanTitles:
      return "clan titles";
    case StepKind::kRights:
      return "rights";
    case StepKind::kDead:
      return "dead";
    case StepKind::kWithout:
      return "without";
    case StepKind::kWith:
      return "with";
    case StepKind::kAutoTick:
      return "autotick";
    case StepKind::kStart:
      return "start";
    case StepKind::kRelease:
      return "release";
    case StepKind::kDestroyWindows:
      return "destroywindows";
    case StepKind::kEvent:
      return "event";
    case StepKind::kTick:
      return "tick";
    case StepKind::kToggle:
      return "toggle";
    case StepKind::kClick:
      return "click";
    case StepKind::kRightClick:
      return "rightclick";
    case StepKind::kClickRow:
      return "click member";
    case StepKind::kRightClickRow:
      return "rightclick member";
    case StepKind::kMenu:
      return "menu";
    case StepKind::kType:
      return "type";
    case StepKind::kKey:
      return "key";
    case StepKind::kAnswer:
      return "answer";
    case StepKind::kPick:
      return "pick";
    case StepKind::kPush:
      return "push";
    case StepKind::kPushRaw:
      return "push raw";
    case StepKind::kExpectSent:
      return "expect sent";
    case StepKind::kExpectNotSent:
      return "expect not sent";
    case StepKind::kExpectReceived:
      return "expect received";
    case StepKind::kExpectWindow:
      return "expect window";
    case StepKind::kExpectText:
      return "expect text";
    case StepKind::kExpectLog:
      return "expect log";
    case StepKind::kExpectNoLog:
      return "expect no log";
    case StepKind::kExpectNotice:
      return "expect notice";
    case StepKind::kExpectNoNotice:
      return "expect no notice";
    case StepKind::kExpectBox:
      return "expect box";
    case StepKind::kExpectNoBox:
      return "expect no box";
    case StepKind::kExpectMember:
      return "expect member";
    case StepKind::kExpectTitle:
      return "expect title";
    case StepKind::kExpectNoTitle:
      return "expect no title";
    case StepKind::kExpectPart13:
      return "expect part13";
    case StepKind::kExpectNoPart13:
      return "expect no part13";
    case StepKind::kScreenshot:
      return "screenshot";
    case StepKind::kDump:
      return "dump";
  }
  return "?";
}

bool IsExpectation(StepKind kind) {
  switch (kind) {
    case StepKind::kExpectSent:
    case StepKind::kExpectNotSent:
    case StepKind::kExpectReceived:
    case StepKind::kExpectWindow:
    case StepKind::kExpectText:
    case StepKind::kExpectLog:
    case StepKind::kExpectNoLog:
    case StepKind::kExpectNotice:
    case StepKind::kExpectNoNotice:
    case StepKind::kExpectBox:
    case StepKind::kExpectNoBox:
    case StepKind::kExpectMember:
    case StepKind::kExpectTitle:
    case StepKind::kExpectNoTitle:
    case StepKind::kExpectPart13:
    case StepKind::kExpectNoPart13:
      return true;
    default:
      return false;
  }
}

}  // namespace sandbox
