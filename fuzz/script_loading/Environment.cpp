// The process-wide state of the script target, and the cutting down of the project's window
// script: first to the elements the code looks up, then, for a window that does not start so, by
// trying which of its elements the module needs to start.
#include "fuzz/script_loading/Environment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/script_loading/ScriptVocabulary.h"
#include "host/trellis/CTrellisHelper.h"
#include "sandbox/host/SandboxHost.h"

namespace script_fuzz {
namespace {

// The properties a cut-down element keeps: what makes it the window it is, not its looks.
bool Structural(const std::string& property) {
  return property == "id" || property == "type" || property == "rect" || property == "relationbn";
}

bool Reduce(Element* element, const std::set<int>& needed) {
  std::vector<Element> kept;
  for (Element& child : element->children) {
    if (Reduce(&child, needed)) kept.push_back(std::move(child));
  }
  element->children = std::move(kept);
  bool isNeeded = false;
  std::vector<std::pair<std::string, std::string>> properties;
  for (auto& attribute : element->attributes) {
    if (attribute.first == "id" && needed.count(std::atoi(attribute.second.c_str()))) {
      isNeeded = true;
    }
    if (Structural(attribute.first)) properties.push_back(std::move(attribute));
  }
  element->attributes = std::move(properties);
  return isNeeded || !element->children.empty();
}

// The script cut down: each top-level window keeps its structural properties and, below it, only
// the elements the code looks up by id (kCodeIds) and the elements on the way to them.
Element Reduced(const Element& script) {
  Element reduced = script;
  const std::set<int> needed(std::begin(kCodeIds), std::end(kCodeIds));
  for (Element& window : reduced.children) Reduce(&window, needed);
  return reduced;
}

}  // namespace

Environment::Environment() {
  // The windows' images (Data\Ui\...) load from the project's data, as in the game.
  CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
  desktop = CTrellisHelper::GetGameDesktop();
  // The toolkit's scroll bar image is made at its first use and kept with the desktop.
  desktop->GetSysScrollBarBitmap();
  // The windows' images stay loaded here, so that the loader finds them in its cache instead
  // of decoding them for every input; each input must give back every use it takes.
  CImageLoader* loader = CImageLoader::GetInstance();
  std::error_code error;
  const std::filesystem::path ui = std::filesystem::path(KINHALL_TEST_DATA_DIR) / "Data" / "Ui";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ui, error)) {
    if (entry.path().extension() != ".png") continue;
    if (IBitmap* image = loader->LoadImageA(entry.path().string().c_str())) {
      keptImages.push_back(image);
    }
  }
  windowSeed = ParseProjectScript("Data/Scp/ClanWnd.res");
  iconSeed = ParseProjectScript("Data/Scp/ClanIcon.res");
  iconText = ReadProjectFile("Data/Scp/ClanIcon.res");
  for (size_t slot = 0; slot < ClanWndMgr::kWindowCount; ++slot) {
    const std::string id = std::to_string(kSlots[slot].resourceId);
    size_t& index = scriptIndexOfSlot[slot];
    for (index = 0; index < windowSeed.children.size(); ++index) {
      const auto& attributes = windowSeed.children[index].attributes;
      if (std::find(attributes.begin(), attributes.end(), std::make_pair(std::string("id"), id)) !=
          attributes.end()) {
        break;
      }
    }
    if (index == windowSeed.children.size()) {
      std::fprintf(stderr, "fuzz: the project's script has no window %s\n", id.c_str());
      std::abort();
    }
  }
  reducedSeed = CutDown(windowSeed);
  reducedText = ToXml(reducedSeed);
  // KINHALL_FUZZ_DUMP: the cut-down script, and what each window kept of the project's.
  if (const char* dump = std::getenv("KINHALL_FUZZ_DUMP")) {
    std::ofstream(std::string(dump) + "CutDown.res", std::ios::binary) << reducedText;
    for (size_t i = 0; i < reducedSeed.children.size(); ++i) {
      const Element& whole = windowSeed.children[i];
      std::string id;
      for (const auto& attribute : whole.attributes) {
        if (attribute.first == "id") id = attribute.second;
      }
      std::fprintf(stderr, "fuzz: cut-down window %s keeps %zu of %zu elements\n", id.c_str(),
                   CountNodes(reducedSeed.children[i]), CountNodes(whole));
    }
  }
  std::set<int> ids(std::begin(kCodeIds), std::end(kCodeIds));
  std::vector<std::pair<Element*, Element*>> nodes;
  Flatten(&windowSeed, nullptr, &nodes);
  for (const auto& node : nodes) {
    for (const auto& attribute : node.first->attributes) {
      if (attribute.first == "id" || attribute.first == "relationbn") {
        ids.insert(std::atoi(attribute.second.c_str()));
      }
    }
  }
  knownIds.assign(ids.begin(), ids.end());
}

Element Environment::CutDown(const Element& whole) const {
  Element script = whole;
  const Element reduced = Reduced(whole);
  for (size_t i = 0; i < script.children.size(); ++i) {
    Element kept = script.children[i];
    script.children[i] = reduced.children[i];
    if (Starts(script)) continue;
    script.children[i] = std::move(kept);
    StripLooks(&script.children[i]);
    if (!Starts(script)) {
      script.children[i] = whole.children[i];
      continue;
    }
    Prune(&script, &script.children[i]);
  }
  return Starts(script) ? script : whole;
}

void Environment::StripLooks(Element* element) {
  std::vector<std::pair<std::string, std::string>> properties;
  for (auto& attribute : element->attributes) {
    if (Structural(attribute.first)) properties.push_back(std::move(attribute));
  }
  element->attributes = std::move(properties);
  for (Element& child : element->children) StripLooks(&child);
}

void Environment::Prune(Element* script, Element* element) const {
  for (size_t k = element->children.size(); k-- > 0;) {
    Element taken = std::move(element->children[k]);
    element->children.erase(element->children.begin() + static_cast<ptrdiff_t>(k));
    if (Starts(*script)) continue;
    element->children.insert(element->children.begin() + static_cast<ptrdiff_t>(k),
                             std::move(taken));
    Prune(script, &element->children[k]);
  }
}

bool Environment::Starts(const Element& window) const {
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  icons.GiveTo(host);
  host.Scripts().SetScriptText(kWindowScriptPath, ToXml(window));
  host.Scripts().SetScriptText(kIconScriptPath, iconText);
  IKinhall* out = nullptr;
  const bool started = getKinhallInstance(1, &host, &out) == 1;
  if (Kinhall* module = Kinhall::Current()) module->Release();
  return started;
}

Environment& Env() {
  static Environment* environment = new Environment();  // lives to the end of the process
  return *environment;
}

}  // namespace script_fuzz
