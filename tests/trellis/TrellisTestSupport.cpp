/*
 * Gives the toolkit tests a known starting state and a way to look at events afterwards. Set-up
 * empties the shared desktop and notes the image count; tear-down empties it again and compares.
 * Script nodes stay usable during a test because the fixture keeps their files. Recording windows
 * log an event before passing it on to the base class, and EventsOf picks one window's entries out
 * of the shared log.
 */
#include "tests/trellis/TrellisTestSupport.h"

#include <cstdio>

void TrellisTest::SetUp() {
  m_desktop = CTrellisHelper::GetGameDesktop();
  m_desktop->DestroyAllWindows();
  m_desktop->SetSize(1024, 768);
  m_desktop->GetSysScrollBarBitmap();  // made once, kept by the desktop
  // Counted after the scroll bar bitmap exists; otherwise the first test to create it would appear
  // to leak an image.
  m_imagesAtStart = CImageLoader::GetInstance()->GetImageCount();
}

void TrellisTest::TearDown() {
  // Windows give back their images when destroyed, so this must come before the count.
  m_desktop->DestroyAllWindows();
  EXPECT_EQ(CImageLoader::GetInstance()->GetImageCount(), m_imagesAtStart)
      << "images left loaded after the test";
}

IResObject* TrellisTest::Node(const std::string& xml, int id) {
  std::string error;
  std::unique_ptr<sandbox::ScriptFile> file = sandbox::ScriptFile::Parse(xml, &error);
  if (!file) {
    ADD_FAILURE() << "script does not parse: " << error;
    return nullptr;
  }
  IResObject* node = file->GetNode(id);
  // The node belongs to the file, so the file is kept for as long as the fixture lives.
  m_scripts.push_back(std::move(file));
  return node;
}

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

std::string Rgb(WPixel pixel) {
  char text[32];
  std::snprintf(text, sizeof(text), "%d,%d,%d", pixel.Red(), pixel.Green(), pixel.Blue());
  return text;
}

void RecordingWindow::OnMouseDown(int button, unsigned flags, POINT pt) {
  Log("down " + std::to_string(button));
  XWindow::OnMouseDown(button, flags, pt);
}

void RecordingWindow::OnMouseUp(int button, unsigned flags, POINT pt) {
  Log("up " + std::to_string(button));
  XWindow::OnMouseUp(button, flags, pt);
}

void RecordingWindow::OnMouseMove(int button, unsigned flags, POINT pt) {
  Log("move");
  XWindow::OnMouseMove(button, flags, pt);
}

void RecordingWindow::OnMouseWheel(unsigned flags, int delta, POINT pt) {
  Log("wheel " + std::to_string(delta));
  XWindow::OnMouseWheel(flags, delta, pt);
}

void RecordingWindow::OnKeyDown(unsigned key, unsigned flags) {
  Log("key " + std::to_string(key));
  XWindow::OnKeyDown(key, flags);
}

void RecordingWindow::OnChar(unsigned ch, unsigned flags) {
  Log("char " + std::to_string(ch));
  XWindow::OnChar(ch, flags);
}

std::vector<std::string> EventsOf(const std::vector<std::string>& log, const std::string& name) {
  std::vector<std::string> events;
  for (const std::string& entry : log) {
    // Comparing the space too keeps window "a" from matching an entry of "ab".
    if (entry.compare(0, name.size() + 1, name + " ") == 0)
      events.push_back(entry.substr(name.size() + 1));
  }
  return events;
}
