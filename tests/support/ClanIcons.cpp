/*
 * Registers the PNG files of the clan icon folder as icons, taking the number in the file name as
 * the icon id. The resources get a callback with each bitmap that returns it to the image loader,
 * and the result counts the icons added.
 */
#include "tests/support/ClanIcons.h"

#include <cstdlib>
#include <filesystem>

#include "host/trellis/Drawing.h"
#include "sandbox/ResourceManager.h"

namespace testsupport {

int AddClanIcons(sandbox::ResourceManager& resources, const std::string& dataRoot) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dataRoot) / "Data" / "Res" / "ClanIcon";
  std::error_code error;
  CImageLoader* loader = CImageLoader::GetInstance();
  if (!loader || !fs::is_directory(folder, error)) return 0;
  int added = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".png") continue;
    char* end = nullptr;
    const std::string stem = path.stem().string();
    const unsigned long id = std::strtoul(stem.c_str(), &end, 10);
    // The whole stem must be a number: "12.png" becomes icon 12, while "12a.png" stops at the "a"
    // and is skipped.
    if (stem.empty() || *end != '\0') continue;
    IBitmap* bitmap = loader->LoadImageA(path.string().c_str());
    if (!bitmap) continue;
    resources.AddClanIcon(static_cast<uint32_t>(id), bitmap,
                          [](IBitmap* b) { CImageLoader::GetInstance()->FreeImage(b); });
    ++added;
  }
  return added;
}

}  // namespace testsupport
