/*
 * Builds list controls from script XML, fills them with keyed rows, works out points to click from
 * the list's own geometry and writes its signals down as text. Attach gives the list heap-made
 * connections that call back into the log when a signal fires. Failed steps are reported with
 * EXPECT, so a helper still runs on and returns.
 */
#include "tests/widgets/ListTestSupport.h"

namespace {

template <class T>
class Member1 final : public BasicConnection1 {
 public:
  Member1(T* target, void (T::*fn)(int)) : BasicConnection1(target), m_target(target), m_fn(fn) {}
  // The object frees itself, so it must be made with new, as Attach does.
  void Destroy() override { delete this; }
  void Invoke(uint32_t arg) override { (m_target->*m_fn)(static_cast<int>(arg)); }

 private:
  T* m_target;
  void (T::*m_fn)(int);
};

}  // namespace

void ListSignalLog::Attach(ListCtrl* list) {
  list->SelChanged.connect(new Member1<ListSignalLog>(this, &ListSignalLog::OnSelChanged));
  list->RightClicked.connect(
      new MemberConnection2<ListSignalLog>(this, &ListSignalLog::OnRightClicked));
}

void ListSignalLog::OnSelChanged(int row) { events.push_back("sel " + std::to_string(row)); }

void ListSignalLog::OnRightClicked(int row, int point) {
  // x sits in the low 16 bits and y in the high 16: 0x00500014 is logged as "20,80". The unsigned
  // type keeps the shift from bringing in sign bits.
  const uint32_t packed = static_cast<uint32_t>(point);
  events.push_back("right " + std::to_string(row) + " " + std::to_string(packed & 0xFFFF) + "," +
                   std::to_string(packed >> 16));
}

ListCtrl* ListTest::MakeList(const std::string& attributes, const std::string& columns) {
  IResObject* node = Parse("<script><w id='1'><listctrl id='50' rect='10,10,300,200' " +
                           attributes + ">" + columns + "</listctrl></w></script>");
  EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
  return dynamic_cast<ListCtrl*>(m_root->FindWindowByID(kListId));
}

ListCtrl* ListTest::MakeMemberList() {
  return MakeList("itemheight='20'",
                  "<c caption='name' colwith='100' sortable='1'/>"
                  "<c caption='level' colwith='60' sortable='1' aligntype='1'/>"
                  "<c caption='note' colwith='60'/>");
}

void ListTest::AddRows(ListCtrl* list, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    // The data is the count before the insert, so a second call goes on numbering where the first
    // one stopped.
    EXPECT_TRUE(list->InsertItem(-1, key.c_str(), list->GetItemCount(), false));
  }
}

std::vector<std::string> ListTest::Keys(const ListCtrl* list) {
  std::vector<std::string> keys;
  for (int row = 0; row < list->GetItemCount(); ++row) keys.push_back(list->GetItemText(row, -1));
  return keys;
}

POINT ListTest::RowPoint(const ListCtrl* list, int slot, int x) const {
  return POINT{x, RowTop(list, slot) + list->GetItemHeight() / 2};
}

POINT ListTest::HeaderPoint(const ListCtrl* list, int col) const {
  RECT cell{};
  EXPECT_TRUE(list->GetHeaderCellRect(col, &cell)) << "column " << col;
  return POINT{cell.left + 5, (cell.top + cell.bottom) / 2};
}

int ListTest::RowTop(const ListCtrl* list, int slot) const {
  return list->GetRowsTop() + slot * list->GetItemHeight();
}
