// The sandbox's clan icons: resource (type 17, id) is the image Data/Res/ClanIcon/<id>.png under
// the data root, as Data/Scp/ClanIcon.res names the id ranges.
#pragma once

#include <string>

namespace sandbox {
class ResourceManager;
}

namespace testsupport {

// Adds every Data/Res/ClanIcon/<id>.png below dataRoot as the clan icon id (loaded through the
// toolkit's image loader; freed when the resource goes). Answers how many were added.
int AddClanIcons(sandbox::ResourceManager& resources, const std::string& dataRoot);

}  // namespace testsupport
