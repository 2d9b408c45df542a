// What the module-core tests share: a sandbox host with the project's scripts and clan icons, the
// module started through its export, wire builders, and a window that records its notifications.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/ClanController.h"
#include "SrcClient/Kinhall/ClanWndMgr.h"
#include "SrcClient/Kinhall/IClanWnd.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "sandbox/SandboxHost.h"

namespace coretest {

// A growable little-endian payload.
class Bytes {
 public:
  Bytes& U8(uint8_t v);
  Bytes& U16(uint16_t v);
  Bytes& U32(uint32_t v);
  // A fixed text field: the text's bytes, then zeros up to size.
  Bytes& Text(const std::string& text, size_t size);
  Bytes& Raw(const std::string& bytes);
  Bytes& Zeros(size_t n);
  Bytes& Append(const std::vector<uint8_t>& bytes);

  const std::vector<uint8_t>& vec() const { return m_bytes; }
  size_t size() const { return m_bytes.size(); }
  operator const std::vector<uint8_t>&() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

struct MemberSpec {
  uint32_t id;
  std::string name;  // GBK
  uint8_t position = 0;
  uint32_t rights = 0;
  uint8_t online = 0;
  int16_t level = 10;
  int32_t activity = 0;
  std::string secondText = "";
};

// One 85-byte member entry.
std::vector<uint8_t> MemberEntry(const MemberSpec& m);
// A 1033 payload. flags 2 adds the clan header (icon, name, leader), 4 marks the list complete.
std::vector<uint8_t> MemberList(uint8_t flags, const std::vector<MemberSpec>& members,
                                uint16_t icon = 3, const std::string& clanName = "Clan",
                                uint32_t leaderId = 0);
// A 1035 payload with its 240-byte fixed part, then the two texts.
std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, const std::string& leaderName,
                                       const std::vector<std::string>& customTitles = {},
                                       const std::string& declaration = "",
                                       const std::string& daily = "", uint32_t clanKey = 7);

// A window script with the fifteen top-level nodes, leaving out the node skipNode (0: none).
std::string WindowScript(int skipNode = 0);
// An icon script; a range of 0, 0 leaves its two properties out.
std::string IconScript(int start, int end, int smallStart, int smallEnd);

// A window that records what it is notified of, and may act from inside OnNotify.
class RecordingWnd : public IClanWnd {
 public:
  struct Call {
    unsigned id;
    const void* data;
    uintptr_t extra;
    std::vector<uint8_t> bytes;  // a copy of data when extra is its length (payload messages)
  };

  int Create(XWindow*, IResObject*, int) override { return 1; }
  void Show(bool) override {}
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // Copies extra bytes of data for these ids (messages whose extra is the payload length).
  void CopyPayloads() { m_copyPayloads = true; }
  void SetSink(ClanRequestSink* requestSink) { sink = requestSink; }
  std::function<void(unsigned id)> onNotify;

  std::vector<Call> calls;
  size_t CountOf(unsigned id) const;

 private:
  bool m_copyPayloads = false;
};

class CoreTest : public ::testing::Test {
 public:
  CoreTest();
  ~CoreTest() override;

  // Starts the module through its export; the answer of getKinhallInstance.
  int Start();
  // Starts and expects success.
  void StartOrFail();
  Kinhall& Module() { return *Kinhall::Current(); }
  ClanController& Controller() { return *Module().GetController(); }
  ClanWndMgr& Windows() { return *Module().GetWindowManager(); }
  ClanRequestSink& RequestSink() { return *Module().GetRequestSink(); }

  // One inbound block [id][code][payload] through the host's message service.
  int Deliver(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload = {});
  // The payloads of the frames sent with (class, id), oldest first.
  std::vector<std::vector<uint8_t>> Sent(uint16_t id, uint16_t messageClass = 10);
  // The notices shown (GBK texts), oldest first.
  std::vector<std::string> Notices();
  // Whether a log line holds the UTF-8 text (converted to GBK).
  bool Logged(const std::string& utf8);
  // The conversion-error line of a source line and file.
  static std::string ConversionLine(int line, const char* file);

  // The number of log lines that are exactly text (GBK) in that colour, with 9, 0, 1, 1.
  size_t LogLinesExactly(const std::string& text, uint32_t colour);
  // Serves the two script files from memory instead of the data folder.
  void UseScripts(const std::string& windowXml, const std::string& iconXml);

  // A complete member list (header, entries, complete) led by leaderId.
  void LoadMembers(const std::vector<MemberSpec>& members, uint32_t leaderId);

  static constexpr uint32_t kPlayer = sandbox::SandboxHost::kDefaultPlayerId;

  sandbox::SandboxHost host;
  IKinhall* module = nullptr;
};

}  // namespace coretest
