// What the host draws around the module's windows: notices and message boxes appear in the
// pictures, and a click on a drawn box button answers the box once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Gbk.h"

namespace {

struct AnswerRecorder final : IMessageBoxCallback {
  int OnAnswer(int, int answer, int, int) override {
    answers.push_back(answer);
    return 0;
  }
  std::vector<int> answers;
};

struct QuietPicker final : IPicker {
  int GetKind() override { return kPickerKindInvite; }
  void OnPick(uint32_t, uint32_t) override {}
  void Cancel() override {}
  void Release() override { released = true; }
  bool released = false;
};

class GameScreenTest : public ::testing::Test {
 protected:
  GameScreenTest() : m_folder("game-screen"), session(e2e::ModuleSession()) {}

  // The picture as the toolkit reads it back; freed by the test's loader use.
  IBitmap* Picture(const std::string& name) {
    const std::string path = m_folder / (name + ".png");
    EXPECT_TRUE(session.Screen().SavePicture(path));
    IBitmap* bitmap = CImageLoader::GetInstance()->LoadImageA(path.c_str());
    EXPECT_NE(bitmap, nullptr) << path;
    loaded.push_back(bitmap);
    return bitmap;
  }

  ~GameScreenTest() override {
    for (IBitmap* bitmap : loaded) CImageLoader::GetInstance()->FreeImage(bitmap);
  }

  // Whether some pixel of the rectangle is a light yellow (the notice text).
  static bool HasNoticeYellow(IBitmap* picture, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const WPixel p = picture->GetPixel(x, y);
        if (p.Red() > 200 && p.Green() > 180 && p.Blue() < 130) return true;
      }
    }
    return false;
  }

  // Whether some pixel of the rectangle has exactly that colour.
  static bool HasColour(IBitmap* picture, const RECT& area, WPixel colour) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (picture->GetPixel(x, y) == colour) return true;
      }
    }
    return false;
  }

  void FireNotice(const std::string& gbk) {
    std::vector<uint8_t> block(8, 0);
    const uint32_t length = static_cast<uint32_t>(gbk.size() + 1);
    for (int i = 0; i < 4; ++i) block[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    block.insert(block.end(), gbk.begin(), gbk.end());
    block.push_back(0);
    session.Host().Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventNotice,
                                      kSourceTypeActor, nullptr);
    session.SyncRecord();
  }

  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
  std::vector<IBitmap*> loaded;
};

TEST_F(GameScreenTest, NoticeShowsNearTheTopAndFadesAway) {
  const int width = session.Desktop()->GetWidth();
  const RECT band{width / 4, 40, width * 3 / 4, 90};
  IBitmap* before = Picture("no-notice");
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(HasNoticeYellow(before, band));

  FireNotice(Gbk("角色已经死亡"));
  IBitmap* shown = Picture("notice");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(HasNoticeYellow(shown, band));

  for (int frame = 0; frame < 8; ++frame) session.Screen().NextFrame();
  IBitmap* faded = Picture("faded");
  ASSERT_NE(faded, nullptr);
  EXPECT_FALSE(HasNoticeYellow(faded, band));
}

