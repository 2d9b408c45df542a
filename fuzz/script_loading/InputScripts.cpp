// The scripts of one input: raw, structured for a whole start, and for one window.
#include "fuzz/script_loading/InputScripts.h"

#include <utility>
#include <vector>

#include "fuzz/script_loading/Environment.h"
#include "fuzz/script_loading/ScriptGenerator.h"
#include "fuzz/script_loading/ScriptTree.h"
#include "fuzz/script_loading/ScriptVocabulary.h"

namespace script_fuzz {

Scripts RawScripts(const uint8_t* data, size_t size, std::string* actions) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Scripts scripts;
  const size_t first = input.find('\0');
  scripts.window = input.substr(0, first);
  if (first != std::string::npos) {
    const size_t second = input.find('\0', first + 1);
    scripts.icon =
        input.substr(first + 1, second == std::string::npos ? second : second - first - 1);
    if (second != std::string::npos) *actions = input.substr(second + 1);
  }
  if (scripts.icon.empty()) scripts.icon = Env().iconText;
  return scripts;
}

Scripts StructuredScripts(FuzzedDataProvider& fdp) {
  Environment& env = Env();
  Generator gen(fdp, env.knownIds);
  Scripts scripts;
  // Most scripts are the cut-down one with now and then a window of the project's script whole,
  // so that an input starts fast; the whole script and generated windows come now and then.
  Element window;
  switch (fdp.ConsumeIntegralInRange(0, 15)) {
    case 0:
      window = Skeleton(gen);
      break;
    case 1:
      window = env.windowSeed;
      break;
    default:
      window = env.reducedSeed;
      for (size_t i = 0; i < window.children.size(); ++i) {
        if (fdp.ConsumeIntegralInRange(0, 31) == 0) window.children[i] = env.windowSeed.children[i];
      }
      break;
  }
  EditTree(&window, gen, fdp.ConsumeIntegralInRange(0, 24));
  scripts.window = ToXml(window);

  Element icon = env.iconSeed;
  const int iconEdits = fdp.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < iconEdits; ++i) {
    std::vector<std::pair<Element*, Element*>> nodes;
    Flatten(&icon, nullptr, &nodes);
    Element* element = nodes[fdp.ConsumeIntegralInRange<size_t>(0, nodes.size() - 1)].first;
    switch (fdp.ConsumeIntegralInRange(0, 4)) {
      case 0:  // a second node (the first of an id counts)
        if (nodes.size() < 8)
          icon.children.push_back(icon.children.empty() ? Element{"IconRange", {}, {}}
                                                        : icon.children.back());
        break;
      case 1:
        if (!element->attributes.empty()) element->attributes.pop_back();
        break;
      default: {
        const char* name = gen.Pick(kIconProperties);
        // Mostly near the project's icons; a range past every icon (each id of it is looked up,
        // up to the bound) now and then.
        const int kind = fdp.ConsumeIntegralInRange(0, 15);
        const int value = kind == 0   ? gen.Int()
                          : kind == 1 ? fdp.ConsumeIntegralInRange(0, 70000)
                                      : fdp.ConsumeIntegralInRange(990, 2030);
        element->Set(name, fdp.ConsumeIntegralInRange(0, 15) ? std::to_string(value)
                                                             : gen.Pick(kMalformedNumbers));
        break;
      }
    }
  }
  scripts.icon = ToXml(icon);
  return scripts;
}

std::string OneWindowScript(FuzzedDataProvider& fdp, size_t slot) {
  Environment& env = Env();
  Generator gen(fdp, env.knownIds);
  Element root{"ClanWnd", {}, {}};
  const size_t index = env.scriptIndexOfSlot[slot];
  root.children.push_back(fdp.ConsumeIntegralInRange(0, 7) ? env.reducedSeed.children[index]
                                                           : env.windowSeed.children[index]);
  EditTree(&root.children.front(), gen, fdp.ConsumeIntegralInRange(0, 24));
  return ToXml(root);
}

}  // namespace script_fuzz
