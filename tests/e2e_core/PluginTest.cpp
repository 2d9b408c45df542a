// The built plug-in as the game loads it: dlopen, its one export, a start against the sandbox
// host, a server message and a request travelling through it, and its release.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/IKinhall.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/WireBytes.h"

namespace {

class Plugin : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library = dlopen(KINHALL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_library, nullptr) << dlerror();
  }
  void TearDown() override {
    if (m_library) dlclose(m_library);
  }

  void* m_library = nullptr;
};

TEST_F(Plugin, ExportsGetKinhallInstanceAndNothingElse) {
  EXPECT_NE(dlsym(m_library, "getKinhallInstance"), nullptr);
  // Code of the module and of the standard library it instantiates stays inside.
  for (const char* internal :
       {"_ZN7Kinhall8InstanceEv", "_ZN14ClanController5ResetEv", "_ZN10ClanWndMgr8CloseAllEv"}) {
    EXPECT_EQ(dlsym(m_library, internal), nullptr) << internal;
  }
  FILE* pipe = popen("nm -D --defined-only " KINHALL_MODULE_PATH " 2>/dev/null", "r");
  ASSERT_NE(pipe, nullptr);
  std::set<std::string> defined;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) defined.insert(name);
  }
  const int status = pclose(pipe);
  if (status != 0 && defined.empty()) GTEST_SKIP() << "nm is not available";
  EXPECT_EQ(defined, std::set<std::string>{"getKinhallInstance"});
}

TEST_F(Plugin, StartsAnswersTheServerAndReleases) {
  auto getInstance = reinterpret_cast<GetKinhallInstanceFn>(dlsym(m_library, "getKinhallInstance"));
  ASSERT_NE(getInstance, nullptr);
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  testsupport::AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
  IKinhall* module = nullptr;
  ASSERT_EQ(getInstance(1, &host, &module), 1);
  ASSERT_NE(module, nullptr);

  // The player's clan is unknown to the module: asking for a name requests the member list.
  EXPECT_EQ(module->GetMemberName(sandbox::SandboxHost::kDefaultPlayerId), nullptr);
  ASSERT_EQ(host.Connection().Count(), 1u);
  EXPECT_EQ(host.Connection().Last()->bytes, (std::vector<uint8_t>{10, 0, 0x09, 0x04, 0}));

  // The server answers with a complete list holding the player, with clan icon 0.
  const uint32_t player = sandbox::SandboxHost::kDefaultPlayerId;
  testsupport::WireMember me;
  me.id = player;
  me.name = "Me";
  const std::vector<uint8_t> block = testsupport::MessageBlock(
      1033, 0, testsupport::MemberListPayload(2 | 4, {me}, 0, "Clan", player));
  EXPECT_EQ(host.Messages().Deliver(block.data(), static_cast<int>(block.size())), 1);
  EXPECT_STREQ(module->GetMemberName(player), "Me");

  EXPECT_EQ(module->ToggleClanWindow(), 1);
  module->Release();
  EXPECT_EQ(host.Messages().SinkCount(kMessageClassClan), 0u);
}

}  // namespace
