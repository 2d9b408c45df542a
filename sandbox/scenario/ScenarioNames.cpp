/*
 * Two constant tables tie the words of scenario lines to host services and virtual key codes.
 * Lookups scan their table from the top and return the first match, or nullopt for an unknown
 * word, which leaves the error message to the caller. The name lists are built from the same
 * tables, so a new row shows up in both.
 */
#include "sandbox/scenario/ScenarioNames.h"

#include <cctype>

#include "host/Win32.h"

namespace sandbox {

namespace {

// The cast to unsigned char matters: tolower is undefined for the negative values that bytes from
// 0x80 up have where char is signed.
std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

const std::pair<const char*, HostService> kServices[] = {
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

struct KeyName {
  const char* name;
  unsigned code;
  bool listed;  // false for a second name of a key
};
// Enter and Return share VK_RETURN; as only Enter is listed, KeyNameOf(VK_RETURN) gives "Enter"
// and KeyNames names the key once. The row order is the order of KeyNames.
const KeyName kKeys[] = {
    {"Escape", VK_ESCAPE, true}, {"Enter", VK_RETURN, true},   {"Return", VK_RETURN, false},
    {"Tab", VK_TAB, true},       {"Backspace", VK_BACK, true}, {"Delete", VK_DELETE, true},
    {"Space", VK_SPACE, true},   {"Left", VK_LEFT, true},      {"Right", VK_RIGHT, true},
    {"Up", VK_UP, true},         {"Down", VK_DOWN, true},      {"Home", VK_HOME, true},
    {"End", VK_END, true},       {"PageUp", VK_PRIOR, true},   {"PageDown", VK_NEXT, true},
};

}  // namespace

std::optional<HostService> HostServiceFromName(const std::string& name) {
  for (const auto& [word, service] : kServices) {
    // Service words must match exactly, case included, unlike key names.
    if (name == word) return service;
  }
  return std::nullopt;
}

std::string HostServiceNames() {
  std::string names;
  for (const auto& service : kServices)
    names += (names.empty() ? "" : " ") + std::string(service.first);
  return names;
}

std::optional<unsigned> KeyCodeFromName(const std::string& name) {
  const std::string lower = Lower(name);
  for (const KeyName& key : kKeys) {
    if (lower == Lower(key.name)) return key.code;
  }
  return std::nullopt;
}

std::string KeyNames() {
  std::string names;
  for (const KeyName& key : kKeys) {
    if (key.listed) names += (names.empty() ? "" : " ") + std::string(key.name);
  }
  return names;
}

std::string KeyNameOf(unsigned code) {
  for (const KeyName& key : kKeys) {
    if (key.code == code && key.listed) return key.name;
  }
  return "";
}

}  // namespace sandbox
