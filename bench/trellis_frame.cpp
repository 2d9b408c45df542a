// Toolkit frame costs: a full 1024 x 768 frame of twenty windows with text against a plain fill
// of the same surface; a text-heavy frame of 600 short GBK strings through the glyph cache; a
// full-surface fill against memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// "氏族成员" and "等级" in GBK, and a few more short texts.
const char* const kTexts[] = {"\xCA\xCF\xD7\xE5\xB3\xC9\xD4\xB1", "\xB5\xC8\xBC\xB6 42",
                              "\xD7\xE5\xB3\xA4", "Lv 120", "\xC1\xAA\xC3\xCB"};

XDesktop* FreshDesktop() {
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  desktop->DestroyAllWindows();
  desktop->SetSize(kWidth, kHeight);
  return desktop;
}

void BM_PlainFill(benchmark::State& state) {
  XDesktop* desktop = FreshDesktop();
  IEasel* easel = desktop->GetEasel();
  const RECT all{0, 0, kWidth, kHeight};
  for (auto _ : state) {
    easel->FillRect(&all, WPixel(20, 30, 40));
    benchmark::DoNotOptimize(easel->GetBits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}
BENCHMARK(BM_PlainFill);

void BM_Memset(benchmark::State& state) {
  XDesktop* desktop = FreshDesktop();
  IEasel* easel = desktop->GetEasel();
  for (auto _ : state) {
    std::memset(static_cast<void*>(easel->GetBits()), 0x5A,
                static_cast<size_t>(kWidth) * kHeight * 2);
    benchmark::DoNotOptimize(easel->GetBits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 2);
}
BENCHMARK(BM_Memset);

// Twenty main windows (a 5 x 4 grid covering the screen) with a title, two labels, a button and
// a half-transparent band each.
void BM_FullFrameTwentyWindows(benchmark::State& state) {
  XDesktop* desktop = FreshDesktop();
  for (int i = 0; i < 20; ++i) {
    const int x = (i % 5) * (kWidth / 5), y = (i / 5) * (kHeight / 4);
    auto* main = new XGeneralMainWnd(desktop);
    const RECT rc{x, y, x + kWidth / 5, y + kHeight / 4};
    main->SetWindowPos(&rc);
    main->SetBackColor(WPixel(30, 40, 60));
    main->SetTitleHeight(24);
    main->SetWindowTextA(kTexts[0]);
    desktop->AddWindow(main);
    for (int j = 0; j < 2; ++j) {
      auto* label = new XStatic(main);
      const RECT lr{x + 10, y + 34 + j * 24, x + 190, y + 54 + j * 24};
      label->SetWindowPos(&lr);
      label->SetWindowTextA(kTexts[1 + j]);
      main->AddWindow(label);
    }
    auto* band = new XWindow(main);
    const RECT br{x + 5, y + 90, x + 200, y + 130};
    band->SetWindowPos(&br);
    band->SetBackColor(WPixel(200, 200, 0));
    band->SetAlpha(96);
    main->AddWindow(band);
    auto* button = new XButton(main);
    const RECT bt{x + 60, y + 150, x + 140, y + 176};
    button->SetWindowPos(&bt);
    button->SetWindowTextA(kTexts[4]);
    main->AddWindow(button);
  }
  desktop->RenderAll();  // glyphs cached
  for (auto _ : state) {
    desktop->RenderAll();
    benchmark::ClobberMemory();
  }
  desktop->DestroyAllWindows();
}
BENCHMARK(BM_FullFrameTwentyWindows)->Unit(benchmark::kMicrosecond);

// One window drawing 600 short strings, 30 rows of 20.
class TextWall : public XWindow {
 public:
  using XWindow::XWindow;
  void OnDraw(IEasel* easel, const RECT* rect) override {
    ITTFont* font = GetFont();
    for (int i = 0; i < 600; ++i) {
      const int x = rect->left + (i % 20) * 51, y = rect->top + (i / 20) * 25;
      easel->DrawString(font, x, y, kTexts[i % 5], WPixel(255, 255, 255));
    }
  }
};

void BM_TextHeavyFrame(benchmark::State& state) {
  XDesktop* desktop = FreshDesktop();
  auto* wall = new TextWall(desktop);
  const RECT all{0, 0, kWidth, kHeight};
  wall->SetWindowPos(&all);
  wall->SetBackColor(WPixel(0, 0, 0));
  desktop->AddWindow(wall);
  desktop->RenderAll();
  for (auto _ : state) {
    desktop->RenderAll();
    benchmark::ClobberMemory();
  }
  state.counters["strings"] =
      benchmark::Counter(600.0 * state.iterations(), benchmark::Counter::kIsRate);
  desktop->DestroyAllWindows();
}
BENCHMARK(BM_TextHeavyFrame)->Unit(benchmark::kMicrosecond);

// The same frame when only one small window changed: the dirty region is all that is drawn.
void BM_SmallDirtyRegion(benchmark::State& state) {
  XDesktop* desktop = FreshDesktop();
  auto* wall = new TextWall(desktop);
  const RECT all{0, 0, kWidth, kHeight};
  wall->SetWindowPos(&all);
  desktop->AddWindow(wall);
  auto* label = new XStatic(wall);
  const RECT lr{100, 100, 300, 124};
  label->SetWindowPos(&lr);
  wall->AddWindow(label);
  desktop->RenderAll();
  int n = 0;
  for (auto _ : state) {
    label->SetWindowTextA(kTexts[n++ % 5]);
    desktop->Render();
    benchmark::ClobberMemory();
  }
  desktop->DestroyAllWindows();
}
BENCHMARK(BM_SmallDirtyRegion)->Unit(benchmark::kMicrosecond);

}  // namespace
