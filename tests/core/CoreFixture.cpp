/*
 * Builds the binary payloads and XML scripts the core tests feed to the module, and holds the
 * bodies of the recording window and the fixture. The payload builders fill wire structs, with
 * fixed values where a test has no say, and leave the byte layout to testsupport. WindowScript
 * walks the window nodes and draws each one's controls from a branch of its own, WindowControls or
 * DialogControls, so a test can drop one node or one control and see how the module copes. The
 * fixture starts and stops the module around each test, delivers payloads and searches the host's
 * log.
 */
#include "tests/core/CoreFixture.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/bedrock/SysLog.h"
#include "platform/win32/TestClock.h"
#include "tests/support/Gbk.h"

namespace coretest {

namespace {

// The core tests' members as the wire carries them: profession 3 and a kept field of 0xCAFE.
testsupport::WireMember ToWire(const MemberSpec& m) {
  testsupport::WireMember w;
  w.id = m.id;
  w.name = m.name;
  w.secondText = m.secondText;
  w.level = m.level;
  w.profession = 3;
  w.rights = m.rights;
  w.kept = 0xCAFE;
  w.online = m.online;
  w.activity = m.activity;
  w.position = m.position;
  return w;
}

}  // namespace

std::vector<uint8_t> MemberList(uint8_t flags, const std::vector<MemberSpec>& members,
                                uint16_t icon, const std::string& clanName, uint32_t leaderId) {
  // The flags go through unchanged, and the icon, name and leader are passed along even when flag
  // 2 is not set.
  std::vector<testsupport::WireMember> wire;
  for (const MemberSpec& m : members) wire.push_back(ToWire(m));
  return testsupport::MemberListPayload(flags, wire, icon, clanName, leaderId);
}

std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, const std::string& leaderName,
                                       const std::vector<std::string>& customTitles,
                                       const std::string& declaration, const std::string& daily,
                                       uint32_t clanKey) {
  testsupport::WireClanRecord r;
  r.leaderId = leaderId;
  r.leaderName = leaderName;
  // The two counts are fixed and independent of any member list a test loads, so a test may expect
  // exactly 12 and 5.
  r.memberCount = 12;
  r.onlineCount = 5;
  r.customTitles = customTitles;
  r.declaration = declaration;
  r.daily = daily;
  r.clanKey = clanKey;
  return testsupport::ClanRecordPayload(r);
}

