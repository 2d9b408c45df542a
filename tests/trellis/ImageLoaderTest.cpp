// Image loading: the three file formats, game paths under the data root, the counted cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// Checks that CImageLoader reads the same 2 x 2 picture from a TGA, a BMP and a PNG file, and that
// it counts the uses of cached images. The byte writers build the TGA and BMP by hand, low byte
// first, while the PNG is painted on an easel and saved by it. The fixture writes the three files
// before each test and points the loader at their folder, then clears that root afterwards. The
// loader is reached through GetInstance and shared, so a test pairs each successful load with one
// FreeImage.
void Put16(std::vector<unsigned char>& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}

// Low half first: the BMP's file size of 70 goes out as 46 00 00 00 in hex.
void Put32(std::vector<unsigned char>& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A 2 x 2 image: red, green / blue, white-at-alpha-0 (TGA keeps the alpha, BMP has none).
void WriteTga(const std::string& path) {
  // These 12 bytes and the width, height, depth and descriptor after them form the 18-byte header;
  // the pixels must follow directly.
  std::vector<unsigned char> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(out, 2);
  Put16(out, 2);
  out.push_back(32);
  out.push_back(0x28);  // top-left origin, 8 alpha bits
  const unsigned char bgra[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 0};
  out.insert(out.end(), bgra, bgra + sizeof(bgra));
  WriteFile(path, out);
}

void WriteBmp(const std::string& path) {
  std::vector<unsigned char> out = {'B', 'M'};
  const unsigned rowBytes = 8;  // 2 pixels * 3 bytes, padded to 4
  // 54 is the 14-byte file header plus the 40-byte info header; with two rows of 8 bytes the file
  // has 70 bytes.
  Put32(out, 54 + rowBytes * 2);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, 2);
  // A positive height means that the rows are stored bottom up, which is why the blue and white
  // row comes first below.
  Put32(out, 2);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, rowBytes * 2);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // Bottom row first: blue, white; then red, green. BGR order.
  const unsigned char rows[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  out.insert(out.end(), rows, rows + sizeof(rows));
  WriteFile(path, out);
}

void WritePng(const std::string& path) {
  IEasel* easel = IEasel::Create(2, 2);
  const RECT cells[] = {Rect(0, 0, 1, 1), Rect(1, 0, 2, 1), Rect(0, 1, 1, 2), Rect(1, 1, 2, 2)};
  const WPixel colors[] = {WPixel(255, 0, 0), WPixel(0, 255, 0), WPixel(0, 0, 255),
                           WPixel(255, 255, 255)};
  for (int i = 0; i < 4; ++i) easel->FillRect(&cells[i], colors[i]);
  // ASSERT_TRUE returns from the enclosing function, so this helper has to stay void, and a
  // failure here does not stop SetUp.
  ASSERT_TRUE(easel->SavePng(path.c_str()));
  easel->Release();
}

class ImageLoaderTest : public TrellisTest {
 protected:
  void SetUp() override {
    TrellisTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folders.
    m_root = ::testing::TempDir() + "trellis_images_" + std::to_string(::getpid());
    std::error_code ignored;  // existing folders are fine
    std::filesystem::create_directories(m_root + "/Data/Ui", ignored);
    WriteTga(m_root + "/Data/Ui/Frame.tga");
    WriteBmp(m_root + "/Data/Ui/frame.bmp");
    WritePng(m_root + "/Data/Ui/frame.png");
    m_loader = CImageLoader::GetInstance();
    m_loader->SetDataRoot(m_root.c_str());
  }
  // The root is cleared before the base class tears down, so this folder does not stay set on the
  // shared loader.
  void TearDown() override {
    m_loader->SetDataRoot("");
    TrellisTest::TearDown();
  }

  std::string m_root;
  CImageLoader* m_loader = nullptr;
};

TEST_F(ImageLoaderTest, LoadsTgaBmpAndPngByGamePath) {
  const char* paths[] = {"Data\\Ui\\Frame.tga", "Data\\Ui\\frame.bmp", "Data\\Ui\\frame.png"};
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    IBitmap* bitmap = m_loader->LoadImageA(path);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    // The same colours are expected from all three formats, so BGR order, bottom-up rows and row
    // padding must be resolved by the loader. The TGA's last pixel must stay white although its
    // alpha is 0.
    EXPECT_EQ(bitmap->GetPixel(0, 0), WPixel(255, 0, 0));
    EXPECT_EQ(bitmap->GetPixel(1, 0), WPixel(0, 255, 0));
    EXPECT_EQ(bitmap->GetPixel(0, 1), WPixel(0, 0, 255));
    EXPECT_EQ(bitmap->GetPixel(1, 1), WPixel(255, 255, 255));
    EXPECT_EQ(bitmap->GetPixelAlpha(0, 0), 255);
    m_loader->FreeImage(bitmap);
  }
  IBitmap* tga = m_loader->LoadImageA("Data\\Ui\\Frame.tga");
  EXPECT_EQ(tga->GetPixelAlpha(1, 1), 0) << "the TGA's alpha channel is kept";
  m_loader->FreeImage(tga);
}

