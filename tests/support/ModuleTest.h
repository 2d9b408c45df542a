// The start every module test shares: a quiet sandbox host with the project's clan icons, the
// module started through its export against it, server blocks delivered through the host's
// message service, and readers of what went out (frames, notices). The module still running when
// the test ends is released.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "sandbox/host/SandboxHost.h"

namespace testsupport {

class ModuleTest : public ::testing::Test {
 public:
  static constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;

  ModuleTest();
  ~ModuleTest() override;

  // Starts the module through its export; the answer of getKinhallInstance.
  int Start();
  // Releases the running module, if any; module is null afterwards.
  void Stop();
  Kinhall& Module() { return *Kinhall::Current(); }
  ClanWndMgr& Windows() { return *Module().GetWindowManager(); }

  // One inbound block [id][code][payload] of the clan class; answers what the last sink answered.
  int Deliver(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload = {});
  // The payloads of the frames sent with (class, id), oldest first.
  std::vector<std::vector<uint8_t>> Sent(uint16_t id, uint16_t messageClass = 10);
  // The notices shown (GBK texts), oldest first.
  std::vector<std::string> Notices();

  sandbox::SandboxHost host;
  IKinhall* module = nullptr;
};

}  // namespace testsupport
