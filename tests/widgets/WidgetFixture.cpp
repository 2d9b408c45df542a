/*
 * Gives each control test an empty black desktop with one root window filling it, and clears up
 * afterwards. SetUp works on the game desktop that the helper hands out, so windows left on it are
 * destroyed before the new root is added. Paths handed out for test images collect in one list for
 * the whole process, which TearDown uses to delete the files and then empties. Nodes come from the
 * fixture's own loader, and a failed load records a test failure and returns null.
 */
#include "tests/widgets/WidgetFixture.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace {
std::vector<std::string>& WrittenImages() {
  static std::vector<std::string> paths;
  return paths;
}
}  // namespace

std::string WidgetTestDir() {
  // "tests/widgets/WidgetFixture.cpp" gives "tests/widgets"; a bare file name gives ".".
  std::string file = __FILE__;
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

std::string TestImagePath(const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string path = ::testing::TempDir() + "widgets_" + std::to_string(::getpid()) + "_" +
                           (test != nullptr ? test->name() : "none") + "_" + name + ".png";
  WrittenImages().push_back(path);
  return path;
}

void WidgetTest::SetUp() {
  m_loader.SetQuiet(true);
  m_desktop = CTrellisHelper::GetGameDesktop();
  m_desktop->DestroyAllWindows();
  m_desktop->SetSize(kDesktopWidth, kDesktopHeight);
  m_desktop->SetDesktopColor(WPixel(0, 0, 0));
  m_root = new XWindow();
  m_root->SetMovable(false);
  const RECT rc{0, 0, kDesktopWidth, kDesktopHeight};
  m_root->SetWindowPos(&rc);
  m_desktop->AddWindow(m_root);
}

void WidgetTest::TearDown() {
  m_desktop->DestroyAllWindows();
  for (const std::string& path : WrittenImages()) std::remove(path.c_str());
  WrittenImages().clear();
}

IResObject* WidgetTest::Parse(const std::string& xml) {
  sandbox::ScriptFile* file = m_loader.LoadFromString(xml);
  EXPECT_NE(file, nullptr) << m_loader.LastError();
  return file != nullptr ? file->Node(0) : nullptr;
}

IResObject* WidgetTest::ParseFile(const std::string& fileName, int id) {
  m_loader.SetDataRoot(WidgetTestDir());
  IScript* script = m_loader.Open(fileName.c_str(), 0, sandbox::ScriptLoader::kDefaultPassKey);
  EXPECT_NE(script, nullptr) << m_loader.LastError();
  return script != nullptr ? script->GetNode(id) : nullptr;
}

WPixel WidgetTest::PixelAt(int x, int y) {
  // Draws first, so the pixel reflects changes made since the last drawing.
  m_desktop->RenderAll();
  return m_desktop->GetEasel()->GetPixel(x, y);
}

IBitmap* WidgetTest::SolidBitmap(int width, int height, WPixel color) {
  // Four bytes per pixel, red first and an opaque alpha last: 8 by 8 pixels take 256 bytes.
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<unsigned char>(color.Red());
    rgba[i + 1] = static_cast<unsigned char>(color.Green());
    rgba[i + 2] = static_cast<unsigned char>(color.Blue());
    rgba[i + 3] = 255;
  }
  return CImageLoader::GetInstance()->CreateImage(width, height, rgba.data());
}
