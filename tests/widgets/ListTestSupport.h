// Helpers of the list control tests: a list built through the factory from XML, and a recorder
// of its signals.
#pragma once

#include <string>
#include <vector>

#include "tests/widgets/WidgetFixture.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListCtrl.h"

// Records "sel <row>" and "right <row> <x>,<y>" in the order the signals arrive.
class ListSignalLog : public SlotHolder {
 public:
  void Attach(ListCtrl* list);
  void OnSelChanged(int row);
  void OnRightClicked(int row, int point);
  std::vector<std::string> events;
};

class ListTest : public WidgetTest {
 protected:
  static constexpr int kListId = 50;
  // A list at (10, 10) - (310, 210) inside the root, built by the factory.
  ListCtrl* MakeList(const std::string& attributes, const std::string& columns);
  // Two text columns ("name" sortable, "level" sortable, right-aligned) and a check column.
  ListCtrl* MakeMemberList();
  // Appends rows whose key texts are the given ones and whose data is their index.
  void AddRows(ListCtrl* list, const std::vector<std::string>& keys);
  // The key texts in row order.
  std::vector<std::string> Keys(const ListCtrl* list);
  // Places from the list's own geometry (ListInputTest.GeometryFollowsTheFrame pins it).
  // A point in the middle of visible row slot `slot` (0 = first visible; slots past the rows in
  // view continue at the row height), at x.
  POINT RowPoint(const ListCtrl* list, int slot, int x) const;
  // A point in the header cell of a column.
  POINT HeaderPoint(const ListCtrl* list, int col) const;
  // Where the list draws the top of visible row slot `slot`.
  int RowTop(const ListCtrl* list, int slot) const;
};
