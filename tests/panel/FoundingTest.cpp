// Founding a clan and a union: when the server's prompt opens the dialogs, the icon chooser, the
// name rule, and the requests byte for byte.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/CreateClanWnd.h"
#include "SrcClient/Kinhall/dialogs/CreateUnionWnd.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/DialogFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/RadioIconBox.h"

namespace paneltest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

// A plain int enum, so the ids pass to ClickControl and Control without a cast, and kBox0 + k
// reaches the three icon boxes 30011 to 30013.
enum : int {
  kCreate = 30001,
  kCancel = 30002,
  kClose = 30003,
  kName = 30004,
  kIntro = 30005,
  kNext = 30009,
  kPrev = 30010,
  kBox0 = 30011,
  kUnionName = 120002,
  kUnionOk = 120003,
  kUnionCancel = 120004,
};

// The accessors look their window or control up again at each call instead of keeping a reference,
// because some tests start the module again halfway and then need the new dialog.
class FoundingTest : public DialogTest {
 public:
  CreateClanWnd& Dialog() { return *Windows().GetCreateClanWnd(); }
  CreateUnionWnd& UnionDialog() { return *Windows().GetCreateUnionWnd(); }
  XEdit& Edit(int id) { return *Control<XEdit>(id); }
  RadioIconBox& Box(int k) { return *Control<RadioIconBox>(kBox0 + k); }
  bool Enabled(int id) { return Control<XWindow>(id)->IsEnabled(); }

  // The window manager closes the windows (which arms the dialogs), then the server's prompt.
  void OpenClanDialog() {
    // The close has to come before the prompt: a dialog that is not armed ignores it. A failed
    // ASSERT in this helper returns from the helper alone, so the calling test would still run on.
    Windows().CloseAll();
    Deliver(514, 0);
    ASSERT_TRUE(Dialog().IsVisible());
  }
  void OpenUnionDialog() {
    Windows().CloseAll();
    Deliver(2096, 0);
    ASSERT_TRUE(UnionDialog().IsVisible());
  }
  // The icon index each box shows (-1 for none), and the box marked as chosen (-1 for none).
  std::vector<int> ShownIcons() {
    // Icons are recognised by pointer: the first table entry holding the box's icon gives the
    // index. The null check keeps an empty box from matching an empty table entry. The cast holds
    // up to index 32767, the last one of the largest table used here.
    std::vector<int> shown;
    for (int k = 0; k < 3; ++k) {
      int index = -1;
      for (int i = 0; i < Module().GetIconCount(); ++i) {
        if (Box(k).GetIcon() && Box(k).GetIcon() == Module().GetIcon(static_cast<int16_t>(i))) {
          index = i;
          break;
        }
      }
      shown.push_back(index);
    }
    return shown;
  }
  int MarkedBox() {
    for (int k = 0; k < 3; ++k) {
      // The group hands back the selected box itself, so the position is found by comparing
      // addresses; a group with nothing selected matches none of the three.
      if (Dialog().GetIconGroup().GetSelected() == &Box(k)) return k;
    }
    return -1;
  }
  static std::vector<uint8_t> FoundPayload(const std::string& name, uint16_t icon,
                                           const std::string& intro) {
    // Fixed fields whatever the text lengths: 32 bytes of name, 2 of icon index and 128 of
    // introduction, 162 in all.
    return Bytes().Text(name, 32).U16(icon).Text(intro, 128);
  }
};

// ---- opening and closing ----------------------------------------------------------------------

