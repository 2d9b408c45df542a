// The whole start of the script target.
#include "fuzz/script_loading/WholeStart.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/script_loading/Actions.h"
#include "fuzz/script_loading/Checks.h"
#include "fuzz/script_loading/Environment.h"
#include "fuzz/script_loading/InputScripts.h"
#include "fuzz/script_loading/ScriptVocabulary.h"
#include "fuzz/script_loading/ServerSession.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/host/SandboxHost.h"

namespace script_fuzz {
namespace {

// A whole start with a longer script is not run: a bound that keeps one input fast, far beyond
// what the project's scripts hold.
constexpr size_t kMaxScriptBytes = 1 << 20;

}  // namespace

int RunWholeStart(const uint8_t* data, size_t size) {
  Environment& env = Env();
  XDesktop* desktop = env.desktop;

  Scripts scripts;
  std::string rawActions;
  FuzzedDataProvider structured(data + 1, size - 1);
  const bool raw = data[0] == '<';
  if (raw) {
    scripts = RawScripts(data, size, &rawActions);
  } else {
    scripts = StructuredScripts(structured);
  }
  if (scripts.window.size() > kMaxScriptBytes || scripts.icon.size() > kMaxScriptBytes) return 0;
  FuzzedDataProvider rawProvider(reinterpret_cast<const uint8_t*>(rawActions.data()),
                                 rawActions.size());
  FuzzedDataProvider& fdp = raw ? rawProvider : structured;

  // KINHALL_FUZZ_DUMP: see the top of script_loading.cpp.
  const char* dump = std::getenv("KINHALL_FUZZ_DUMP");
  if (dump) {
    std::ofstream(std::string(dump) + "ClanWnd.res", std::ios::binary) << scripts.window;
    std::ofstream(std::string(dump) + "ClanIcon.res", std::ios::binary) << scripts.icon;
  }

  sandbox::SandboxHost host;
  host.SetQuiet(true);
  env.icons.GiveTo(host);
  host.Scripts().SetScriptText(kWindowScriptPath, scripts.window);
  host.Scripts().SetScriptText(kIconScriptPath, scripts.icon);

  // The same files the module opens (the loader answers the file it opened before).
  const std::string passKey = host.Scripts().PassKey();
  IScript* windowScript = host.Scripts().Open(kWindowScriptPath, 0, passKey.c_str());
  IScript* iconScript = host.Scripts().Open(kIconScriptPath, 0, passKey.c_str());

  Require(desktop->GetChildCount() == 0);
  const int imagesBefore = CImageLoader::GetInstance()->GetImageCount();
  const size_t subscriptionsBefore = host.Events().SubscriptionCount();
  const std::vector<std::pair<ITTFont*, int>> fonts = FontUses(windowScript);

  // Now and then the first start meets a host without its message service (it fails after the
  // windows are built) and the host calls the export again with the service back; a start that
  // failed over a script may be tried again too. A failure caused by a script says why.
  const bool withoutMessages = fdp.ConsumeIntegralInRange(0, 7) == 0;
  if (withoutMessages) host.TakeAway(sandbox::HostService::kMessages);
  IKinhall* out = nullptr;
  size_t logLines = host.Log().Count();
  int started = getKinhallInstance(1, &host, &out);
  Kinhall* module = Kinhall::Current();
  Require(module != nullptr);  // a module that failed to start stays allocated
  Require((started == 1) == module->IsStarted());
  if (!started && !withoutMessages) Require(host.Log().Count() > logLines);
  if (dump)
    std::fprintf(stderr, "fuzz: %s input, start answered %d\n", raw ? "raw" : "structured",
                 started);
  CheckDesktop(desktop);
  if (!started && (withoutMessages || fdp.ConsumeBool())) {
    host.GiveBack(sandbox::HostService::kMessages);
    logLines = host.Log().Count();
    started = getKinhallInstance(1, &host, &out);
    Require(Kinhall::Current() == module);
    Require((started == 1) == module->IsStarted());
    if (!started) Require(host.Log().Count() > logLines);
    if (dump) std::fprintf(stderr, "fuzz: tried again, start answered %d\n", started);
    CheckDesktop(desktop);
  }
  if (dump) {
    for (const sandbox::LogLine& line : host.Log().Lines()) {
      std::fprintf(stderr, "fuzz: log: %s\n", sandbox::GbkToUtf8ForDisplay(line.text).c_str());
    }
  }
  // The simulated server (a copy of its world) only for a module that started.
  std::optional<Session> session;
  if (started) {
    Require(out == module);
    CheckStarted(*module, desktop, windowScript);
    CheckIcons(*module, host, env.icons, iconScript);
    session.emplace(host, env.world);
    session->ActAs(RoleOf(fdp));
    const int actions = RunActions(*module, *session, desktop, fdp, dump != nullptr);
    if (fdp.ConsumeIntegralInRange(0, 7) == 0) desktop->RenderAll();
    if (dump) {
      std::fprintf(stderr, "fuzz: %d actions ran, then the desktop held:\n%s", actions,
                   sandbox::GbkToUtf8ForDisplay(desktop->DumpTree()).c_str());
    }
  }

  // The player lets go of the mouse before or after the module goes.
  const bool releaseButtonsFirst = fdp.ConsumeBool();
  if (releaseButtonsFirst) ReleaseButtons(desktop);
  host.Ui().CloseAllBoxes();
  module->Release();
  Require(Kinhall::Current() == nullptr);
  if (!releaseButtonsFirst) ReleaseButtons(desktop);
  Require(desktop->GetHeldButtons() == 0);

  CheckDesktop(desktop);
  Require(desktop->GetChildCount() == 0);
  Require(desktop->GetFocusWindow() == nullptr && desktop->GetCaptureWindow() == nullptr);
  Require(desktop->GetPressWindow() == nullptr && desktop->GetDragTarget() == nullptr);
  Require(InTree(desktop, desktop->GetHoverWindow()));
  Require(CImageLoader::GetInstance()->GetImageCount() == imagesBefore);
  for (IBitmap* image : env.keptImages)
    Require(CImageLoader::GetInstance()->GetUseCount(image) == 1);
  for (const auto& [font, uses] : fonts) Require(XFontCreate::GetUseCount(font) == uses);
  Require(host.Messages().SinkCount(kMessageClassClan) == 0);
  Require(host.Events().SubscriptionCount() == subscriptionsBefore);
  desktop->FeedMouseMove(POINT{0, 0});
  return 0;
}

}  // namespace script_fuzz
