// The one-window inputs of the script target, and the module kept running beside them.
#include "fuzz/script_loading/OneWindow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/script_loading/Actions.h"
#include "fuzz/script_loading/Checks.h"
#include "fuzz/script_loading/Environment.h"
#include "fuzz/script_loading/InputScripts.h"
#include "fuzz/script_loading/ScriptVocabulary.h"
#include "fuzz/script_loading/ServerSession.h"
#include "host/HostEvents.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/SandboxHost.h"
#include "sandbox/host/ScriptFile.h"

namespace script_fuzz {
namespace {

// The module started from the project's scripts, kept from one input to the next while they build
// single windows; a whole start releases it first (there is one module at a time). Its window
// script is cut down: it starts three times as fast as the whole one, which reached about 2% more
// edges in ten minutes at three quarters of the rate.
struct Standing {
  Standing() : session(host, Env().world) {
    Environment& env = Env();
    host.SetQuiet(true);
    env.icons.GiveTo(host);
    host.Scripts().SetScriptText(kWindowScriptPath, env.reducedText);
    host.Scripts().SetScriptText(kIconScriptPath, env.iconText);
    IKinhall* out = nullptr;
    Require(getKinhallInstance(1, &host, &out) == 1);
    module = Kinhall::Current();
  }
  ~Standing() {
    host.Ui().CloseAllBoxes();
    if (module) module->Release();
  }

  sandbox::SandboxHost host;
  Session session;
  Kinhall* module = nullptr;
};

// The standing host's log and its record of fired events would grow with every input; an input
// that allocates more than it frees costs libFuzzer a leak check.
void ForgetHistory(sandbox::SandboxHost& host) {
  host.Log().Clear();
  host.Events().ClearFired();
}

std::unique_ptr<Standing>& StandingModule() {
  static auto* standing = new std::unique_ptr<Standing>();  // lives to the end of the process
  return *standing;
}

}  // namespace

int RunOneWindow(FuzzedDataProvider& fdp) {
  Environment& env = Env();
  XDesktop* desktop = env.desktop;
  std::unique_ptr<Standing>& standing = StandingModule();
  if (!standing) standing = std::make_unique<Standing>();
  sandbox::SandboxHost& host = standing->host;
  Kinhall& module = *standing->module;
  ForgetHistory(host);

  const size_t slot = fdp.ConsumeIntegralInRange<size_t>(0, ClanWndMgr::kWindowCount - 1);
  const std::string xml = OneWindowScript(fdp, slot);
  // A text without a GBK form fails the whole file, before the module sees it: the whole starts
  // try those.
  std::unique_ptr<sandbox::ScriptFile> script = sandbox::ScriptFile::Parse(xml, nullptr);
  if (!script) return 0;
  const char* dump = std::getenv("KINHALL_FUZZ_DUMP");
  if (dump) std::ofstream(std::string(dump) + "ClanWnd.res", std::ios::binary) << xml;

  standing->session.Restart(env.world, RoleOf(fdp));

  const int windowsBefore = desktop->GetChildCount();
  const size_t subscriptionsBefore = host.Events().SubscriptionCount();
  const size_t sinksBefore = host.Messages().SinkCount(kMessageClassClan);

  auto windows = std::make_unique<ClanWndMgr>();
  ClanMainWnd* window = windows->GetSlot(slot);
  Require(window != nullptr);
  const int windowId = kSlots[slot].windowId;
  const int created = window->Create(nullptr, script->GetNode(kSlots[slot].resourceId), windowId);
  if (dump) std::fprintf(stderr, "fuzz: window of slot %zu, created %d\n", slot, created);
  // (Why a window failed is the start's to say: the whole starts check that.)
  if (created) {
    Require(window->GetParent() == desktop && window->GetID() == windowId);
    Require(!window->IsVisible());
    CheckTree(window, 1);
  }
  CheckHeldWindows(desktop);
  if (created) {
    if (fdp.ConsumeIntegralInRange(0, 7)) window->Open();
    RunActions(module, standing->session, desktop, fdp, dump != nullptr, window);
    if (fdp.ConsumeIntegralInRange(0, 7) == 0) desktop->RenderAll();
  }

  const bool releaseButtonsFirst = fdp.ConsumeBool();
  if (releaseButtonsFirst) ReleaseButtons(desktop);
  host.Ui().CloseAllBoxes();
  // Leaving the world drops every listener of the module (the window's among them) and closes
  // the module's windows, so that the next input meets the module as this one did.
  host.Events().FireEvent(nullptr, 0, kEventLeaveWorld, kSourceTypeGame, nullptr);
  windows.reset();
  if (!releaseButtonsFirst) ReleaseButtons(desktop);
  Require(desktop->GetHeldButtons() == 0);

  CheckDesktop(desktop);
  Require(desktop->GetChildCount() == windowsBefore);
  Require(host.Messages().SinkCount(kMessageClassClan) == sinksBefore);
  Require(host.Events().SubscriptionCount() == subscriptionsBefore);
  desktop->FeedMouseMove(POINT{0, 0});
  ForgetHistory(host);
  return 0;
}

void ReleaseStandingModule() { StandingModule().reset(); }

}  // namespace script_fuzz
