// The list control at 100, 1,000 and 10,000 rows of a seven-column member list: inserting the rows
// (per-row cost), sorting by a text and by a value column (against std::sort of the same rows with
// the same comparison, in the same run), and one frame with the list scrolled to the middle
// (against a memset of the same surface). A frame draws only the rows in view, so its cost must not
// grow with the row count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchCounters.h"
#include "host/trellis/Trellis.h"
#include "sandbox/host/ScriptLoader.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListCtrl.h"
#include "widgets/ListSort.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Name, two level columns, position title, contribution (a value column: type 4 cells hold only
// their numbers), online flag, note. "名字", "等级", "职位", "贡献", "在线", "备注" in UTF-8.
const char* const kListScript =
    "<script><w><listctrl id='1' rect='20,20,560,400' itemheight='18'>"
    "<c caption='名字' colwith='120' sortable='1'/>"
    "<c caption='等级' colwith='40' sortable='1' aligntype='1'/>"
    "<c caption='' colwith='40' sortable='1' aligntype='1'/>"
    "<c caption='职位' colwith='80' sortable='1'/>"
    "<c caption='贡献' colwith='60' sortable='1' itemtype='4'/>"
    "<c caption='在线' colwith='40' sortable='1' itemtype='2'/>"
    "<c caption='备注' colwith='120'/>"
    "</listctrl></w></script>";

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 4;

// GBK: "成员" + a number, a title, a note long enough to be cut with dots.
struct MemberTexts {
  std::vector<std::string> names;
  std::vector<std::string> levels;
  std::vector<int> values;
};

MemberTexts MakeMembers(int count) {
  std::mt19937 random(42);
  MemberTexts texts;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "\xB3\xC9\xD4\xB1%06u",
                  static_cast<unsigned>(random() % 1000000));
    texts.names.push_back(name);
    char level[8];
    std::snprintf(level, sizeof level, "%3d", static_cast<int>(random() % 120) + 1);
    texts.levels.push_back(level);
    texts.values.push_back(static_cast<int>(random()));
  }
  return texts;
}

class ListBench {
 public:
  ListBench() {
    m_desktop = CTrellisHelper::GetGameDesktop();
    m_desktop->DestroyAllWindows();
    m_desktop->SetSize(kWidth, kHeight);
    m_root = new XWindow();
    const RECT rc{0, 0, kWidth, kHeight};
    m_root->SetWindowPos(&rc);
    m_desktop->AddWindow(m_root);
    m_loader.SetQuiet(true);
    sandbox::ScriptFile* file = m_loader.LoadFromString(kListScript);
    if (file != nullptr) ControlFactory::CreateChildren(m_root, file->Node(0), nullptr);
    m_list = dynamic_cast<ListCtrl*>(m_root->FindWindowByID(1));
  }
  ~ListBench() { m_desktop->DestroyAllWindows(); }

  // Whether the list was built; the benchmark is skipped when it was not.
  bool ReadyFor(benchmark::State& state) const {
    if (m_list == nullptr) state.SkipWithError("the list did not build");
    return m_list != nullptr;
  }
  ListCtrl* List() { return m_list; }
  XDesktop* Desktop() { return m_desktop; }

  void Fill(const MemberTexts& texts) {
    m_list->DeleteAllItems();
    const int count = static_cast<int>(texts.names.size());
    for (int i = 0; i < count; ++i) {
      m_list->InsertItem(-1, texts.names[i].c_str(), i, i == 0);
      m_list->SetItemText(i, 1, texts.levels[i].c_str(), 0);
      m_list->SetItemText(i, 3, "\xB3\xC9\xD4\xB1", 0);  // "成员"
      m_list->SetItemImage(i, kValueColumn, texts.values[i]);
      m_list->SetItemImage(i, 5, i % 2);
      m_list->SetItemText(i, 6,
                          "\xD5\xE2\xCA\xC7\xD2\xBB\xB8\xF6\xBA\xDC\xB3\xA4\xB5\xC4\xB1\xB8"
                          "\xD7\xA2\xCE\xC4\xD7\xD6",
                          0);  // a long note, cut with dots
    }
  }

