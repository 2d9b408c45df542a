// The controls' own virtual operations keep their order in the table of virtual operations, right
// after the toolkit window's. With GCC, Clang and MinGW a pointer to a virtual member function
// holds 1 + slot * sizeof(void*).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"
#include "widgets/RadioIconBox.h"
#include "widgets/StaticBox.h"

namespace {

template <class Pmf>
std::ptrdiff_t SlotOf(Pmf pmf) {
  struct Raw {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } raw;
  static_assert(sizeof(Pmf) == sizeof(Raw), "Itanium member function pointers");
  std::memcpy(&raw, &pmf, sizeof raw);
  EXPECT_EQ(raw.ptr & 1u, 1u) << "not a virtual function";
  return static_cast<std::ptrdiff_t>((raw.ptr - 1) / sizeof(void*));
}

void ExpectConsecutive(const std::vector<std::ptrdiff_t>& slots, std::ptrdiff_t afterBase) {
  ASSERT_FALSE(slots.empty());
  EXPECT_GT(slots[0], afterBase);
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], slots[0] + std::ptrdiff_t(i)) << i;
}

}  // namespace

TEST(SlotOrder, ListCtrl) {
  using L = ListCtrl;
  const std::vector<std::ptrdiff_t> slots = {
      SlotOf(&L::LoadProperty),      SlotOf(&L::InitParamList),    SlotOf(&L::DeleteAllItems),
      SlotOf(&L::GetItemCount),      SlotOf(&L::GetColumnCount),   SlotOf(&L::InsertItem),
      SlotOf(&L::SetItemText),       SlotOf(&L::SetItemBitmap),    SlotOf(&L::SetItemImage),
      SlotOf(&L::GetHeaderHeight),   SlotOf(&L::CalcVisibleCount), SlotOf(&L::DeleteItem),
      SlotOf(&L::FindItem),          SlotOf(&L::GetItemText),      SlotOf(&L::GetItemData),
      SlotOf(&L::GetItemDataStrict), SlotOf(&L::SetCurSel),        SlotOf(&L::SetCurSelAt),
      SlotOf(&L::GetCurSel),         SlotOf(&L::GetSortState),     SlotOf(&L::ResetSort),
      SlotOf(&L::SortItems),         SlotOf(&L::SetItemHeight),    SlotOf(&L::GetItemHeight),
      SlotOf(&L::HitTestItem),       SlotOf(&L::SortByHeader),     SlotOf(&L::HitTestCellColumn),
      SlotOf(&L::ToggleCheck),       SlotOf(&L::SetHeaderHover),   SlotOf(&L::IsCheckCell),
      SlotOf(&L::HitTestHeader),     SlotOf(&L::IsInHeader),       SlotOf(&L::GetScrollPos),
      SlotOf(&L::SetScrollPos),
  };
  ExpectConsecutive(slots, SlotOf(&XWindow::OnDraw));
  // The geometry base (XItemGeometry) takes no slot before them: the first follows the window's
  // last one.
  EXPECT_EQ(slots[0], SlotOf(&XWindow::OnDraw) + 1);
}

TEST(SlotOrder, MenuStaticBoxRadioIconBox) {
  using M = MenuCtrl;
  ExpectConsecutive({SlotOf(&M::InitParamList), SlotOf(&M::LoadProperty), SlotOf(&M::GetItemCount),
                     SlotOf(&M::GetItemCaption), SlotOf(&M::GetItemEnabled),
                     SlotOf(&M::SetItemEnabled), SlotOf(&M::Popup), SlotOf(&M::HitTestItem),
                     SlotOf(&M::SetHoverById), SlotOf(&M::AddChildMenu)},
                    SlotOf(&XWindow::OnDraw));
  ExpectConsecutive({SlotOf(&StaticBox::InitParamList), SlotOf(&StaticBox::LoadProperty)},
                    SlotOf(&XWindow::OnDraw));
  ExpectConsecutive({SlotOf(&RadioIconBox::InitParamList), SlotOf(&RadioIconBox::LoadProperty)},
                    SlotOf(&XWindow::OnDraw));
  // The first own slot of each control is the same: right after the window's last one.
  EXPECT_EQ(SlotOf(&M::InitParamList), SlotOf(&XWindow::OnDraw) + 1);
  EXPECT_EQ(SlotOf(&M::InitParamList), SlotOf(&ListCtrl::LoadProperty));
  EXPECT_EQ(SlotOf(&StaticBox::InitParamList), SlotOf(&ListCtrl::LoadProperty));
}

TEST(SlotOrder, TwoArgumentConnection) {
  // Target, destroy, invoke (no virtual destructor between them): where the toolkit's
  // one-argument connection has its invoke, in either ABI.
  EXPECT_EQ(SlotOf(&BasicConnection::GetTargetObject), 0);
  EXPECT_EQ(SlotOf(&BasicConnection::Destroy), 1);
  EXPECT_EQ(SlotOf(&BasicConnection2::Invoke), 2);
  EXPECT_EQ(SlotOf(&BasicConnection2::Invoke), SlotOf(&BasicConnection1::Invoke));
}
