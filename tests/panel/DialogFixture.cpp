/*
 * Drives the dialogs through the desktop's simulated mouse and keyboard, so a test reaches a
 * control by the same input a player gives. A cell click first wheels the row into view, then aims
 * at the rectangle the list reports for that cell. The icon restart replaces the icon script while
 * the module is stopped, so the next start reads the new range.
 */
#include "tests/panel/DialogFixture.h"

#include "widgets/ListCtrl.h"

namespace paneltest {

void DialogTest::Type(const std::string& text) {
  for (unsigned char c : text) Desktop().FeedChar(c);
}

void DialogTest::TypeInto(int control, const std::string& text) {
  ClickControl(control);
  Type(text);
}

void DialogTest::ScrollTo(ListCtrl& list, int row) {
  const RECT& rc = list.GetWindowRect();
  const POINT middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  // With five rows visible from row 4, row 12 is past the end (12 >= 9) and wheels down; row 3
  // wheels up.
  for (int guard = 0; guard < 100000; ++guard) {
    const int first = list.GetScrollPos();
    if (row < first) {
      Desktop().FeedMouseWheel(1, middle);
    } else if (row >= first + list.GetVisibleCount()) {
      Desktop().FeedMouseWheel(-1, middle);
    } else {
      return;
    }
    if (list.GetScrollPos() == first) break;  // the wheel moves it no further
  }
  ADD_FAILURE() << "row " << row << " cannot be scrolled into view";
}

void DialogTest::ClickCell(int listId, int row, int col) {
  ListCtrl* list = Control<ListCtrl>(listId);
  ASSERT_NE(list, nullptr);
  ScrollTo(*list, row);
  RECT target{};
  ASSERT_TRUE(list->GetCellTargetRect(row, col, &target)) << "cell " << row << ", " << col;
  Desktop().Click(POINT{(target.left + target.right) / 2, (target.top + target.bottom) / 2});
}

void DialogTest::RestartWithIcons(int count) {
  Stop();
  const uint32_t firstId = 1001;
  IResource* first = host.Resources().Get(17, &firstId, sizeof firstId);
  ASSERT_NE(first, nullptr);
  IBitmap* image = first->GetBitmap();
  // The loop adds only what the host lacks: a count of 20 adds 1017 to 1020, a count of 16 or less
  // adds nothing.
  for (int id = 1017; id <= 1000 + count; ++id) host.Resources().AddClanIcon(id, image);
  host.Scripts().Forget("Data\\Scp\\ClanIcon.res");
  host.Scripts().SetScriptText("Data\\Scp\\ClanIcon.res",
                               "<ClanIcon><IconRange id=\"100\" IconStartId=\"1001\" IconEndId=\"" +
                                   std::to_string(1000 + count) + "\"/></ClanIcon>");
  ASSERT_EQ(Start(), 1);
}

int DialogTest::RowOfId(int listId, uint32_t memberId) {
  ListCtrl* list = Control<ListCtrl>(listId);
  for (int row = 0; list && row < list->GetItemCount(); ++row) {
    // A missing list ends the loop before its first pass, so it also gives -1.
    if (static_cast<uint32_t>(list->GetItemData(row, 0)) == memberId) return row;
  }
  return -1;
}

}  // namespace paneltest
