// Shared set-up of the control tests: a clean game desktop with one immovable root window, script
// nodes parsed from XML by the sandbox's script loader, and small drawing helpers.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/trellis/Trellis.h"
#include "sandbox/host/ScriptLoader.h"

class WidgetTest : public ::testing::Test {
 protected:
  static constexpr int kDesktopWidth = 640;
  static constexpr int kDesktopHeight = 480;

  void SetUp() override;
  void TearDown() override;

  // The first top-level node of an XML script (the <script> root holds the nodes).
  IResObject* Parse(const std::string& xml);
  // A top-level node of a script file of this folder.
  IResObject* ParseFile(const std::string& fileName, int id);

  // Draws the whole desktop and reads one pixel.
  WPixel PixelAt(int x, int y);
  // A bitmap of one colour (w x h), owned by the image loader (freed by TearDown's checks).
  IBitmap* SolidBitmap(int width, int height, WPixel color);

  void Click(POINT pt, int button = kMouseButtonLeft) { m_desktop->Click(pt, button); }
  void MoveTo(POINT pt) { m_desktop->FeedMouseMove(pt); }
  void Key(unsigned key) { m_desktop->FeedKeyDown(key); }

  XDesktop* m_desktop = nullptr;
  XWindow* m_root = nullptr;  // (0, 0) - (640, 480), a child of the desktop
  sandbox::ScriptLoader m_loader;
};

// The directory of this file, where the sample scripts live.
std::string WidgetTestDir();
// A path for an image file written by the running test: its own per process and test, since test
// programs run side by side.
std::string TestImagePath(const std::string& name);
