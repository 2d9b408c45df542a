// The host's UI service as a test or a person drives it.
//
// Message boxes stay open until Answer: each answer goes once to the box's callback. HasOpenBox
// of kind 10 (the host's yes/no boxes) answers 1 while one is open; other kinds are whatever the
// test set. OpenGameUi and UiCommand calls are recorded; the two flag commands (183, 9) "refuses
// invitations" and (125, 9) "clan titles off" write settable flags. BeginPick/EndPick keep the
// cursor-pick mode; Pick simulates a click on a character and CancelPick ends the mode without
// one. The host releases a picker once it stops holding it (after EndPick, CancelPick, a new
// BeginPick, or when the service goes); a picker that ends the mode from its own OnPick is
// released after OnPick returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/HostUi.h"
#include "sandbox/host/HostFaults.h"

namespace sandbox {

enum : int {
  kBoxKindMessage = 10,         // HasOpenBox kind of the yes/no boxes
  kUiRefusesInvitations = 183,  // UiCommand(183, 9, &flag, 0)
  kUiClanTitlesOff = 125,       // UiCommand(125, 9, &flag, 0)
  kUiFlagCommandArg = 9,
};

struct MessageBox {
  int handle;        // what ShowMessageBox answered and OnAnswer gets first
  std::string text;  // GBK
  int buttons;
  int kind;
  int style;
  IMessageBoxCallback* callback;
  int timeout;
  int param1;
  int param2;
  int flags;
  bool open;
  int answer;  // -1 until answered
};

struct UiCommandCall {
  int a;
  int b;
  void* data;
  int extra;
  std::vector<uint8_t> copied;  // extra bytes of data when extra > 0, else its text with its zero
};

struct GameUiCall {
  int number;
  int mode;
};

class UiService final : public IUiService {
 public:
  UiService() = default;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;
  ~UiService();  // releases a picker still held

  // IUiService
  int UiCommand(int a, int b, void* data, int extra) override;
  int OpenGameUi(int number, int mode) override;
  int HasOpenBox(int kind) override;
  int BeginPick(IBitmap* cursor, IPicker* picker) override;
  void EndPick() override;
  int ShowMessageBox(const char* text, int buttons, int kind, int style,
                     IMessageBoxCallback* callback, int timeout, int param1, int param2,
                     int flags) override;

  // Message boxes. Answer answers the oldest open box: it is closed first, then its callback
  // runs once with (handle, answer, param1, param2). False when no box is open.
  bool Answer(int answer);
  bool AnswerBox(int handle, int answer);
  // Closes every open box without calling back (the player's UI went away).
  void CloseAllBoxes();
  const std::vector<MessageBox>& Boxes() const { return m_boxes; }  // every box shown
  // Drops the closed boxes from Boxes (long runs); handles go on from where they were.
  void ForgetClosedBoxes();
  size_t OpenBoxCount() const;
  const MessageBox* OldestOpenBox() const;
  const MessageBox* LastBox() const { return m_boxes.empty() ? nullptr : &m_boxes.back(); }
  void SetOtherBoxOpen(int kind, bool open);  // boxes of other kinds, for HasOpenBox

  // UiCommand. The flag commands write their flag and answer the flag result (default 1);
  // every other command answers the command result (default 1).
  void SetRefusesInvitations(int flag) { m_refusesInvitations = flag; }
  int RefusesInvitations() const { return m_refusesInvitations; }
  void SetClanTitlesOff(int flag) { m_clanTitlesOff = flag; }
  void SetFlagCommandResult(int result) { m_flagResult = result; }
  void SetCommandResult(int result) { m_commandResult = result; }
  const std::vector<UiCommandCall>& Commands() const { return m_commands; }
  std::vector<const UiCommandCall*> CommandsWith(int a, int b) const;

  // OpenGameUi answers the set result (default 1).
  void SetOpenGameUiResult(int result) { m_openGameUiResult = result; }
  const std::vector<GameUiCall>& GameUiCalls() const { return m_gameUi; }

  // Cursor pick. BeginPick answers the set result (default 1) and holds the picker; with a zero
  // result the picker is not held (and not released), unless the host is set to hold it anyway,
  // as the host's interface allows.
  enum class ZeroAnswer { kLetsGo, kHolds };
  void SetBeginPickResult(int result, ZeroAnswer zero = ZeroAnswer::kLetsGo) {
    m_beginPickResult = result;
    m_zeroAnswer = zero;
  }
  bool Picking() const { return m_picker != nullptr; }
  IPicker* Picker() const { return m_picker; }
  IBitmap* PickCursor() const { return m_cursor; }
  // The player clicks a character: OnPick with its keys. False when not picking.
  bool Pick(uint32_t keyA, uint32_t keyB);
  // The mode ends without a pick: Cancel, then Release. False when not picking.
  bool CancelPick();
  int BeginPickCount() const { return m_beginPickCount; }

  // A failing host: when its hook says so, BeginPick refuses as with a zero result, and
  // ShowMessageBox answers 0 and shows nothing.
  void SetBeginPickFailure(FaultHook fails) { m_beginPickFails = std::move(fails); }
  void SetMessageBoxFailure(FaultHook fails) { m_messageBoxFails = std::move(fails); }
  int EndPickCount() const { return m_endPickCount; }

 private:
  MessageBox* FindOpen(int handle);
  bool AnswerOpen(MessageBox* box, int answer);
  void DropPicker();  // ends holding the picker; Release waits while its OnPick runs

  std::vector<MessageBox> m_boxes;
  int m_nextHandle = 1;
  std::set<int> m_otherOpenKinds;

  int m_refusesInvitations = 0;
  int m_clanTitlesOff = 0;
  int m_flagResult = 1;
  int m_commandResult = 1;
  std::vector<UiCommandCall> m_commands;

  int m_openGameUiResult = 1;
  std::vector<GameUiCall> m_gameUi;

  int m_beginPickResult = 1;
  ZeroAnswer m_zeroAnswer = ZeroAnswer::kLetsGo;  // with a zero result: whether it holds anyway
  IPicker* m_picker = nullptr;
  IBitmap* m_cursor = nullptr;
  bool m_inPickCallback = false;
  std::vector<IPicker*> m_releaseAfterCallback;  // dropped while their OnPick ran
  int m_beginPickCount = 0;
  int m_endPickCount = 0;
  FaultHook m_beginPickFails;
  FaultHook m_messageBoxFails;
};

}  // namespace sandbox
