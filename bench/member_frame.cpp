// One frame of a member list as the member page draws it, on an 800 x 600 surface: the page's
// list look (nine-grid skin, header strip, colours), seven columns of the member page's kinds
// (name, two level columns, position title, profession, activity, online state) 790 pixels wide,
// 30 rows in view scrolled to the middle, a selected row, and names and titles too wide for their
// cells cut with dots in every frame. The whole desktop is drawn each time (background, skin,
// header, rows). Lists of 100, 1,000 and 10,000 rows: a frame touches only the rows in view, so
// the time must stay flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "sandbox/host/ScriptLoader.h"
#include "tests/support/Gbk.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListCtrl.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kRowsInView = 30;

// The member page's list (colours, skin, header strip; see the clan window script) sized for 30
// rows of 18 pixels: (576 - header 17 - 10) / 18 = 30.
const char* const kListScript =
    "<script><w><listctrl id='1' rect='5,10,790,576' bitmap='Data\\Ui\\Clan\\skin_box.png'"
    " headerimg='Data\\Ui\\Clan\\list_header.png' itemheight='18' forecolor='255,226,160'"
    " itemforcolor='236,226,200' sortforecolor='255,245,200' headerhovingcolor='255,200,120'"
    " itemboxcolor='150,110,50' specItemforecolor='120,230,140' tipbgcolor='60,44,24'"
    " tipboxcolor='214,176,96'"
    " paramlist='0,0,8,8,8,0,8,8,16,0,8,8,0,8,8,8,16,8,8,8,0,16,8,8,8,16,8,8,16,16,8,8,8,8,8,8,8,8,"
    "8,8'>"
    "<Column caption='名称' colwith='150' sortable='1'/>"
    "<Column caption='等级' colwith='40' sortable='1' aligntype='2'/>"
    "<Column caption='进阶' colwith='40' sortable='1' aligntype='2'/>"
    "<Column caption='职位' colwith='120' sortable='1'/>"
    "<Column caption='职业' colwith='110' sortable='1' aligntype='2'/>"
    "<Column caption='活跃度' colwith='90' sortable='1' aligntype='1'/>"
    "<Column caption='状态' colwith='240' sortable='1' aligntype='2'/>"
    "</listctrl></w></script>";

struct Texts {
  std::vector<std::string> titles;
  std::vector<std::string> professions;
  std::string online;
  std::string offline;
};

const Texts& MemberTexts() {
  static const Texts texts = [] {
    Texts t;
    for (const char* title :
         {"成员", "副族长", "破军堂堂主", "破军堂一分堂堂主", "东部要塞军需官兼后勤总管",
          "禁卫军二队队员", "北境旗手与先锋营统领", "族长"}) {
      t.titles.push_back(Gbk(title));
    }
    for (const char* profession : {"新手", "战士", "法师", "道士", "射手", "刺客"}) {
      t.professions.push_back(Gbk(profession));
    }
    t.online = Gbk("在线");
    t.offline = Gbk("不在线");
    return t;
  }();
  return texts;
}

class FrameBench {
 public:
  FrameBench() {
    CImageLoader::GetInstance()->SetDataRoot(KINHALL_TEST_DATA_DIR);
    m_desktop = CTrellisHelper::GetGameDesktop();
    m_desktop->DestroyAllWindows();
    m_desktop->SetSize(kWidth, kHeight);
    m_root = new XWindow();
    const RECT rc{0, 0, kWidth, kHeight};
    m_root->SetWindowPos(&rc);
    m_root->SetBackColor(WPixel(20, 20, 28));
    m_desktop->AddWindow(m_root);
    m_loader.SetQuiet(true);
    sandbox::ScriptFile* file = m_loader.LoadFromString(kListScript);
    if (file != nullptr) ControlFactory::CreateChildren(m_root, file->Node(0), nullptr);
    m_list = dynamic_cast<ListCtrl*>(m_root->FindWindowByID(1));
  }
  ~FrameBench() { m_desktop->DestroyAllWindows(); }

  ListCtrl* List() { return m_list; }
  XDesktop* Desktop() { return m_desktop; }

  // Rows as the member page writes them; a quarter of the names are Chinese, and long ones are
  // cut in the name column. Each row's texts follow from its distance to the middle row, so the
  // rows in view (the middle) are the same for every list size.
  void Fill(int rows) {
    const Texts& texts = MemberTexts();
    const std::string chinese = Gbk("玩家");
    const std::string longName = Gbk("无名之辈的远方旅人");
    m_list->BeginUpdate();
    m_list->DeleteAllItems();
    for (int i = 0; i < rows; ++i) {
      uint64_t state = static_cast<uint64_t>(i - rows / 2 + (1 << 20));
      auto random = [&state] {  // splitmix64
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<unsigned>((z ^ (z >> 31)) >> 32);
      };
      char name[64];
      const unsigned id = 10000 + random() % 90000;
      switch (random() % 8) {
        case 0:
        case 1:
          std::snprintf(name, sizeof name, "%s%05u", chinese.c_str(), id);
          break;
        case 2:
          std::snprintf(name, sizeof name, "%s%u", longName.c_str(), id);
          break;
        default:
          std::snprintf(name, sizeof name, "Player%05u", id);
          break;
      }
      const int level = 1 + static_cast<int>(random() % 150);
      char base[8] = "";
      char above[8] = "";
      if (level <= 120) {
        std::snprintf(base, sizeof base, "%3d", level);
      } else {
        std::snprintf(above, sizeof above, "%3d", level - 120);
      }
      const int activity = static_cast<int>(random() % 100000);
      char activityText[16];
      std::snprintf(activityText, sizeof activityText, "%d", activity);
      const bool online = random() % 3 == 0;
      m_list->InsertItem(i, name, i, i == 0);
      m_list->SetItemText(i, 1, base, level);
      m_list->SetItemText(i, 2, above, level);
      m_list->SetItemText(i, 3, texts.titles[random() % texts.titles.size()].c_str(), 0);
      m_list->SetItemText(i, 4, texts.professions[random() % texts.professions.size()].c_str(), 0);
      m_list->SetItemText(i, 5, activityText, activity);
      m_list->SetItemText(i, 6, online ? texts.online.c_str() : texts.offline.c_str(), online);
    }
    m_list->EndUpdate();
  }

 private:
  XDesktop* m_desktop;
  XWindow* m_root;
  sandbox::ScriptLoader m_loader;
  ListCtrl* m_list = nullptr;
};

void BM_MemberListFrame(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  FrameBench bench;
  ListCtrl* list = bench.List();
  if (list == nullptr || list->GetVisibleCount() != kRowsInView) {
    state.SkipWithError("the list did not build with 30 rows in view");
    return;
  }
  bench.Fill(rows);
  list->SetScrollPos(rows / 2);
  list->SetCurSel(rows / 2 + 3);
  if (list->GetShownRowCount() != kRowsInView) {
    state.SkipWithError("not 30 rows drawn");
    return;
  }
  bench.Desktop()->RenderAll();  // glyphs cached
  for (auto _ : state) {
    bench.Desktop()->RenderAll();
    benchmark::ClobberMemory();
  }
  state.counters["rows_drawn"] = list->GetShownRowCount();
}
BENCHMARK(BM_MemberListFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
