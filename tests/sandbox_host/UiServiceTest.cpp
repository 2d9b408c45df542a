// The UI service: message boxes answered once through their callback, the flag commands, the
// recorded commands and the cursor-pick mode with the picker's release.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/host/UiService.h"

namespace {

struct Answer {
  int box, answer, param1, param2;
};

class RecordingCallback final : public IMessageBoxCallback {
 public:
  int OnAnswer(int box, int answer, int param1, int param2) override {
    // Recorded before the action runs, so that the action can already count this answer, as the
    // test that asks again does. The check for an empty function matters, because calling one
    // throws.
    answers.push_back(Answer{box, answer, param1, param2});
    if (onAnswer) onAnswer();
    return 0;
  }
  std::vector<Answer> answers;
  std::function<void()> onAnswer;
};

TEST(UiService, AnswersTheOldestOpenBoxOnceThroughItsCallback) {
  sandbox::UiService ui;
  RecordingCallback first, second;
  EXPECT_EQ(ui.HasOpenBox(sandbox::kBoxKindMessage), 0);
  // The callback gets 11 and 12 back unchanged, while the 1 and 2 after the text become the box's
  // buttons and kind.
  const int a = ui.ShowMessageBox("first?", 1, 2, 0, &first, 0, 11, 12, 0);
  const int b = ui.ShowMessageBox("second?", 1, 2, 0, &second, 0, 21, 22, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(ui.HasOpenBox(sandbox::kBoxKindMessage), 1);
  EXPECT_EQ(ui.OpenBoxCount(), 2u);
  ASSERT_NE(ui.OldestOpenBox(), nullptr);
  EXPECT_EQ(ui.OldestOpenBox()->text, "first?");
  EXPECT_EQ(ui.OldestOpenBox()->buttons, 1);
  EXPECT_EQ(ui.OldestOpenBox()->kind, 2);

  ASSERT_TRUE(ui.Answer(kAnswerYes));
  ASSERT_EQ(first.answers.size(), 1u);
  EXPECT_EQ(first.answers[0].box, a);
  EXPECT_EQ(first.answers[0].answer, kAnswerYes);
  EXPECT_EQ(first.answers[0].param1, 11);
  EXPECT_EQ(first.answers[0].param2, 12);
  EXPECT_TRUE(second.answers.empty());
  EXPECT_EQ(ui.HasOpenBox(sandbox::kBoxKindMessage), 1);

  EXPECT_FALSE(ui.AnswerBox(a, kAnswerNo));  // already answered: once only
  ASSERT_TRUE(ui.Answer(kAnswerNo));
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0].answer, kAnswerNo);
  EXPECT_EQ(ui.HasOpenBox(sandbox::kBoxKindMessage), 0);
  EXPECT_FALSE(ui.Answer(kAnswerYes));
  EXPECT_EQ(first.answers.size() + second.answers.size(), 2u);
}

TEST(UiService, ACallbackMayAskAgainAndSeesItsBoxClosed) {
  sandbox::UiService ui;
  RecordingCallback callback;
  // Starts at -1, since 0 is the expected value and must not be mistaken for an action that never
  // ran.
  int openDuringAnswer = -1;
  callback.onAnswer = [&] {
    // A box is closed before its callback is called, so a callback that asks whether a box is open
    // does not see the one it is answering.
    openDuringAnswer = ui.HasOpenBox(sandbox::kBoxKindMessage);
    if (callback.answers.size() == 1) ui.ShowMessageBox("again?", 1, 2, 0, &callback, 0, 0, 0, 0);
  };
  ui.ShowMessageBox("sure?", 1, 2, 0, &callback, 0, 0, 0, 0);
  ASSERT_TRUE(ui.Answer(kAnswerYes));
  EXPECT_EQ(openDuringAnswer, 0);
  EXPECT_EQ(ui.OpenBoxCount(), 1u);
  ASSERT_TRUE(ui.Answer(kAnswerYes));
  EXPECT_EQ(callback.answers.size(), 2u);
  EXPECT_EQ(ui.Boxes().size(), 2u);
}

TEST(UiService, FlagCommandsWriteTheirFlagsAndOthersAreRecorded) {
  sandbox::UiService ui;
  int flag = 77;
  EXPECT_EQ(ui.UiCommand(183, 9, &flag, 0), 1);
  EXPECT_EQ(flag, 0);
  ui.SetRefusesInvitations(1);
  ui.SetClanTitlesOff(1);
  EXPECT_EQ(ui.UiCommand(183, 9, &flag, 0), 1);
  EXPECT_EQ(flag, 1);
  flag = 0;
  // The set result alters only the answer: the command says 0 and yet turns the flag from 0 to 1,
  // so a zero does not mean that the flag was left alone.
  ui.SetFlagCommandResult(0);
  EXPECT_EQ(ui.UiCommand(125, 9, &flag, 0), 0);
  EXPECT_EQ(flag, 1);

  char name[32] = "Arvane";
  EXPECT_EQ(ui.UiCommand(70, 70, name, 0), 1);
  // The buffer is overwritten after the call, so the record must own a copy of the bytes. It is
  // read as a C string below, which needs the closing zero copied too.
  std::strcpy(name, "changed");
  const unsigned char payload[] = {1, 0, 2, 3};
  ui.SetCommandResult(5);
  EXPECT_EQ(ui.UiCommand(31, 32, const_cast<unsigned char*>(payload), 4), 5);

  const auto whispers = ui.CommandsWith(70, 70);
  ASSERT_EQ(whispers.size(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(whispers[0]->copied.data())), "Arvane");
  const auto relayed = ui.CommandsWith(31, 32);
  ASSERT_EQ(relayed.size(), 1u);
  EXPECT_EQ(relayed[0]->copied, (std::vector<uint8_t>{1, 0, 2, 3}));
  // Three flag commands and two others: flag commands are recorded as well.
  EXPECT_EQ(ui.Commands().size(), 5u);
}

