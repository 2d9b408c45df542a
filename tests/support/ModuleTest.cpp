/*
 * Ties a module's lifetime to a sandbox host owned by the fixture. The module is given the host's
 * address, so the destructor body stops it first, while the host member still exists. Deliver
 * feeds blocks in, and Sent and Notices copy out what the host recorded.
 */
#include "tests/support/ModuleTest.h"

#include "tests/support/ClanIcons.h"
#include "tests/support/WireBytes.h"

namespace testsupport {

ModuleTest::ModuleTest() {
  host.SetQuiet(true);
  AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
}

ModuleTest::~ModuleTest() { Stop(); }

int ModuleTest::Start() { return getKinhallInstance(1, &host, &module); }

void ModuleTest::Stop() {
  // Goes by the current instance, not by the module pointer, so a call with nothing running just
  // clears the pointer.
  if (Kinhall* current = Kinhall::Current()) current->Release();
  module = nullptr;
}

int ModuleTest::Deliver(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload) {
  const std::vector<uint8_t> block = MessageBlock(id, code, payload);
  return host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
}

std::vector<std::vector<uint8_t>> ModuleTest::Sent(uint16_t id, uint16_t messageClass) {
  std::vector<std::vector<uint8_t>> payloads;
  for (const sandbox::Frame* frame : host.Connection().FramesWith(messageClass, id)) {
    payloads.push_back(frame->Payload());
  }
  return payloads;
}

std::vector<std::string> ModuleTest::Notices() {
  std::vector<std::string> texts;
  for (const sandbox::Notice& n : host.Events().Notices()) texts.push_back(n.text);
  return texts;
}

}  // namespace testsupport
