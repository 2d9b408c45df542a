// The sandbox's clan icons: every id of the icon script's two ranges that has an image becomes a
// resource of type 17; without the script or its range node nothing is added.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/HostScripts.h"
#include "host/trellis/Drawing.h"
#include "sandbox/host/ClanIcons.h"
#include "sandbox/host/ResourceManager.h"

namespace {

namespace fs = std::filesystem;

// The resource key is the raw bytes of the id, hence the uint32_t and the length 4. An absent
// resource gives null, so callers can compare without a check of their own.
IBitmap* IconOf(sandbox::ResourceManager& resources, uint32_t id) {
  IResource* resource = resources.Get(kResourceTypeClanIcon, &id, 4);
  return resource ? resource->GetBitmap() : nullptr;
}

// A data root of the test's own, removed with what it holds.
class DataRoot {
 public:
  // The process id keeps test runs at the same time apart; a directory left behind under the same
  // name is emptied first.
  explicit DataRoot(const std::string& name)
      : m_path(fs::temp_directory_path() /
               ("kinhall-icons-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(m_path);
    fs::create_directories(m_path / "Data" / "Scp");
    fs::create_directories(m_path / "Data" / "Res" / "ClanIcon");
  }
  ~DataRoot() {
    // The overload with an error code does not throw on a failed removal, which inside a
    // destructor would end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  std::string Path() const { return m_path.string(); }
  void WriteIconScript(const std::string& rangeAttributes) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before AddClanIcons reads it.
    std::ofstream(m_path / "Data" / "Scp" / "ClanIcon.res")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ClanIcon>\n  <IconRange id=\"100\" "
        << rangeAttributes << "/>\n</ClanIcon>\n";
  }
  // The project's image of an icon id, under another id here.
  void CopyImage(int projectId, int id) const {
    // copy_file throws when the source is missing or the target exists, so a bad set-up fails the
    // test instead of passing for an id without an image.
    fs::copy_file(fs::path(KINHALL_TEST_DATA_DIR) / "Data" / "Res" / "ClanIcon" /
                      (std::to_string(projectId) + ".png"),
                  m_path / "Data" / "Res" / "ClanIcon" / (std::to_string(id) + ".png"));
  }

 private:
  fs::path m_path;
};

TEST(ClanIcons, TheProjectsIconsAreTheLargeAndSmallRanges) {
  sandbox::ResourceManager resources;
  // Two ranges of 16 ids each, 1001 to 1016 and 2001 to 2016, give the 32.
  EXPECT_EQ(sandbox::AddClanIcons(resources, KINHALL_TEST_DATA_DIR), 32);
  EXPECT_EQ(resources.Count(), 32u);
  for (uint32_t first : {1001u, 2001u}) {
    for (uint32_t id = first; id < first + 16; ++id) {
      IBitmap* icon = IconOf(resources, id);
      ASSERT_NE(icon, nullptr) << id;
      EXPECT_GT(icon->GetWidth(), 0) << id;
    }
  }
  // The ids just before and just after each range catch a bound that is off by one.
  for (uint32_t outside : {1000u, 1017u, 2000u, 2017u}) {
    EXPECT_EQ(IconOf(resources, outside), nullptr) << outside;
  }
}

TEST(ClanIcons, OnlyIdsOfTheRangesWithAnImageAreAdded) {
  const DataRoot root("ranges");
  root.WriteIconScript(
      "IconStartId=\"1\" IconEndId=\"3\" SmallIconStartId=\"50\" SmallIconEndId=\"50\"");
  root.CopyImage(1001, 2);
  root.CopyImage(2001, 50);
  root.CopyImage(1002, 4);  // outside both ranges
  sandbox::ResourceManager resources;
  // The ranges name 1, 2, 3 and 50, and images exist for 2, 4 and 50, so only 2 and 50 have both.
  EXPECT_EQ(sandbox::AddClanIcons(resources, root.Path()), 2);
  EXPECT_EQ(IconOf(resources, 1), nullptr);
  EXPECT_NE(IconOf(resources, 2), nullptr);
  EXPECT_EQ(IconOf(resources, 3), nullptr);
  EXPECT_EQ(IconOf(resources, 4), nullptr);
  EXPECT_NE(IconOf(resources, 50), nullptr);
}

TEST(ClanIcons, WithoutTheScriptOrItsRangeNodeNothingIsAdded) {
  const DataRoot root("missing");
  root.CopyImage(1001, 1001);
  sandbox::ResourceManager resources;
  // The image is in place, so the missing script alone decides this answer.
  EXPECT_EQ(sandbox::AddClanIcons(resources, root.Path()), sandbox::kNoClanIconRange);

  // The range and its image would match, but the node has id 101 where WriteIconScript writes 100.
  std::ofstream(fs::path(root.Path()) / "Data" / "Scp" / "ClanIcon.res")
      << "<ClanIcon><IconRange id=\"101\" IconStartId=\"1001\" IconEndId=\"1001\"/></ClanIcon>";
  EXPECT_EQ(sandbox::AddClanIcons(resources, root.Path()), sandbox::kNoClanIconRange);
  EXPECT_EQ(resources.Count(), 0u);
}

}  // namespace
