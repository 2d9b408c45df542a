// The sandbox's clan icons: resource (type 17, id) is the image Data/Res/ClanIcon/<id>.png under
// the data root, for every id of the two ranges that node 100 of Data/Scp/ClanIcon.res names
// (IconStartId to IconEndId, SmallIconStartId to SmallIconEndId), as the module reads them.
#pragma once

#include <string>

namespace sandbox {

class ResourceManager;

constexpr int kNoClanIconRange = -1;

// Loads each icon through the toolkit's image loader and adds it to the resources (the image is
// freed when its resource goes); ids without an image are skipped. Answers how many were added,
// or kNoClanIconRange when the icon script or its range node cannot be read.
int AddClanIcons(ResourceManager& resources, const std::string& dataRoot);

}  // namespace sandbox