TEST_F(GameScreenTest, MessageBoxIsDrawnAndItsButtonsAnswerIt) {
  AnswerRecorder recorder;
  sandbox::UiService& ui = session.Host().Ui();
  const int handle =
      ui.ShowMessageBox(Gbk("确认要将 某人 逐出氏族吗?").c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
  RECT yes{};
  RECT no{};
  ASSERT_TRUE(session.Screen().ButtonOf(handle, kAnswerYes, &yes));
  ASSERT_TRUE(session.Screen().ButtonOf(handle, kAnswerNo, &no));
  EXPECT_LT(yes.right, no.left) << "yes stands left of no";

  IBitmap* picture = Picture("box");
  ASSERT_NE(picture, nullptr);
  const WPixel button(96, 70, 40);
  EXPECT_EQ(picture->GetPixel(yes.left + 3, yes.top + 3), button);
  EXPECT_EQ(picture->GetPixel(no.right - 4, no.bottom - 4), button);

  // A click between the buttons lands on the box and answers nothing.
  const POINT between{(yes.right + no.left) / 2, yes.top + 5};
  EXPECT_TRUE(session.Screen().Click(between));
  EXPECT_TRUE(recorder.answers.empty());

  EXPECT_TRUE(session.Screen().Click(POINT{no.left + 5, no.top + 5}));
  EXPECT_EQ(recorder.answers, std::vector<int>{kAnswerNo});
  EXPECT_FALSE(session.Screen().ButtonOf(handle, kAnswerYes, &yes)) << "the box is closed";
  EXPECT_FALSE(session.Screen().Click(POINT{no.left + 5, no.top + 5}));
  EXPECT_EQ(recorder.answers.size(), 1u);

  IBitmap* after = Picture("box-gone");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->GetPixel(no.right - 4, no.bottom - 4), button);
}

TEST_F(GameScreenTest, PickModeDrawsThePickersCursorWhereThePointerIs) {
  XDesktop* desktop = session.Desktop();
  const POINT at{700, 300};
  desktop->FeedMouseMove(at);
  std::vector<unsigned char> red(16 * 16 * 4, 0);
  for (size_t i = 0; i < red.size(); i += 4) {
    red[i] = 255;
    red[i + 3] = 255;
  }
  IBitmap* cursor = CImageLoader::GetInstance()->CreateImage(16, 16, red.data());
  ASSERT_NE(cursor, nullptr);
  QuietPicker picker;
  ASSERT_TRUE(session.Host().Ui().BeginPick(cursor, &picker));

  IBitmap* picking = Picture("picking");
  ASSERT_NE(picking, nullptr);
  EXPECT_EQ(picking->GetPixel(at.x + 8, at.y + 8), WPixel(255, 0, 0));

  session.Host().Ui().EndPick();
  EXPECT_TRUE(picker.released);
  IBitmap* after = Picture("picked");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->GetPixel(at.x + 8, at.y + 8), WPixel(255, 0, 0));
  EXPECT_EQ(after->GetPixel(at.x + 1, at.y + 3), WPixel(255, 255, 255)) << "the pointer again";
  CImageLoader::GetInstance()->FreeImage(cursor);
}

// Every character of the scene stands at its own place with its name over its head; the head
// title a character's clan part sets shows over that character only.
TEST_F(GameScreenTest, EveryCharacterShowsItsNameAndItsOwnHeadTitle) {
  std::string error;
  ASSERT_TRUE(session.Start(&error)) << error;
  session.Desktop()->FeedMouseMove(POINT{4, 4});  // the white pointer away from the names
  const int count = static_cast<int>(session.SceneCharacters().size());
  ASSERT_GE(count, 2);
  ASSERT_LE(count, sandbox::GameScreen::kCharacterPlaces);
  // Above the head: the name, and above it the title lines once there are any.
  const auto band = [this](int place) {
    const POINT feet = session.Screen().FeetOf(place);
    return RECT{feet.x - 70, feet.y - 130, feet.x + 70, feet.y - 70};
  };
  const WPixel name(255, 255, 255);
  const WPixel clan(140, 255, 140);
  const WPixel cities(150, 220, 255);

  IBitmap* before = Picture("characters");
  ASSERT_NE(before, nullptr);
  for (int place = -1; place < count; ++place) {  // -1: the player
    EXPECT_TRUE(HasColour(before, band(place), name)) << place;
    EXPECT_FALSE(HasColour(before, band(place), clan)) << place;
  }

  sandbox::Actor* titled = session.SceneCharacters()[1];
  ASSERT_TRUE(session.Server().PushCharacterData(1047, titled->GetId(),
                                                 sandbox::ClanServer::ActorKeyOf(titled->GetId())));
  session.Settle();
  ASSERT_FALSE(titled->Title().Text(kTitleTextCities).empty()) << "a clan that holds cities";
  IBitmap* after = Picture("one-title");
  ASSERT_NE(after, nullptr);
  for (int place = -1; place < count; ++place) {
    EXPECT_EQ(HasColour(after, band(place), clan), place == 1) << place;
    EXPECT_EQ(HasColour(after, band(place), cities), place == 1) << place;
    EXPECT_TRUE(HasColour(after, band(place), name)) << place;
  }
}

