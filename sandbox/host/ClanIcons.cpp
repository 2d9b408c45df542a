/*
 * Reads two id ranges from a script node and registers an image with the resource manager for each
 * id that loads. Each bitmap comes from the toolkit's image loader and is handed over with a
 * function that gives it back to that loader.
 */
#include "sandbox/host/ClanIcons.h"

#include <filesystem>
#include <utility>

#include "host/IResObject.h"
#include "host/trellis/Drawing.h"
#include "sandbox/host/ResourceManager.h"
#include "sandbox/host/ScriptLoader.h"

namespace sandbox {

namespace {

const char kIconScript[] = "Data\\Scp\\ClanIcon.res";
constexpr int kIconRangeNode = 100;

const std::pair<const char*, const char*> kRanges[] = {
    {"IconStartId", "IconEndId"},
    {"SmallIconStartId", "SmallIconEndId"},
};

}  // namespace

int AddClanIcons(ResourceManager& resources, const std::string& dataRoot) {
  ScriptLoader scripts(dataRoot);
  scripts.SetQuiet(true);
  IScript* script = scripts.Open(kIconScript, 0, scripts.PassKey().c_str());
  IResObject* range = script ? script->GetNode(kIconRangeNode) : nullptr;
  CImageLoader* images = CImageLoader::GetInstance();
  // A missing image loader gives the same answer as a missing script or node.
  if (!range || !images) return kNoClanIconRange;
  // An absolute path: the image loader's own data root may differ from this one.
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::absolute(
      std::filesystem::path(dataRoot) / "Data" / "Res" / "ClanIcon", ignored);
  int added = 0;
  for (const auto& [startName, endName] : kRanges) {
    int start = 0;
    int end = 0;
    range->GetProperty(startName, &start, 0);
    range->GetProperty(endName, &end, 0);
    // Both ends are included: 5 to 7 tries 5.png, 6.png and 7.png. A start of 0 or less, such as a
    // range left unset, loads nothing.
    for (int id = start; id > 0 && id <= end; ++id) {
      const std::string path = (folder / (std::to_string(id) + ".png")).string();
      IBitmap* bitmap = images->LoadImageA(path.c_str());
      if (!bitmap) continue;
      resources.AddClanIcon(static_cast<uint32_t>(id), bitmap,
                            [](IBitmap* b) { CImageLoader::GetInstance()->FreeImage(b); });
      ++added;
    }
  }
  return added;
}

}  // namespace sandbox
