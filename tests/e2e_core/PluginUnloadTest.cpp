// The plug-in unloaded after a start that failed: the host got no module to release, so the
// module that the failed start left behind goes with the library, windows and all. A module that
// started is the host's to release; unloading the library does not touch it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "host/IKinhall.h"
#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"

namespace {

TEST(PluginUnload, AModuleThatNeverStartedGoesWithTheLibrary) {
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  ASSERT_EQ(desktop->GetChildCount(), 0);
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  testsupport::AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
  // The start builds every window and then fails: the host has no message service.
  host.TakeAway(sandbox::HostService::kMessages);

  void* library = dlopen(KINHALL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto getInstance = reinterpret_cast<GetKinhallInstanceFn>(dlsym(library, "getKinhallInstance"));
  ASSERT_NE(getInstance, nullptr);
  IKinhall* module = nullptr;
  ASSERT_EQ(getInstance(1, &host, &module), 0);
  EXPECT_EQ(desktop->GetChildCount(), 15);  // the windows of the failed start, hidden
  ASSERT_EQ(dlclose(library), 0);

  // Gone with the module: no window on the desktop is left whose code was unloaded.
  EXPECT_EQ(desktop->GetChildCount(), 0);
  desktop->RenderAll();
}

}  // namespace