TEST_F(FoundingTest, ThePromptOpensTheClanDialogOnlyOnceArmedAndOnlyWhileClosed) {
  Deliver(514, 0);  // before the window manager first closed the windows: not armed
  EXPECT_FALSE(Dialog().IsVisible());

  OpenClanDialog();
  EXPECT_EQ(Dialog().GetWindowRect().left, 5);
  EXPECT_EQ(Dialog().GetWindowRect().top, 95);
  EXPECT_TRUE(Edit(kName).IsGlobalFocus());
  EXPECT_EQ(MarkedBox(), 0);
  EXPECT_EQ(ShownIcons(), (std::vector<int>{0, 1, 2}));

  // Type goes to the focused window, so this relies on the name box having taken the focus on
  // opening. Opening empties the box, so "abc" still standing after the next prompt shows that the
  // prompt was ignored.
  Type("abc");
  Deliver(514, 0);  // open: not listening
  EXPECT_EQ(std::string(Edit(kName).GetText()), "abc");

  ClickControl(kCancel);
  EXPECT_FALSE(Dialog().IsVisible());
  Deliver(514, 0);  // closed again: armed again, and emptied
  EXPECT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(std::string(Edit(kName).GetText()), "");
}

TEST_F(FoundingTest, CloseButtonEscapeAndTheWindowManagerCloseAndArmTheClanDialog) {
  const char* const ways[] = {"close button", "escape", "close all"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    OpenClanDialog();
    // Some text must be in the box first, or the check that closing empties it would pass without
    // proving anything.
    TypeInto(kIntro, "intro");
    const std::string w = way;
    if (w == "close button") ClickControl(kClose);
    if (w == "escape") PressEscape();
    if (w == "close all") Windows().CloseAll();
    EXPECT_FALSE(Dialog().IsVisible());
    EXPECT_EQ(std::string(Edit(kIntro).GetText()), "");
    Deliver(514, 0);
    EXPECT_TRUE(Dialog().IsVisible());
    ClickControl(kCancel);
  }
  // Checked once after all three rounds: neither these ways of closing nor the cancel button may
  // send a founding request.
  EXPECT_TRUE(Sent(515).empty());
}

TEST_F(FoundingTest, ARefusedPromptWithdrawsTheWaitUntilTheDialogIsClosedAgain) {
  Windows().CloseAll();
  // A nonzero result uses up the wait just as a good prompt does, so the good one that follows
  // finds no listener. The later CloseAll arms the dialog again even though it was not visible.
  Deliver(514, 8);
  Deliver(514, 0);
  EXPECT_FALSE(Dialog().IsVisible());
  Windows().CloseAll();
  Deliver(514, 0);
  EXPECT_TRUE(Dialog().IsVisible());
}

// ---- the icons ---------------------------------------------------------------------------------

