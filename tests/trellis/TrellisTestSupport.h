// Shared pieces of the toolkit tests: a clean desktop per test, script nodes from XML, a window
// that records its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "sandbox/host/ScriptFile.h"

// Every test starts on an empty 1024 x 768 desktop and must leave the image loader as it found it
// (every LoadImageA and CreateImage balanced by FreeImage once the windows are gone).
class TrellisTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  XDesktop* Desktop() const { return m_desktop; }
  // Top-level node `id` of an XML script text (UTF-8, converted to GBK by the sandbox loader).
  IResObject* Node(const std::string& xml, int id);

 private:
  XDesktop* m_desktop = nullptr;
  int m_imagesAtStart = 0;
  std::vector<std::unique_ptr<sandbox::ScriptFile>> m_scripts;
};

RECT Rect(int left, int top, int right, int bottom);
// "r,g,b" of the 8-bit widened channels, for readable failures.
std::string Rgb(WPixel pixel);

// A plain window at a rectangle, added on top of parent's children.
template <class T>
T* AddWindow(XWindow* parent, const RECT& rc) {
  T* window = new T(parent);
  window->SetWindowPos(&rc);
  parent->AddWindow(window);
  return window;
}

// A window that appends "<name> <event>" to a shared log for every callback.
class RecordingWindow : public XWindow {
 public:
  RecordingWindow(XWindow* parent, std::string name, std::vector<std::string>* log)
      : XWindow(parent), m_name(std::move(name)), m_log(log) {}

  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;
  void OnMouseWheel(unsigned flags, int delta, POINT pt) override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  void OnChar(unsigned ch, unsigned flags) override;
  void OnMouseEnter() override { Log("enter"); }
  void OnMouseExit() override { Log("exit"); }
  void OnSetFocus() override { Log("setfocus"); }
  void OnKillFocus() override { Log("killfocus"); }

 private:
  void Log(const std::string& event) { m_log->push_back(m_name + " " + event); }

  std::string m_name;
  std::vector<std::string>* m_log;
};

// The log entries of one window (name prefix) only.
std::vector<std::string> EventsOf(const std::vector<std::string>& log, const std::string& name);
