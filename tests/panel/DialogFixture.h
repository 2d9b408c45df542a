// What the tests of the clan dialogs share besides the panel fixture: typing, clicking a cell of
// any list (scrolled into view with the mouse wheel first), starting again with another icon
// table, and the home clan of these tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/panel/PanelFixture.h"

namespace paneltest {

class DialogTest : public PanelTest {
 public:
  // Types text into the focused window, byte by byte as the keyboard delivers GBK.
  void Type(const std::string& text);
  // Clicks a control and types into it (a click on an edit box puts the caret at the click).
  void TypeInto(int control, const std::string& text);
  // A left click in the middle of the cell (row, col) of the list with that id, where a press
  // reaches it (a check cell's box); the row is scrolled into view first.
  void ClickCell(int listId, int row, int col);
  // Scrolls the list until row is among the visible rows.
  void ScrollTo(ListCtrl& list, int row);
  // Starts the module again with an icon script naming the large icons 1001 to 1000 + count (the
  // host has icon resources for all of them: the project's images, repeated beyond 1016).
  void RestartWithIcons(int count);
  // The row of the list whose key cell carries memberId, -1 when none.
  int RowOfId(int listId, uint32_t memberId);
};

}  // namespace paneltest