TEST_F(FoundingTest, TheArrowsScrollTheIconsAndDisableThemselvesAtTheEnds) {
  struct Step {
    int click;  // kNext or kPrev
    int firstIcon;
    bool prevEnabled;
    bool nextEnabled;
  };
  struct Case {
    const char* what;
    int icons;
    std::vector<Step> steps;
  };
  // An arrow goes grey on the click that can no longer move, not on the one that reaches the end.
  // With six icons the last first icon is 6 - 3 = 3: the third click arrives there with the arrow
  // still enabled, and the fourth stays at 3 and disables it.
  const Case cases[] = {
      {"six icons",
       6,
       {{kNext, 1, true, true},
        {kNext, 2, true, true},
        {kNext, 3, true, true},
        {kNext, 3, true, false},  // nothing more to scroll to
        {kPrev, 2, true, true},   // enabled again by the other arrow
        {kPrev, 1, true, true},
        {kPrev, 0, true, true},
        {kPrev, 0, false, true},
        {kNext, 1, true, true}}},
      {"three icons", 3, {{kNext, 0, true, false}, {kPrev, 0, false, true}}},
      {"two icons", 2, {{kPrev, 0, false, true}, {kNext, 0, true, false}}},
      // The count is a signed 16-bit number: 32768 icons count as -32768, nothing to scroll.
      {"32768 icons", 32768, {{kNext, 0, true, false}, {kPrev, 0, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new module for each case, since the arrows keep their state when the dialog closes and
    // would carry it into the next case.
    RestartWithIcons(c.icons);
    ASSERT_EQ(Module().GetIconCount(), c.icons);
    OpenClanDialog();
    int i = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(i++);
      ClickControl(step.click);
      EXPECT_EQ(Dialog().GetFirstIcon(), step.firstIcon);
      EXPECT_EQ(Enabled(kPrev), step.prevEnabled);
      EXPECT_EQ(Enabled(kNext), step.nextEnabled);
      std::vector<int> expected;
      for (int k = 0; k < 3; ++k) {
        // Boxes past the end of the table must be empty: two icons from position 0 give 0, 1, -1.
        expected.push_back(step.firstIcon + k < c.icons ? step.firstIcon + k : -1);
      }
      EXPECT_EQ(ShownIcons(), expected);
    }
  }
}

TEST_F(FoundingTest, OpeningShowsTheFirstIconsAgainButKeepsTheArrowsAsTheyWere) {
  RestartWithIcons(6);
  OpenClanDialog();
  // Three clicks reach position 3, the last for six icons; the fourth cannot move and so disables
  // the arrow.
  for (int i = 0; i < 4; ++i) ClickControl(kNext);
  ASSERT_FALSE(Enabled(kNext));
  ClickControl(kCancel);
  Deliver(514, 0);
  EXPECT_EQ(Dialog().GetFirstIcon(), 0);
  EXPECT_EQ(ShownIcons(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(Enabled(kNext));
  EXPECT_TRUE(Enabled(kPrev));
}

TEST_F(FoundingTest, AChosenIconScrolledOutOfViewIsMarkedNowhereAndStillSent) {
  OpenClanDialog();
  // The choice is kept as an icon index, and the mark follows from it as chosen icon minus first
  // icon: 1 - 0 marks box 1, 1 - 1 marks box 0, and 1 - 2 falls outside the boxes.
  Click(&Box(1));
  EXPECT_EQ(Dialog().GetSelectedIcon(), 1);
  EXPECT_EQ(MarkedBox(), 1);
  ClickControl(kNext);
  EXPECT_EQ(MarkedBox(), 0);  // icon 1 is now on the first box
  ClickControl(kNext);
  EXPECT_EQ(MarkedBox(), -1);
  ClickControl(kPrev);
  EXPECT_EQ(MarkedBox(), 0);
  ClickControl(kNext);
  ClickControl(kNext);
  TypeInto(kName, "abc");
  ClickControl(kCreate);
  EXPECT_EQ(Sent(515), (Payloads{FoundPayload("abc", 1, "")}));
}

TEST_F(FoundingTest, EachBoxChoosesTheIconItShows) {
  OpenClanDialog();
  ClickControl(kNext);
  ClickControl(kNext);
  for (int k = 0; k < 3; ++k) {
    Click(&Box(k));
    // Two clicks on the arrow put icon 2 on the first box, so the boxes choose 2, 3 and 4.
    EXPECT_EQ(Dialog().GetSelectedIcon(), 2 + k);
    EXPECT_EQ(MarkedBox(), k);
  }
}

// ---- founding a clan ---------------------------------------------------------------------------

TEST_F(FoundingTest, CreateSendsTheTrimmedNameTheChosenIconAndTheFilteredIntroduction) {
  OpenClanDialog();
  ClickControl(kNext);
  ClickControl(kNext);
  Click(&Box(1));  // icon 3
  // SetText places the blanks and tabs directly, without the keyboard. Trimming must take both
  // kinds from both ends.
  Edit(kName).SetText(" \t abc\t ");
  TypeInto(kIntro, Gbk("只收外挂高手"));
  ClickControl(kCreate);
  // A filtered word does not stop the introduction as it would the name: its two GBK characters,
  // four bytes, go out as four asterisks, so the length stays the same.
  EXPECT_EQ(Sent(515), (Payloads{FoundPayload("abc", 3, Gbk("只收****高手"))}));
  EXPECT_TRUE(Notices().empty());
  // Closed, emptied and armed again.
  EXPECT_FALSE(Dialog().IsVisible());
  // Closing also resets the choice; otherwise the next clan would start with icon 3.
  EXPECT_EQ(Dialog().GetSelectedIcon(), 0);
  Deliver(514, 0);
  EXPECT_TRUE(Dialog().IsVisible());
  EXPECT_EQ(std::string(Edit(kName).GetText()), "");
  EXPECT_EQ(std::string(Edit(kIntro).GetText()), "");
}

TEST_F(FoundingTest, AtMostThirtyOneBytesOfTheNameAndOneHundredTwentySevenOfTheIntroductionGo) {
  // The script's boxes hold no more than the fields do; with room for more the request itself
  // must cut.
  std::string script = ProjectWindowScript();
  for (const char* id : {"id=\"30004\"", "id=\"30005\""}) {
    const size_t node = script.find(id);
    ASSERT_NE(node, std::string::npos) << id;
    const size_t maxLen = script.find("maxlen=\"", node);
    ASSERT_NE(maxLen, std::string::npos) << id;
    // The search starts at the id, so it finds the first maxlen after it. Adding 8 skips past
    // maxlen=" to look for the closing quote, and the + 1 takes that quote into the replaced part.
    script.replace(maxLen, script.find('"', maxLen + 8) + 1 - maxLen, "maxlen=\"400\"");
  }
  RestartWith(script);
  OpenClanDialog();
  TypeInto(kName, std::string(40, 'n'));
  TypeInto(kIntro, std::string(200, 'i'));
  // Both boxes must hold the whole text, or the cut seen below could be the edit box's and not the
  // request's.
  ASSERT_EQ(std::string(Edit(kIntro).GetText()).size(), 200u);
  ASSERT_EQ(std::string(Edit(kName).GetText()).size(), 40u);
  ClickControl(kCreate);
  const Payloads sent = Sent(515);
  ASSERT_EQ(sent.size(), 1u);
  // One byte of each field is left for the closing zero: 31 of 32 and 127 of 128.
  EXPECT_EQ(sent[0], FoundPayload(std::string(31, 'n'), 0, std::string(127, 'i')));
}

TEST_F(FoundingTest, TheNameRuleDecidesWhatIsSent) {
  struct Case {
    std::string name;  // GBK
    const char* notice;
    bool sent;
  };
  // An empty notice means that none may appear. "Dastre" passes because it is one letter short of
  // the city name that gets "Dastrel城" refused.
  const Case cases[] = {
      {"", "氏族名不能为空", false},
      {"  \t ", "", true},  // only blanks: kept as typed and judged by the rule
      {Gbk("凌霄殿"), "", true},
      {"Bellunaxx", "氏族名中有非法字符", false},  // a city anywhere, even inside a word
      {Gbk("Dastrel城"), "氏族名中有非法字符", false},
      {"NewCorvenna", "氏族名中有非法字符", false},
      {"Arvane", "氏族名中有非法字符", false},
      {Gbk("笨蛋帮"), "氏族名中有非法字符", false},  // the host's word filter rejects it
      {"Dastre", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    OpenClanDialog();
    // Requests and notices pile up over the rounds, so both records are emptied for the exact
    // comparisons below.
    host.Connection().Clear();
    host.Events().ClearFired();
    Edit(kName).SetText(c.name.c_str());
    ClickControl(kCreate);
    if (c.sent) {
      EXPECT_EQ(Sent(515), (Payloads{FoundPayload(c.name, 0, "")}));
      EXPECT_TRUE(Notices().empty());
      EXPECT_FALSE(Dialog().IsVisible());
    } else {
      EXPECT_TRUE(Sent(515).empty());
      EXPECT_EQ(Notices(), std::vector<std::string>{Gbk(c.notice)});
      // A refusal leaves the dialog open with the texts as typed.
      EXPECT_TRUE(Dialog().IsVisible());
      EXPECT_EQ(std::string(Edit(kName).GetText()), c.name);
      ClickControl(kCancel);
    }
  }
}

TEST_F(FoundingTest, WithoutTheHostsTextServiceNoNameIsAccepted) {
  OpenClanDialog();
  // Taken away only once the dialog is open, so that the name check alone meets the missing
  // service. The name is then refused, with an error notice ahead of the usual one.
  host.TakeAway(sandbox::HostService::kText);
  TypeInto(kName, "abc");
  ClickControl(kCreate);
  EXPECT_EQ(Notices(), (std::vector<std::string>{Gbk("错误"), Gbk("氏族名中有非法字符")}));
  EXPECT_TRUE(Sent(515).empty());
  EXPECT_TRUE(Dialog().IsVisible());
  // Given back so that the teardown runs with the service in place.
  host.GiveBack(sandbox::HostService::kText);
}

// ---- founding a union --------------------------------------------------------------------------

TEST_F(FoundingTest, TheUnionDialogOpensOnItsPromptAndSendsTheNameAsAUnionRequest) {
  Deliver(2096, 0);
  EXPECT_FALSE(UnionDialog().IsVisible());
  OpenUnionDialog();
  EXPECT_EQ(UnionDialog().GetWindowRect().left, 250);
  EXPECT_EQ(UnionDialog().GetWindowRect().top, 190);
  EXPECT_TRUE(Edit(kUnionName).IsGlobalFocus());
  Type(Gbk(" 江湖盟 "));
  // Had this prompt been acted on, the typed name would be gone, and the request below would not
  // carry it.
  Deliver(2096, 0);  // open: not listening
  ClickControl(kUnionOk);
  // Message 2096 is both the server's prompt and the request; the second argument picks out the
  // requests numbered 11, and none numbered 10 may go out.
  EXPECT_EQ(Sent(2096, 11), (Payloads{Bytes().Text(Gbk("江湖盟"), 32)}));
  EXPECT_TRUE(Sent(2096, 10).empty());
  EXPECT_FALSE(UnionDialog().IsVisible());
  Deliver(2096, 0);
  EXPECT_TRUE(UnionDialog().IsVisible());
  EXPECT_EQ(std::string(Edit(kUnionName).GetText()), "");
}

TEST_F(FoundingTest, TheUnionNameFollowsTheSameRuleWithItsOwnNotices) {
  struct Case {
    std::string name;
    const char* notice;
  };
  const Case cases[] = {{"", "联盟名不能为空"},
                        {Gbk("Belluna城盟"), "联盟名中有非法字符"},
                        {Gbk("坏蛋盟"), "联盟名中有非法字符"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.name));
    OpenUnionDialog();
    host.Events().ClearFired();
    Edit(kUnionName).SetText(c.name.c_str());
    ClickControl(kUnionOk);
    EXPECT_EQ(Notices(), std::vector<std::string>{Gbk(c.notice)});
    EXPECT_TRUE(UnionDialog().IsVisible());
    ClickControl(kUnionCancel);
  }
  OpenUnionDialog();
  TypeInto(kUnionName, std::string(40, 'u'));
  ClickControl(kUnionOk);
  // Nothing sent was cleared since the test began, so exactly one payload here also proves that
  // the refused names sent nothing. The cut to 31 bytes may come from the edit box or from the
  // request; only the result is checked.
  EXPECT_EQ(Sent(2096, 11), (Payloads{Bytes().Text(std::string(31, 'u'), 32)}));
}

TEST_F(FoundingTest, ARefusedUnionRequestLeavesTheDialogUnarmedUntilItIsClosedAgain) {
  OpenUnionDialog();
  TypeInto(kUnionName, "Union");
  ClickControl(kUnionOk);
  ASSERT_EQ(Sent(2096, 11).size(), 1u);
  // Sending closed the dialog and so armed it again. The refusal comes under the same message id
  // as the prompt, reaches that waiting dialog and ends its wait.
  Deliver(2096, 4);  // the server refuses: leader only
  Deliver(2096, 0);  // the next prompt finds nobody waiting
  EXPECT_FALSE(UnionDialog().IsVisible());
  Windows().CloseAll();
  Deliver(2096, 0);
  EXPECT_TRUE(UnionDialog().IsVisible());
}

}  // namespace
}  // namespace paneltest
