// kinhall-winhost: starts the real Kinhall.dll the way the game client does and plays one short
// story through it: the start-up, the clan window toggled open, the member list from the server,
// a right-click on a member row (the member menu), and one picture of the screen.
//
//   kinhall-winhost [--data DIR] [--module Kinhall.dll] [--out winhost.png]
//
// Each step is checked through what the host sees (the export's answers, the frames sent, the
// blocks handed over, IKinhall::GetMemberName, the toolkit's window tree); the status is 0 when
// every check holds, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/IKinhall.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "platform/windows/host/WinHost.h"

namespace {

// Window-script nodes of the clan panel (Data\Scp\ClanWnd.res).
constexpr int kPanelNode = 10000;
constexpr int kMemberListNode = 10205;
constexpr int kMemberMenuNode = 10211;
constexpr int kRowHeight = 18;         // the member list's "itemheight"
constexpr int kTitleStrip = 26;        // the panel's "titleheight"
constexpr int kCaptionHalfWidth = 60;  // the caption is centred in the strip

int g_failures = 0;

void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  if (!ok) ++g_failures;
}

// The window built from script node id, searched from root down; null when there is none.
XWindow* FindByNode(XWindow* root, int id) {
  for (int i = 0; root && i < root->GetChildCount(); ++i) {
    XWindow* child = root->GetChild(i);
    IResObject* node = child->GetResObject();
    if (node && node->GetID() == id) return child;
    if (XWindow* found = FindByNode(child, id)) return found;
  }
  return nullptr;
}

bool IsShown(XWindow* window) { return window && window->IsShown(); }

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return Folder(path);
}

bool SentIs(const winhost::Frame& frame, std::vector<uint8_t> bytes) {
  return frame.bytes == bytes;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataRoot = KINHALL_DEFAULT_DATA_DIR;
  std::string modulePath = ProgramFolder() + "\\Kinhall.dll";
  std::string out = "winhost.png";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 < argc && arg == "--data") {
      dataRoot = argv[++i];
    } else if (i + 1 < argc && arg == "--module") {
      modulePath = argv[++i];
    } else if (i + 1 < argc && arg == "--out") {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: kinhall-winhost [--data DIR] [--module DLL] [--out PNG]\n");
      return 2;
    }
  }

  CImageLoader::GetInstance()->SetDataRoot(dataRoot.c_str());
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  desktop->SetDesktopColor(WPixel(36, 52, 64));
  const int windowsBefore = desktop->GetChildCount();
  winhost::ServicesPtr services = winhost::CreateServices(dataRoot);
  IHost* host = winhost::HostOf(*services);

  // ---- start-up ----
  HMODULE module = LoadLibraryA(modulePath.c_str());
  if (!module) {
    std::printf("FAIL LoadLibrary(%s): error %lu\n", modulePath.c_str(), GetLastError());
    return 1;
  }
  auto getInstance =
      reinterpret_cast<GetKinhallInstanceFn>(GetProcAddress(module, "getKinhallInstance"));
  Check(getInstance != nullptr, "GetProcAddress finds getKinhallInstance");
  if (!getInstance) return 1;
  IKinhall* kinhall = nullptr;
  Check(getInstance(2, host, &kinhall) == 0 && kinhall == nullptr,
        "getKinhallInstance(2, ...) answers 0 and leaves out alone");
  const int started = getInstance(1, host, &kinhall);
  Check(started == 1 && kinhall != nullptr, "getKinhallInstance(1, host, &out) answers 1");
  if (!kinhall) return 1;
  XWindow* panel = FindByNode(desktop, kPanelNode);
  Check(panel && !panel->IsVisible() && desktop->GetChildCount() > windowsBefore,
        "the clan windows are created from the window script, hidden");

  // ---- toggle: the panel opens on its member page and asks for the record and the members ----
  Check(kinhall->ToggleClanWindow() == 1, "ToggleClanWindow answers 1");
  const std::vector<winhost::Frame>& sent = winhost::SentFrames(*services);
  Check(sent.size() == 2 && SentIs(sent[0], {10, 0, 0x0B, 0x04, 0}) &&
            SentIs(sent[1], {10, 0, 0x09, 0x04, 0}),
        "requests 1035 and 1033 are sent, byte for byte");

  // ---- the member list arrives on the next tick ----
  winhost::Settle(*services);
  Check(winhost::DeliveredBlocks(*services).size() == 2,
        "the clan record and the member list are handed over");
  Check(IsShown(panel), "the clan panel is shown with its record");
  std::string expected;
  winhost::ToGbk(winhost::ClanMembers()[1].name, &expected);
  const char* name = kinhall->GetMemberName(winhost::ClanMembers()[1].id);
  Check(name && expected == name, "GetMemberName(10002) answers the member's GBK name");
  XWindow* list = FindByNode(desktop, kMemberListNode);
  Check(IsShown(list), "the member list is shown");

  // ---- a right-click on the second member row opens the member menu ----
  if (list) {
    const RECT& r = list->GetWindowRect();
    // Below the header (one row high) and into the second row.
    const POINT row{r.left + 60, r.top + kRowHeight + kRowHeight + kRowHeight / 2};
    desktop->FeedMouseMove(row);
    desktop->Click(row, kMouseButtonRight);
    winhost::Settle(*services);
  }
  Check(IsShown(FindByNode(desktop, kMemberMenuNode)), "the member menu is shown");

  // ---- the picture ----
  Check(desktop->SavePng(out.c_str()), "the picture of the screen is written");
  // The clan's name, in Chinese, stands in the middle of the panel's title strip in the panel's
  // fore colour.
  std::string clanName;
  winhost::ToGbk("凌云阁", &clanName);
  ITTFont* font = XFontCreate::GetDefaultFont();
  Check(font && font->GetTextWidth(clanName.c_str()) == 3 * font->GetSize(),
        "the toolkit's font has the Chinese glyphs (one em each)");
  Check(panel && std::string(panel->GetWindowTextA()) == clanName,
        "the panel's caption is the clan's name");
  if (panel) {
    const RECT& r = panel->GetWindowRect();
    int textPixels = 0;
    const int centre = static_cast<int>((r.left + r.right) / 2);
    for (int y = r.top; y < r.top + kTitleStrip; ++y) {
      for (int x = centre - kCaptionHalfWidth; x < centre + kCaptionHalfWidth; ++x) {
        // Glyph pixels are blended into the dark frame: count the ones close to the caption's
        // light colour.
        const WPixel p = desktop->GetEasel()->GetPixel(x, y);
        const WPixel fore = panel->GetForeColor();
        const bool close = std::abs(p.Red() - fore.Red()) < 48 &&
                           std::abs(p.Green() - fore.Green()) < 48 &&
                           std::abs(p.Blue() - fore.Blue()) < 48;
        textPixels += close ? 1 : 0;
      }
    }
    std::printf("title strip: %d pixels of the caption's colour\n", textPixels);
    Check(textPixels >= 20, "the picture shows the caption drawn in the title strip");
  }
  std::printf("picture: %s\n", out.c_str());

  // ---- release: the module takes its windows and subscriptions along ----
  kinhall->Release();
  desktop->FlushDeferred();
  Check(desktop->GetChildCount() == windowsBefore, "Release leaves no window on the desktop");
  Check(FreeLibrary(module) != 0, "FreeLibrary unloads the module");
  services.reset();

  std::printf("winhost: %s (%d check%s failed)\n", g_failures ? "FAILED" : "all checks hold",
              g_failures, g_failures == 1 ? "" : "s");
  return g_failures ? 1 : 0;
}
