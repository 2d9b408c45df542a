// What the module-core tests share: a sandbox host with the project's scripts and clan icons, the
// module started through its export, wire builders, and a window that records its notifications.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "sandbox/host/SandboxHost.h"
#include "tests/support/ModuleTest.h"
#include "tests/support/WireBytes.h"

namespace coretest {

using testsupport::Bytes;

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
std::string WindowScript(int skipNode = 0, int skipControl = 0);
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

class CoreTest : public testsupport::ModuleTest {
 public:
  CoreTest();
  ~CoreTest() override;

  // Starts and expects success.
  void StartOrFail();
  ClanController& Controller() { return *Module().GetController(); }
  ClanRequestSink& RequestSink() { return *Module().GetRequestSink(); }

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
};

}  // namespace coretest
