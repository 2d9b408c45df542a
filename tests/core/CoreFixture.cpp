#include "tests/core/CoreFixture.h"

#include <cstring>

#include "platform/bedrock/SysLog.h"
#include "platform/win32/TestClock.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/Gbk.h"

namespace coretest {

Bytes& Bytes::U8(uint8_t v) {
  m_bytes.push_back(v);
  return *this;
}

Bytes& Bytes::U16(uint16_t v) {
  m_bytes.push_back(static_cast<uint8_t>(v));
  m_bytes.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

Bytes& Bytes::U32(uint32_t v) {
  for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return *this;
}

Bytes& Bytes::Text(const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) m_bytes.push_back(i < text.size() ? text[i] : 0);
  return *this;
}

Bytes& Bytes::Raw(const std::string& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes& Bytes::Zeros(size_t n) {
  m_bytes.insert(m_bytes.end(), n, 0);
  return *this;
}

Bytes& Bytes::Append(const std::vector<uint8_t>& bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

std::vector<uint8_t> MemberEntry(const MemberSpec& m) {
  Bytes b;
  b.U32(m.id).Text(m.name, 32).Text(m.secondText, 32).U16(static_cast<uint16_t>(m.level));
  b.U8(3).U32(m.rights).U32(0xCAFE).U8(m.online).U32(static_cast<uint32_t>(m.activity));
  b.U8(m.position);
  return b;
}

std::vector<uint8_t> MemberList(uint8_t flags, const std::vector<MemberSpec>& members,
                                uint16_t icon, const std::string& clanName, uint32_t leaderId) {
  Bytes b;
  b.U8(flags).U8(static_cast<uint8_t>(members.size()));
  if (flags & 2) b.U16(icon).Text(clanName, 32).U32(leaderId).Zeros(4);
  for (const MemberSpec& m : members) b.Append(MemberEntry(m));
  return b;
}

std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, const std::string& leaderName,
                                       const std::vector<std::string>& customTitles,
                                       const std::string& declaration, const std::string& daily,
                                       uint32_t clanKey) {
  Bytes b;
  b.U32(leaderId).Text(leaderName, 32).U16(12).U16(5);
  b.U16(static_cast<uint16_t>(declaration.size())).U16(static_cast<uint16_t>(daily.size()));
  b.U32(clanKey);
  for (size_t i = 0; i < 6; ++i) b.Text(i < customTitles.size() ? customTitles[i] : "", 32);
  b.Raw(declaration).Raw(daily);
  return b;
}

std::string WindowScript(int skipNode) {
  std::string xml = "<ClanWnd>\n";
  for (int node = 10000; node <= 150000; node += 10000) {
    if (node == skipNode) continue;
    xml += "  <Wnd id=\"" + std::to_string(node) +
           "\" type=\"generalmainwnd\" rect=\"0,0,200,100\" caption=\"窗口\"/>\n";
  }
  return xml + "</ClanWnd>\n";
}

std::string IconScript(int start, int end, int smallStart, int smallEnd) {
  std::string xml = "<ClanIcon><IconRange id=\"100\"";
  if (start || end) {
    xml +=
        " IconStartId=\"" + std::to_string(start) + "\" IconEndId=\"" + std::to_string(end) + "\"";
  }
  if (smallStart || smallEnd) {
    xml += " SmallIconStartId=\"" + std::to_string(smallStart) + "\" SmallIconEndId=\"" +
           std::to_string(smallEnd) + "\"";
  }
  return xml + "/></ClanIcon>";
}

int RecordingWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  Call call{msgId, data, extra, {}};
  if (m_copyPayloads && data && extra < 100000) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    call.bytes.assign(p, p + extra);
  }
  calls.push_back(call);
  if (onNotify) onNotify(msgId);
  return 1;
}

size_t RecordingWnd::CountOf(unsigned id) const {
  size_t n = 0;
  for (const Call& c : calls) n += c.id == id ? 1 : 0;
  return n;
}

CoreTest::CoreTest() {
  host.SetQuiet(true);
  testsupport::AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
  ClearSysLog();
}

CoreTest::~CoreTest() {
  if (Kinhall* current = Kinhall::Current()) current->Release();
  UseRealTickCount();
}

int CoreTest::Start() { return getKinhallInstance(1, &host, &module); }

void CoreTest::StartOrFail() {
  ASSERT_EQ(Start(), 1);
  ASSERT_NE(module, nullptr);
}

int CoreTest::Deliver(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload) {
  Bytes block;
  block.U16(id).U16(code).Append(payload);
  return host.Messages().Deliver(block.vec().data(), static_cast<int>(block.size()));
}

std::vector<std::vector<uint8_t>> CoreTest::Sent(uint16_t id, uint16_t messageClass) {
  std::vector<std::vector<uint8_t>> payloads;
  for (const sandbox::Frame* frame : host.Connection().FramesWith(messageClass, id)) {
    payloads.push_back(frame->Payload());
  }
  return payloads;
}

std::vector<std::string> CoreTest::Notices() {
  std::vector<std::string> texts;
  for (const sandbox::Notice& n : host.Events().Notices()) {
    texts.push_back(n.text);
  }
  return texts;
}

bool CoreTest::Logged(const std::string& utf8) { return host.Log().Contains(Gbk(utf8)); }

std::string CoreTest::ConversionLine(int line, const char* file) {
  return Gbk("消息转换错误 ") + std::to_string(line) + "," + file;
}

size_t CoreTest::LogLinesExactly(const std::string& text, uint32_t colour) {
  size_t n = 0;
  for (const sandbox::LogLine& line : host.Log().Lines()) {
    n += line.text == text && line.colour == colour && line.channel == 9 && line.flags == 0 &&
                 line.show == 1 && line.keep == 1
             ? 1
             : 0;
  }
  return n;
}

void CoreTest::UseScripts(const std::string& windowXml, const std::string& iconXml) {
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", windowXml);
  host.Scripts().SetScriptText("Data\\Scp\\ClanIcon.res", iconXml);
}

void CoreTest::LoadMembers(const std::vector<MemberSpec>& members, uint32_t leaderId) {
  Deliver(1033, 0, MemberList(2 | 4, members, 3, "Clan", leaderId));
}

}  // namespace coretest