TEST_F(ImageLoaderTest, GamePathsIgnoreCaseAndAbsolutePathsSkipTheRoot) {
  IBitmap* mixed = m_loader->LoadImageA("data\\UI\\FRAME.TGA");
  ASSERT_NE(mixed, nullptr);
  IBitmap* absolute = m_loader->LoadImageA((m_root + "/Data/Ui/Frame.tga").c_str());
  EXPECT_EQ(absolute, mixed) << "one file, one cached image";
  // Both loads returned the same pointer, yet each one counts as a use and needs its own
  // FreeImage.
  m_loader->FreeImage(absolute);
  m_loader->FreeImage(mixed);
}

TEST_F(ImageLoaderTest, MissingOrBrokenFilesGiveNull) {
  // The file starts like a PNG but ends after 7 bytes, one short of the full PNG signature.
  WriteFile(m_root + "/Data/Ui/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  const char* bad[] = {"", "Data\\Ui\\none.tga", "Data\\Nowhere\\x.png", "Data\\Ui\\broken.png",
                       "Data\\Ui"};
  for (const char* path : bad) EXPECT_EQ(m_loader->LoadImageA(path), nullptr) << path;
  EXPECT_EQ(m_loader->LoadImageA(nullptr), nullptr);
}

TEST_F(ImageLoaderTest, CountsUsesSoThatFreeImageIsBalanced) {
  // Counts are compared with this starting value, so images already in the cache do not matter.
  const int before = m_loader->GetImageCount();
  IBitmap* first = m_loader->LoadImageA("Data\\Ui\\frame.png");
  // Forward slashes here and backslashes above must lead to the same cache entry.
  IBitmap* second = m_loader->LoadImageA("Data/Ui/frame.png");
  ASSERT_EQ(first, second);
  EXPECT_EQ(m_loader->GetUseCount(first), 2);
  EXPECT_EQ(m_loader->GetImageCount(), before + 1);
  m_loader->FreeImage(first);
  EXPECT_EQ(m_loader->GetUseCount(second), 1);
  EXPECT_EQ(second->GetWidth(), 2) << "still alive with one use left";
  m_loader->FreeImage(second);
  EXPECT_EQ(m_loader->GetImageCount(), before);
  // The bitmap may be gone by now, so the loader has to look the pointer up by address without
  // reading through it.
  m_loader->FreeImage(second);  // an unknown pointer now: ignored
  m_loader->FreeImage(nullptr);

  IBitmap* again = m_loader->LoadImageA("Data\\Ui\\frame.png");
  EXPECT_EQ(m_loader->GetUseCount(again), 1) << "loaded afresh after its last use";
  m_loader->FreeImage(again);
}

TEST_F(ImageLoaderTest, BitmapsInMemory) {
  EXPECT_EQ(m_loader->CreateImage(0, 5, nullptr), nullptr);
  EXPECT_EQ(m_loader->CreateImage(5, 9000, nullptr), nullptr);
  IBitmap* bitmap = m_loader->CreateImage(3, 2, nullptr);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->GetPixelAlpha(2, 1), 0);
  bitmap->SetPixel(2, 1, WPixel(10, 20, 30), 99);
  bitmap->SetPixel(3, 1, WPixel(255, 255, 255), 255);  // outside: ignored
  // Both sides are packed to 5-6-5, so the low bits lost from 10, 20 and 30 do not break the
  // comparison.
  EXPECT_EQ(bitmap->GetPixel(2, 1), WPixel(10, 20, 30));
  EXPECT_EQ(bitmap->GetPixelAlpha(2, 1), 99);
  bitmap->SetAlpha(400);
  EXPECT_EQ(bitmap->GetAlpha(), 255);
  EXPECT_EQ(m_loader->GetUseCount(bitmap), 1);
  m_loader->FreeImage(bitmap);
}

}  // namespace