// A box's text is wrapped by the rules of Chinese line breaking (no line starts with closing
// punctuation, none ends with an opening bracket), and every line is centred alike.
TEST_F(GameScreenTest, BoxTextWrapsByChineseRulesAndEveryLineIsCentred) {
  std::string twentyThree;
  for (int i = 0; i < 23; ++i) twentyThree += "字";  // 14-pixel characters, 24 to a line
  struct Wrapped {
    std::string text;  // UTF-8
    std::vector<std::string> lines;
  };
  const Wrapped table[] = {
      {"    确认要退出氏族吗？退出后对该氏族的贡献度将清零。",
       {"    确认要退出氏族吗？退出后对该氏族的贡献度将清", "零。"}},
      {twentyThree + "尾，后面", {twentyThree, "尾，后面"}},
      {twentyThree + "（注）", {twentyThree, "（注）"}},
      {twentyThree + "尾」！", {twentyThree, "尾」！"}},
      {"第一行\n第二行。", {"第一行", "第二行。"}},
  };
  AnswerRecorder recorder;
  sandbox::UiService& ui = session.Host().Ui();
  for (const Wrapped& c : table) {
    SCOPED_TRACE(c.text);
    const int handle = ui.ShowMessageBox(Gbk(c.text).c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
    std::vector<std::string> lines;
    for (const std::string& line : session.Screen().BoxLines(handle)) lines.push_back(Utf8(line));
    EXPECT_EQ(lines, c.lines);
    ui.CloseAllBoxes();
    EXPECT_TRUE(session.Screen().BoxLines(handle).empty()) << "closed";
  }

  // The two lines of the quit question, each centred on the box (the buttons stand symmetric
  // about its middle): found as the bands of rows holding the text's colour above the buttons.
  const int handle = ui.ShowMessageBox(Gbk(table[0].text).c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
  RECT yes{};
  RECT no{};
  ASSERT_TRUE(session.Screen().ButtonOf(handle, kAnswerYes, &yes));
  ASSERT_TRUE(session.Screen().ButtonOf(handle, kAnswerNo, &no));
  const int centre = (yes.left + no.right) / 2;
  IBitmap* picture = Picture("wrapped-box");
  ASSERT_NE(picture, nullptr);
  const WPixel text(240, 230, 210);
  struct Band {
    int left = 10000;
    int right = -1;
  };
  std::vector<Band> bands;
  bool inBand = false;
  for (int y = yes.top - 90; y < yes.top; ++y) {
    Band row;
    for (int x = centre - 200; x < centre + 200; ++x) {
      if (picture->GetPixel(x, y) == text) {
        row.left = std::min(row.left, x);
        row.right = std::max(row.right, x);
      }
    }
    if (row.right < 0) {
      inBand = false;
      continue;
    }
    if (!inBand) bands.emplace_back();
    inBand = true;
    bands.back().left = std::min(bands.back().left, row.left);
    bands.back().right = std::max(bands.back().right, row.right);
  }
  ASSERT_EQ(bands.size(), 2u);
  for (const Band& band : bands) {
    EXPECT_NEAR((band.left + band.right) / 2, centre, 8) << band.left << ".." << band.right;
  }
  EXPECT_LT(bands[1].right - bands[1].left, 40) << "the short last line: two characters";
}

// Every pixel the overlays draw lies inside the rectangles the screen names for them, so that a
// host showing the desktop's surface can lay them over it and take them away again.
TEST_F(GameScreenTest, OverlaysStayInsideTheirRectangles) {
  XDesktop* desktop = session.Desktop();
  desktop->FeedMouseMove(POINT{300, 420});
  FireNotice(Gbk("角色已经死亡"));
  FireNotice(Gbk("请先让出族长职位"));
  AnswerRecorder recorder;
  sandbox::UiService& ui = session.Host().Ui();
  ui.ShowMessageBox(Gbk("第一个问题？").c_str(), 1, 2, 0, &recorder, 0, 0, 0, 0);
  ui.ShowMessageBox(Gbk("第二个问题，长一些的文字，足以折成两行的长度，看看阴影。").c_str(), 1, 2,
                    0, &recorder, 0, 0, 0, 0);
  session.Screen().SetStatus(Gbk("状态"));

  const auto strayPixels = [&](const char* what) {
    desktop->RenderAll();
    IEasel* surface = desktop->GetEasel();
    IEasel* copy = IEasel::Create(surface->GetWidth(), surface->GetHeight());
    for (int y = 0; y < surface->GetHeight(); ++y) {
      std::copy(surface->GetBits() + y * surface->GetPitch(),
                surface->GetBits() + y * surface->GetPitch() + surface->GetWidth(),
                copy->GetBits() + y * copy->GetPitch());
    }
    session.Screen().DrawOverlays(copy);
    const std::vector<RECT> rects = session.Screen().OverlayRects();
    int stray = 0;
    int changed = 0;
    for (int y = 0; y < copy->GetHeight(); ++y) {
      for (int x = 0; x < copy->GetWidth(); ++x) {
        if (copy->GetPixel(x, y) == surface->GetPixel(x, y)) continue;
        ++changed;
        const POINT pt{x, y};
        if (std::none_of(rects.begin(), rects.end(),
                         [pt](const RECT& rc) { return PtInRect(&rc, pt) != 0; })) {
          ++stray;
        }
      }
    }
    copy->Release();
    EXPECT_GT(changed, 1000) << what << ": the overlays drew";
    return stray;
  };
  EXPECT_EQ(strayPixels("notices, boxes, status and pointer"), 0);

  QuietPicker picker;
  ASSERT_TRUE(ui.BeginPick(nullptr, &picker));
  EXPECT_EQ(strayPixels("the pick mode's hint and mark"), 0);
  ui.CancelPick();
  session.Screen().SetPointerShown(false);
  EXPECT_EQ(strayPixels("without the pointer"), 0);
  const std::vector<RECT> rects = session.Screen().OverlayRects();
  EXPECT_TRUE(std::none_of(rects.begin(), rects.end(), [](const RECT& rc) {
    return PtInRect(&rc, POINT{300 + 2, 420 + 5}) != 0;
  })) << "no pointer drawn, no rectangle for it";
}

// The characters the player can click in the world: each by its figure and its name, the one in
// front first; the bare world is no one.
TEST_F(GameScreenTest, CharacterAtFindsTheFigureUnderThePoint) {
  const std::vector<sandbox::Actor*> characters = session.SceneCharacters();
  ASSERT_GE(characters.size(), 2u);
  sandbox::GameScreen& screen = session.Screen();
  for (int place = 0; place < static_cast<int>(characters.size()); ++place) {
    const POINT feet = screen.FeetOf(place);
    EXPECT_EQ(screen.CharacterAt(POINT{feet.x, feet.y - 30}), characters[place]) << place;
    EXPECT_EQ(screen.CharacterAt(POINT{feet.x, feet.y - 80}), characters[place]) << "its name";
  }
  const POINT player = screen.FeetOf(-1);
  EXPECT_EQ(screen.CharacterAt(POINT{player.x + 5, player.y - 10}), &session.Host().Player());
  EXPECT_EQ(screen.CharacterAt(POINT{player.x + 60, player.y - 10}), nullptr) << "the road";
  EXPECT_EQ(screen.CharacterAt(POINT{512, 30}), nullptr) << "the sky";
}

}  // namespace