TEST(UiService, RecordsGameUiAndOtherBoxKinds) {
  sandbox::UiService ui;
  EXPECT_EQ(ui.OpenGameUi(209, 5), 1);
  ASSERT_EQ(ui.GameUiCalls().size(), 1u);
  EXPECT_EQ(ui.GameUiCalls()[0].number, 209);
  EXPECT_EQ(ui.GameUiCalls()[0].mode, 5);
  ui.SetOtherBoxOpen(4, true);
  EXPECT_EQ(ui.HasOpenBox(4), 1);
  EXPECT_EQ(ui.HasOpenBox(sandbox::kBoxKindMessage), 0);
}

// Deletes itself in Release, so one that the service is to hold must come from new, and its
// pointer is dead after the release.
class RecordingPicker final : public IPicker {
 public:
  explicit RecordingPicker(std::vector<std::string>* journal) : m_journal(journal) {}
  int GetKind() override { return kPickerKindInvite; }
  void OnPick(uint32_t keyA, uint32_t keyB) override {
    m_journal->push_back("pick " + std::to_string(keyA) + "," + std::to_string(keyB));
    if (onPick) onPick();
    m_journal->push_back("pick returns");  // touches the picker after the host's EndPick
  }
  void Cancel() override { m_journal->push_back("cancel"); }
  void Release() override {
    m_journal->push_back("release");
    delete this;
  }
  std::function<void()> onPick;

 private:
  std::vector<std::string>* m_journal;
};

TEST(UiService, APickerThatEndsTheModeFromOnPickIsReleasedAfterIt) {
  sandbox::UiService ui;
  std::vector<std::string> journal;
  auto* picker = new RecordingPicker(&journal);
  // Ends the mode while the service is still inside Pick. The release has to wait until OnPick has
  // returned, or the picker would be deleted with its own method running.
  picker->onPick = [&] { ui.EndPick(); };
  ASSERT_EQ(ui.BeginPick(nullptr, picker), 1);
  EXPECT_TRUE(ui.Picking());
  ASSERT_TRUE(ui.Pick(10001, 0));
  EXPECT_FALSE(ui.Picking());
  EXPECT_EQ(journal, (std::vector<std::string>{"pick 10001,0", "pick returns", "release"}));
  EXPECT_FALSE(ui.Pick(1, 1));
}

TEST(UiService, CancelAndANewPickReleaseTheHeldPicker) {
  // Declared outside the scope, because the service's destructor releases the last picker and that
  // picker still writes here.
  std::vector<std::string> journal;
  {
    sandbox::UiService ui;
    ui.BeginPick(nullptr, new RecordingPicker(&journal));
    ASSERT_TRUE(ui.CancelPick());
    EXPECT_EQ(journal, (std::vector<std::string>{"cancel", "release"}));

    journal.clear();
    ui.BeginPick(nullptr, new RecordingPicker(&journal));
    // Replacing a held picker releases it without a cancel: the journal gets the release alone.
    ui.BeginPick(nullptr, new RecordingPicker(&journal));  // the first one is let go
    EXPECT_EQ(journal, (std::vector<std::string>{"release"}));
    journal.clear();
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"release"}));  // held until the service went

  sandbox::UiService refusing;
  refusing.SetBeginPickResult(0);
  // A refused picker stays the caller's and is not released by the service, so this one can live
  // on the stack.
  RecordingPicker kept(&journal);
  EXPECT_EQ(refusing.BeginPick(nullptr, &kept), 0);
  EXPECT_FALSE(refusing.Picking());

  // A zero answer that holds the picker all the same: it is released when the mode ends.
  journal.clear();
  refusing.SetBeginPickResult(0, sandbox::UiService::ZeroAnswer::kHolds);
  // Comes from new, unlike the one above, because a picker that is held gets released whatever
  // BeginPick answered.
  EXPECT_EQ(refusing.BeginPick(nullptr, new RecordingPicker(&journal)), 0);
  EXPECT_TRUE(refusing.Picking());
  refusing.EndPick();
  EXPECT_FALSE(refusing.Picking());
  EXPECT_EQ(journal, (std::vector<std::string>{"release"}));
}

}  // namespace