namespace {

// The controls the founding dialogs, the text input, the positions chart, the unit list and the
// rights windows need, by the node of their window.
std::string DialogControls(int node, int skipControl) {
  // Returns an empty string for a node that has no controls here. A skipControl of 0 matches no
  // id, so nothing is left out.
  struct Control {
    int node;
    int id;
    const char* type;
  };
  static const Control kControls[] = {
      {30000, 30001, "button"},       {30000, 30002, "button"},
      {30000, 30003, "button"},       {30000, 30004, "edit"},
      {30000, 30005, "edit"},         {30000, 30009, "button"},
      {30000, 30010, "button"},       {30000, 30011, "radioiconbox"},
      {30000, 30012, "radioiconbox"}, {30000, 30013, "radioiconbox"},
      {120000, 120002, "edit"},       {120000, 120003, "button"},
      {120000, 120004, "button"},     {150000, 150001, "static"},
      {150000, 150002, "edit"},       {150000, 150003, "button"},
      {150000, 150004, "button"},     {140000, 140001, "button"},
      {90000, 90001, "button"},       {90000, 90003, "edit"},
      {90000, 90005, "button"},       {90000, 90007, "button"},
      {90000, 90008, "button"},       {90000, 90009, "button"},
      {80000, 80001, "button"},       {80000, 80004, "button"},
      {80000, 80005, "button"},
  };
  std::string xml;
  // The element is left open after its rect; body must close it, either with "/>" or with ">", the
  // children and the end tag. Skipping an id therefore drops its children too.
  const auto add = [&xml, skipControl](int id, const std::string& type, const std::string& body) {
    if (id == skipControl) return;
    xml += "    <" + type + " id=\"" + std::to_string(id) + "\" rect=\"0,0,30,30\"" + body;
  };
  for (const Control& c : kControls) {
    if (c.node == node) add(c.id, c.type, "/>\n");
  }
  const std::string column = "      <Column caption=\"c\"/>\n";
  if (node == 90000) {
    for (int id : {90020, 90021, 90022, 90023, 90024, 90040, 90041, 90042, 90043, 90044}) {
      add(id, "checkbox", "/>\n");
    }
  } else if (node == 80000) {
    // Seven columns in all: two plain ones, then five with itemtype 1.
    std::string columns = column + column;
    for (int k = 0; k < 5; ++k) columns += "      <Column caption=\"r\" itemtype=\"1\"/>\n";
    add(80003, "listctrl", ">\n" + columns + "    </listctrl>\n");
  } else if (node == 140000) {
    add(140002, "listctrl", ">\n" + column + column + column + column + "    </listctrl>\n");
  } else if (node == 130000) {
    add(130001, "button", "/>\n");
    add(130002, "button", "/>\n");
    // Ids are 130000 + row * 100 + k. Row 4 gives button 130401 and static 130402; row 5 is the
    // exception, with 130502 a button as well; rows 7 to 9 add a static, such as 130703.
    for (int row = 4; row <= 9; ++row) {
      const int base = 130000 + row * 100;
      add(base + 1, "button", "/>\n");
      add(base + 2, base == 130500 ? "button" : "static", "/>\n");
      if (row >= 7) add(base + 3, "static", "/>\n");
    }
    // Units 10 to 12 and 16 to 18 get two statics (131001 and 131002 for unit 10); 13 to 15 and 19
    // to 21 get a single button (131301 for unit 13).
    for (int unit = 10; unit <= 21; ++unit) {
      const int base = 130000 + unit * 100;
      if (unit <= 12 || (unit >= 16 && unit <= 18)) {
        add(base + 1, "static", "/>\n");
        add(base + 2, "static", "/>\n");
      } else {
        add(base + 1, "button", "/>\n");
      }
    }
  }
  return xml;
}

// The controls the other windows fail without, one line each (id first), by window node.
struct NodeControls {
  int node;
  std::vector<std::pair<int, const char*>> controls;
};

// The elements carry no id of their own: WindowControls adds it from the number beside them, so
// the number compared with skipControl and the one written cannot differ.
const NodeControls kNodeControls[] = {
    {40000,
     {{40001, "<B type=\"button\" rect=\"0,0,10,10\"/>"},
      {40003, "<B type=\"button\" rect=\"0,10,10,10\"/>"},
      {40004,
       "<listctrl rect=\"0,20,100,40\"><A caption=\"a\"/><B caption=\"b\"/><C "
       "caption=\"c\"/><D caption=\"d\"/></listctrl>"},
      {40006, "<staticbox rect=\"0,60,100,30\"/>"},
      {40007, "<B type=\"button\" rect=\"20,0,10,10\"/>"},
      {40008, "<B type=\"button\" rect=\"30,0,10,10\"/>"}}},
    {50000,
     {{50002, "<E type=\"edit\" rect=\"0,0,100,10\"/>"},
      {50003, "<B type=\"button\" rect=\"0,10,10,10\"/>"},
      {50004, "<B type=\"button\" rect=\"10,10,10,10\"/>"},
      {50005, "<B type=\"button\" rect=\"20,10,10,10\"/>"}}},
    {60000,
     {{60001, "<staticbox rect=\"0,0,100,30\"/>"},
      {60002, "<C type=\"checkbox\" rect=\"0,30,10,10\"/>"},
      {60003, "<B type=\"button\" rect=\"0,40,10,10\"/>"},
      {60004, "<B type=\"button\" rect=\"10,40,10,10\"/>"}}},
    {70000,
     {{70001, "<B type=\"button\" rect=\"0,0,10,10\"/>"},
      {70002, "<staticbox rect=\"0,10,100,30\"/>"},
      {70004, "<B type=\"button\" rect=\"10,0,10,10\"/>"}}},
};

std::string WindowControls(int node, int skipControl) {
  std::string xml;
  for (const NodeControls& entry : kNodeControls) {
    if (entry.node != node) continue;
    for (const auto& [id, element] : entry.controls) {
      if (id == skipControl) continue;
      // The element's tag name ends at the first blank or '>': the id goes right after it.
      std::string line = element;
      // For 40006, "<staticbox rect=..." becomes "<staticbox id="40006" rect=...". Only the first
      // tag is touched, so the columns inside a listctrl get no id.
      line.insert(line.find_first_of(" >"), " id=\"" + std::to_string(id) + "\"");
      xml += "    " + line + "\n";
    }
  }
  return xml;
}

}  // namespace

