/*
 * Runs the module inside a simulated host and desktop and gives the panel tests their shared ways
 * of feeding it and reading it back. Clan data goes in as server messages: the payload builders
 * turn short test structures into wire records, and LoadClan delivers the 1035 record before the
 * 1033 list. Input goes through the desktop, with clicks worked out from the current rectangles of
 * windows, rows and menu items, so a target must be on view when it is clicked. The constructor
 * starts the module and the destructor stops it; RestartWith does both again around a changed
 * window script.
 */
#include "tests/panel/PanelFixture.h"

#include <fstream>
#include <sstream>

#include "SrcClient/Kinhall/kit/ClanPageBase.h"

#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"
#include "widgets/StaticBox.h"

namespace paneltest {

std::vector<uint8_t> MemberListPayload(uint8_t flags, const std::vector<Member>& members,
                                       uint16_t icon, const std::string& clanName,
                                       uint32_t leaderId) {
  std::vector<testsupport::WireMember> wire;
  for (const Member& m : members) {
    testsupport::WireMember w;
    w.id = m.id;
    w.name = m.name;
    w.level = m.level;
    // The wire field is one byte wide, so only the low eight bits of the profession are sent.
    w.profession = static_cast<uint8_t>(m.profession);
    w.rights = m.rights;
    w.online = m.online;
    w.activity = m.activity;
    w.position = m.position;
    wire.push_back(w);
  }
  return testsupport::MemberListPayload(flags, wire, icon, clanName, leaderId);
}

std::vector<uint8_t> ClanRecordPayload(uint32_t leaderId, int16_t members, int16_t online,
                                       const std::string& declaration, const std::string& daily,
                                       uint32_t clanKey) {
  // Only these fields are filled; a test that needs others, such as custom titles, builds its own
  // record.
  testsupport::WireClanRecord r;
  r.leaderId = leaderId;
  r.leaderName = "Leader";
  r.memberCount = members;
  r.onlineCount = online;
  r.declaration = declaration;
  r.daily = daily;
  r.clanKey = clanKey;
  return testsupport::ClanRecordPayload(r);
}

std::string ViewText(StaticBox* view) {
  std::string text;
  XItemContainer* lines = view->GetContainer();
  for (int line = 0; line < lines->GetLineCount(); ++line) {
    // The break goes between lines, so the text has none at its end, while an empty line still
    // shows as a break.
    if (line > 0) text += "\n";
    for (int i = 0; i < lines->GetItemCount(line); ++i) {
      if (const XItemText* item = dynamic_cast<const XItemText*>(lines->GetItem(line, i))) {
        text += item->GetText();
      }
    }
  }
  return text;
}

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

PanelTest::PanelTest() {
  // The data root is set before Start, so that whatever is loaded during it comes from the test
  // data.
  CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
  // An ASSERT contains a return and cannot stand in a constructor, hence EXPECT.
  EXPECT_EQ(Start(), 1);
}

PanelTest::~PanelTest() {
  Stop();
  // The loader is a singleton that outlives the fixture, so its root is put back once the module
  // has stopped.
  CImageLoader::GetInstance()->SetDataRoot("");
}

ListCtrl& PanelTest::MemberList() { return *Control<ListCtrl>(10205); }

MenuCtrl& PanelTest::Menu(int id) { return *Control<MenuCtrl>(id); }

void PanelTest::LoadClan(const std::vector<Member>& members, uint32_t leaderId,
                         const std::string& declaration, const std::string& daily, uint16_t icon) {
  int16_t online = 0;
  // The record's online count is taken from the members' flags, so it agrees with the list sent
  // after it.
  for (const Member& m : members) online += m.online ? 1 : 0;
  Deliver(1035, 0,
          ClanRecordPayload(leaderId, static_cast<int16_t>(members.size()), online, declaration,
                            daily, kClanKey));
  Deliver(1033, 0, MemberListPayload(2 | 4, members, icon, "Clan", leaderId));
}

void PanelTest::Click(XWindow* window, int button) {
  ASSERT_NE(window, nullptr);
  const RECT& rc = window->GetWindowRect();
  // The click goes to a point on the desktop and not to the window itself, so it passes through
  // the ordinary mouse handling.
  Desktop().Click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, button);
}

void PanelTest::ClickControl(int id, int button) { Click(Control<XWindow>(id), button); }

void PanelTest::ClickRow(int row, int button) {
  RECT band{};
  ASSERT_TRUE(MemberList().GetRowRect(row, &band)) << "row " << row << " is not in view";
  Desktop().Click(POINT{band.left + 16, (band.top + band.bottom) / 2}, button);
}

void PanelTest::ClickMenuItem(int menuId, int itemId) {
  MenuCtrl& menu = Menu(menuId);
  ASSERT_TRUE(menu.IsVisible()) << "menu " << menuId << " is not up";
  for (int i = 0; i < menu.GetItemCount(); ++i) {
    // Items are matched by id, so a test does not depend on their order in the menu.
    if (menu.GetItem(i)->id != itemId) continue;
    RECT row{};
    ASSERT_TRUE(menu.GetItemRect(i, &row));
    Desktop().Click(POINT{row.left + 18, (row.top + row.bottom) / 2});
    return;
  }
  FAIL() << "menu " << menuId << " has no item " << itemId;
}

std::vector<std::string> PanelTest::Questions() {
  std::vector<std::string> texts;
  for (const sandbox::MessageBox& box : host.Ui().Boxes()) texts.push_back(box.text);
  return texts;
}

int PanelTest::RowOf(uint32_t memberId) {
  ListCtrl& list = MemberList();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    // Sorting, filtering and rebuilding move the rows, so look the row up again after each. A
    // hidden member gives -1, and an id listed twice gives its upper row.
    if (static_cast<uint32_t>(list.GetItemData(row, 0)) == memberId) return row;
  }
  return -1;
}

XWindow* PanelTest::VisiblePage() {
  XWindow* shown = nullptr;
  for (ClanPageBase* page : Panel().GetPages()) {
    if (!page->IsVisible()) continue;
    // A second visible page fails the test but does not stop the loop, which then returns the last
    // one; with no page visible the result is null.
    EXPECT_EQ(shown, nullptr) << "two pages are shown";
    shown = page;
  }
  return shown;
}

void PanelTest::RestartWith(const std::string& windowScript) {
  // The script is exchanged while the module is stopped, so the new start meets the changed text.
  Stop();
  host.Scripts().Forget("Data\\Scp\\ClanWnd.res");
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", windowScript);
  ASSERT_EQ(Start(), 1);
}

std::string PanelTest::ProjectWindowScript() {
  std::ifstream file(std::string(KINHALL_TEST_DATA_DIR) + "/Data/Scp/ClanWnd.res");
  std::ostringstream text;
  // If the file cannot be opened, nothing is copied and the result is an empty string.
  text << file.rdbuf();
  return text.str();
}

}  // namespace paneltest
