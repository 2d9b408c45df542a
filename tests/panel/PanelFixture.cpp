#include "tests/panel/PanelFixture.h"

#include <fstream>
#include <sstream>

#include "SrcClient/Kinhall/ClanPageBase.h"

#include "tests/support/ClanIcons.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

namespace paneltest {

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

std::vector<uint8_t> MemberEntry(const Member& m) {
  Bytes b;
  b.U32(m.id).Text(m.name, 32).Text("", 32).U16(static_cast<uint16_t>(m.level));
  b.U8(static_cast<uint8_t>(m.profession)).U32(m.rights).U32(0).U8(m.online);
  b.U32(static_cast<uint32_t>(m.activity)).U8(m.position);
  return b;
}

std::vector<uint8_t> MemberListPayload(uint8_t flags, const std::vector<Member>& members,
                                       uint16_t icon, const std::string& clanName,
                                       uint32_t leaderId) {
  Bytes b;
  b.U8(flags).U8(static_cast<uint8_t>(members.size()));
  if (flags & 2) b.U16(icon).Text(clanName, 32).U32(leaderId).Zeros(4);
  for (const Member& m : members) b.Append(MemberEntry(m));
  return b;
}

std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, int16_t members, int16_t online,
                                       const std::string& declaration, const std::string& daily,
                                       uint32_t clanKey) {
  Bytes b;
  b.U32(leaderId).Text("Leader", 32).U16(static_cast<uint16_t>(members));
  b.U16(static_cast<uint16_t>(online));
  b.U16(static_cast<uint16_t>(declaration.size())).U16(static_cast<uint16_t>(daily.size()));
  b.U32(clanKey).Zeros(6 * 32).Raw(declaration).Raw(daily);
  return b;
}

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

PanelTest::PanelTest() {
  host.SetQuiet(true);
  CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
  testsupport::AddClanIcons(host.Resources(), KINHALL_TEST_DATA_DIR);
  EXPECT_EQ(getKinhallInstance(1, &host, &module), 1);
}

PanelTest::~PanelTest() {
  if (Kinhall* current = Kinhall::Current()) current->Release();
  CImageLoader::GetInstance()->SetDataRoot("");
}

ListCtrl& PanelTest::MemberList() { return *Control<ListCtrl>(10205); }

MenuCtrl& PanelTest::Menu(int id) { return *Control<MenuCtrl>(id); }

void PanelTest::Deliver(uint16_t id, uint16_t code, const std::vector<uint8_t>& payload) {
  Bytes block;
  block.U16(id).U16(code).Append(payload);
  host.Messages().Deliver(block.vec().data(), static_cast<int>(block.vec().size()));
}

void PanelTest::LoadClan(const std::vector<Member>& members, uint32_t leaderId,
                         const std::string& declaration, const std::string& daily, uint16_t icon) {
  int16_t online = 0;
  for (const Member& m : members) online += m.online ? 1 : 0;
  Deliver(1035, 0,
          ClanRecordPayload(leaderId, static_cast<int16_t>(members.size()), online, declaration,
                            daily, kClanKey));
  Deliver(1033, 0, MemberListPayload(2 | 4, members, icon, "Clan", leaderId));
}

void PanelTest::Click(XWindow* window, int button) {
  ASSERT_NE(window, nullptr);
  const RECT& rc = window->GetWindowRect();
  Desktop().Click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, button);
}

void PanelTest::ClickControl(int id, int button) { Click(Control<XWindow>(id), button); }

void PanelTest::ClickRow(int row, int button) {
  ListCtrl& list = MemberList();
  const RECT& rc = list.GetWindowRect();
  const int y = rc.top + list.GetHeaderHeight() +
                (row - list.GetScrollPos()) * list.GetItemHeight() + list.GetItemHeight() / 2;
  Desktop().Click(POINT{rc.left + 20, y}, button);
}

void PanelTest::ClickMenuItem(int menuId, int itemId) {
  MenuCtrl& menu = Menu(menuId);
  ASSERT_TRUE(menu.IsVisible()) << "menu " << menuId << " is not up";
  for (int i = 0; i < menu.GetItemCount(); ++i) {
    if (menu.GetItem(i)->id != itemId) continue;
    const RECT& rc = menu.GetWindowRect();
    const int y = rc.top + 2 + i * menu.GetItemHeight() + menu.GetItemHeight() / 2;
    Desktop().Click(POINT{rc.left + 20, y});
    return;
  }
  FAIL() << "menu " << menuId << " has no item " << itemId;
}

std::vector<std::vector<uint8_t>> PanelTest::Sent(uint16_t id) {
  std::vector<std::vector<uint8_t>> payloads;
  for (const sandbox::Frame* frame : host.Connection().FramesWith(10, id)) {
    payloads.push_back(frame->Payload());
  }
  return payloads;
}

std::vector<std::string> PanelTest::Notices() {
  std::vector<std::string> texts;
  for (const sandbox::Notice& n : host.Events().Notices()) texts.push_back(n.text);
  return texts;
}

std::vector<std::string> PanelTest::Questions() {
  std::vector<std::string> texts;
  for (const sandbox::MessageBox& box : host.Ui().Boxes()) texts.push_back(box.text);
  return texts;
}

int PanelTest::RowOf(uint32_t memberId) {
  ListCtrl& list = MemberList();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (static_cast<uint32_t>(list.GetItemData(row, 0)) == memberId) return row;
  }
  return -1;
}

XWindow* PanelTest::VisiblePage() {
  XWindow* shown = nullptr;
  for (ClanPageBase* page : Panel().GetPages()) {
    if (!page->IsVisible()) continue;
    EXPECT_EQ(shown, nullptr) << "two pages are shown";
    shown = page;
  }
  return shown;
}

void PanelTest::RestartWith(const std::string& windowScript) {
  if (Kinhall* current = Kinhall::Current()) current->Release();
  host.Scripts().Forget("Data\\Scp\\ClanWnd.res");
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", windowScript);
  module = nullptr;
  ASSERT_EQ(getKinhallInstance(1, &host, &module), 1);
}

std::string PanelTest::ProjectWindowScript() {
  std::ifstream file(std::string(KINHALL_TEST_DATA_DIR) + "/Data/Scp/ClanWnd.res");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace paneltest