 private:
  XDesktop* m_desktop;
  XWindow* m_root;
  sandbox::ScriptLoader m_loader;
  ListCtrl* m_list = nullptr;
};

void BM_InsertRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListBench bench;
  if (!bench.ReadyFor(state)) return;
  const MemberTexts texts = MakeMembers(rows);
  for (auto _ : state) {
    bench.Fill(texts);
    benchmark::DoNotOptimize(bench.List()->GetItemCount());
  }
  SetTimePerItem(state, "per_row", rows);
}
BENCHMARK(BM_InsertRows)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each sort starts from the same shuffled rows (refilled outside the timing).
void SortBench(benchmark::State& state, int column) {
  const int rows = static_cast<int>(state.range(0));
  ListBench bench;
  if (!bench.ReadyFor(state)) return;
  const MemberTexts texts = MakeMembers(rows);
  for (auto _ : state) {
    state.PauseTiming();
    bench.Fill(texts);
    state.ResumeTiming();
    bench.List()->SortItems(column, true);
  }
  SetTimePerItem(state, "per_row", rows);
}

void BM_SortByText(benchmark::State& state) { SortBench(state, kNameColumn); }
BENCHMARK(BM_SortByText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_SortByValue(benchmark::State& state) { SortBench(state, kValueColumn); }
BENCHMARK(BM_SortByValue)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: std::sort of the same rows (seven texts and a value each, as a plain list of
// records would hold them) with the same comparison.
struct FloorRow {
  std::string texts[7];
  int value = 0;
};

void StdSortFloor(benchmark::State& state, int column, int itemType) {
  const int rows = static_cast<int>(state.range(0));
  const MemberTexts texts = MakeMembers(rows);
  std::vector<FloorRow> original(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    original[i].texts[kNameColumn] = texts.names[i];
    original[i].value = texts.values[i];
  }
  const auto less = [column, itemType](const FloorRow& a, const FloorRow& b) {
    if (itemType != kListItemText) {
      return static_cast<uint32_t>(a.value) < static_cast<uint32_t>(b.value);
    }
    const std::string& x = a.texts[column];
    const std::string& y = b.texts[column];
    return CompareListText(x.data(), x.size(), y.data(), y.size()) < 0;
  };
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<FloorRow> copy = original;
    state.ResumeTiming();
    std::sort(copy.begin(), copy.end(), less);
    benchmark::DoNotOptimize(copy.data());
  }
  SetTimePerItem(state, "per_row", rows);
}

void BM_StdSortFloorText(benchmark::State& state) {
  StdSortFloor(state, kNameColumn, kListItemText);
}
BENCHMARK(BM_StdSortFloorText)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StdSortFloorValue(benchmark::State& state) { StdSortFloor(state, kValueColumn, 4); }
BENCHMARK(BM_StdSortFloorValue)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of the list alone, scrolled to the middle with a row selected and a cut text hovered.
void BM_DrawFrame(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ListBench bench;
  if (!bench.ReadyFor(state)) return;
  bench.Fill(MakeMembers(rows));
  ListCtrl* list = bench.List();
  list->SetScrollPos(rows / 2);
  list->SetCurSel(rows / 2 + 3);
  const RECT& rc = list->GetWindowRect();
  RECT hovered{};
  list->GetRowRect(rows / 2 + 1, &hovered);
  bench.Desktop()->FeedMouseMove(POINT{rc.left + 400, (hovered.top + hovered.bottom) / 2});
  bench.Desktop()->RenderAll();
  for (auto _ : state) {
    list->InvalidRect();
    bench.Desktop()->Render();
    benchmark::ClobberMemory();
  }
  state.counters["rows_in_view"] = list->GetVisibleCount();
}
BENCHMARK(BM_DrawFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor of a frame: writing every byte of the surface once.
void BM_MemsetSurface(benchmark::State& state) {
  ListBench bench;
  IEasel* easel = bench.Desktop()->GetEasel();
  for (auto _ : state) {
    std::memset(static_cast<void*>(easel->GetBits()), 0x5A,
                static_cast<size_t>(easel->GetPitch()) * easel->GetHeight() * sizeof(WPixel));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetSurface)->Unit(benchmark::kMicrosecond);

}  // namespace