std::string WindowScript(int skipNode, int skipControl) {
  std::string xml = "<ClanWnd>\n";
  for (int node = 10000; node <= 150000; node += 10000) {
    // A skipped node goes with all its controls. The default 0 is never reached by the loop, which
    // starts at 10000.
    if (node == skipNode) continue;
    xml += "  <Wnd id=\"" + std::to_string(node) +
           "\" type=\"generalmainwnd\" rect=\"0,0,200,100\" caption=\"窗口\">\n";
    // The panel and the editor fail without the controls they work with.
    if (node == 10000) {
      for (int id : {10001, 10010, 10020, 10030, 10040, 10050, 10060, 10070}) {
        if (id == skipControl) continue;
        xml += "    <B" + std::to_string(id) + " id=\"" + std::to_string(id) +
               "\" type=\"button\" rect=\"0,0,10,10\"/>\n";
      }
    } else if (node == 20000) {
      const char* const controls[] = {
          "    <Caption id=\"20001\" type=\"static\" rect=\"0,0,100,10\"/>\n",
          "    <Text id=\"20002\" type=\"edit\" rect=\"0,10,100,50\"/>\n",
          "    <Ok id=\"20003\" type=\"button\" rect=\"0,60,40,10\"/>\n",
          "    <Cancel id=\"20004\" type=\"button\" rect=\"50,60,40,10\"/>\n"};
      for (int i = 0; i < 4; ++i) {
        // The id is worked out from the index, so the array must stay in id order: index 2 is
        // 20003.
        if (20001 + i != skipControl) xml += controls[i];
      }
    } else if (node == 100000 || node == 110000) {
      // The battle notice (text 100003, accept 100001, close 100002) and the alliance dialog
      // (text 110001, yes 110002, no 110003).
      const int text = node == 100000 ? 100003 : 110001;
      const int first = node == 100000 ? 100001 : 110002;
      // The text comes first whatever its number: 100003, 100001, 100002 for the notice, but
      // 110001, 110002, 110003 for the alliance dialog.
      for (int id : {text, first, first + 1}) {
        if (id == skipControl) continue;
        xml += id == text
                   ? "    <staticbox id=\"" + std::to_string(id) + "\" rect=\"0,0,100,40\"/>\n"
                   : "    <B" + std::to_string(id) + " id=\"" + std::to_string(id) +
                         "\" type=\"button\" rect=\"0,50,40,10\"/>\n";
      }
    } else {
      xml += WindowControls(node, skipControl);
    }
    // Called for every node, yet it adds nothing to those filled above: the two sets of nodes do
    // not overlap, so no id is written twice.
    xml += DialogControls(node, skipControl);
    xml += "  </Wnd>\n";
  }
  return xml + "</ClanWnd>\n";
}

std::string IconScript(int start, int end, int smallStart, int smallEnd) {
  std::string xml = "<ClanIcon><IconRange id=\"100\"";
  // A pair is left out only when both ends are 0; a range of 0 to 5 is still written with its zero
  // start.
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
  // With extra at 100000 or more, or null data, the call is still recorded but its bytes stay
  // empty.
  if (m_copyPayloads && data && extra < 100000) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    call.bytes.assign(p, p + extra);
  }
  // Recorded before the callback runs, so a callback that triggers another notification finds this
  // call already counted, and the nested one is listed after it. The data pointer is kept as
  // received; after the notification, use bytes instead.
  calls.push_back(call);
  if (onNotify) onNotify(msgId);
  return 1;
}

size_t RecordingWnd::CountOf(unsigned id) const {
  size_t n = 0;
  for (const Call& c : calls) n += c.id == id ? 1 : 0;
  return n;
}

CoreTest::CoreTest() { ClearSysLog(); }

CoreTest::~CoreTest() {
  // The module stops first, while a clock set by the test is still in force; the real tick count
  // then returns for the next test.
  Stop();
  UseRealTickCount();
}

void CoreTest::StartOrFail() {
  // ASSERT leaves only this function. Called from SetUp, a failure keeps the test body from
  // running; called from a test body, the lines after the call would still run.
  ASSERT_EQ(Start(), 1);
  ASSERT_NE(module, nullptr);
}

bool CoreTest::Logged(const std::string& utf8) { return host.Log().Contains(Gbk(utf8)); }

std::string CoreTest::ConversionLine(int line, const char* file) {
  return Gbk("消息转换错误 ") + std::to_string(line) + "," + file;
}

size_t CoreTest::LogLinesExactly(const std::string& text, uint32_t colour) {
  size_t n = 0;
  for (const sandbox::LogLine& line : host.Log().Lines()) {
    // The whole line must be equal, unlike in Logged, and text must already be GBK, since nothing
    // is converted here.
    n += line.text == text && line.colour == colour && line.channel == 9 && line.flags == 0 &&
                 line.show == 1 && line.keep == 1
             ? 1
             : 0;
  }
  return n;
}

void CoreTest::UseScripts(const std::string& windowXml, const std::string& iconXml) {
  // Both scripts are replaced together, so a test that varies one must also pass a usable text for
  // the other.
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", windowXml);
  host.Scripts().SetScriptText("Data\\Scp\\ClanIcon.res", iconXml);
}

void CoreTest::LoadMembers(const std::vector<MemberSpec>& members, uint32_t leaderId) {
  // Flag 2 is needed for leaderId to travel in the header, and flag 4 to mark the list as
  // complete.
  Deliver(1033, 0, MemberList(2 | 4, members, 3, "Clan", leaderId));
}

}  // namespace coretest
