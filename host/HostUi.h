// The host's UI, game data, party and text services.
#pragma once

#include <cstdint>

#include "host/Slots.h"

class IBitmap;

// Answer values of a message box.
enum : int {
  kAnswerNo = 0,
  kAnswerYes = 1,
};

// Called once when the player answers a message box. Only the answer is meaningful.
class IMessageBoxCallback {
 public:
  virtual int OnAnswer(int box, int answer, int param1, int param2) = 0;  // 0

 protected:
  ~IMessageBoxCallback() = default;
};

enum : int { kPickerKindInvite = 5 };

// The module's side of the host's cursor-pick mode. The host calls OnPick with the keys of the
// character clicked, Cancel when the mode ends without a pick, and Release once it no longer
// holds the picker (after EndPick or Cancel); Release destroys the picker.
class IPicker {
 public:
  virtual int GetKind() = 0;                              // 0
  virtual void OnPick(uint32_t keyA, uint32_t keyB) = 0;  // 1
  virtual void Cancel() = 0;                              // 2
  virtual void Release() = 0;                             // 3

 protected:
  ~IPicker() = default;
};

class IUiService {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  // 3: a general command of the game's UI. Known uses: (183, 9, &flag, 0) flag nonzero = the
  // player refuses invitations; (125, 9, &flag, 0) flag 1 = clan titles are off; (70, 70, name, 0)
  // whisper to name; (a, b, payload, length) hands a 2112 answer to the module that asked.
  // Nonzero: done.
  virtual int UiCommand(int a, int b, void* data, int extra) = 0;
  virtual int OpenGameUi(int number, int mode) = 0;  // 4
  virtual int HasOpenBox(int kind) = 0;              // 5: 1 = a box of that kind is open
  KH_RESERVED_SLOT(6)
  // 7: the cursor-pick mode with that cursor and picker. Nonzero: the mode began. The answer does
  // not say whether the host took the picker: either way it may hold it and call it until it
  // calls Release, so the caller keeps it alive until then. Once EndPick returns the host holds no
  // picker (one whose OnPick is running is released as OnPick returns).
  virtual int BeginPick(IBitmap* cursor, IPicker* picker) = 0;
  KH_RESERVED_SLOT(8)
  virtual void EndPick() = 0;  // 9: ends the mode and lets go of the picker
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  // 16: a yes/no box of kind 10. callback->OnAnswer is called once, later, with the answer.
  virtual int ShowMessageBox(const char* text, int buttons, int kind, int style,
                             IMessageBoxCallback* callback, int timeout, int param1, int param2,
                             int flags) = 0;

 protected:
  ~IUiService() = default;
};

struct ItemEntry {
  uint32_t id;
  char name[32];  // GBK, zero-terminated
};

// Costs of appointing to a position, by the clan's rule table.
struct PositionRule {
  int32_t fundCost;              // clan funds spent on the appointment
  int32_t requiredContribution;  // contribution the appointee must have given
  int32_t takeAwayPercent;       // share of his activity a holder takes along when he quits
};

class IGameData {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  virtual const ItemEntry* GetItem(uint32_t itemId) = 0;  // 7: null for no entry
  KH_RESERVED_SLOT(8)
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  KH_RESERVED_SLOT(17)
  KH_RESERVED_SLOT(18)
  KH_RESERVED_SLOT(19)
  KH_RESERVED_SLOT(20)
  KH_RESERVED_SLOT(21)
  KH_RESERVED_SLOT(22)
  KH_RESERVED_SLOT(23)
  KH_RESERVED_SLOT(24)
  KH_RESERVED_SLOT(25)
  KH_RESERVED_SLOT(26)
  KH_RESERVED_SLOT(27)
  KH_RESERVED_SLOT(28)
  KH_RESERVED_SLOT(29)
  KH_RESERVED_SLOT(30)
  KH_RESERVED_SLOT(31)
  KH_RESERVED_SLOT(32)
  KH_RESERVED_SLOT(33)
  KH_RESERVED_SLOT(34)
  KH_RESERVED_SLOT(35)
  KH_RESERVED_SLOT(36)
  KH_RESERVED_SLOT(37)
  KH_RESERVED_SLOT(38)
  KH_RESERVED_SLOT(39)
  KH_RESERVED_SLOT(40)
  KH_RESERVED_SLOT(41)
  KH_RESERVED_SLOT(42)
  KH_RESERVED_SLOT(43)
  KH_RESERVED_SLOT(44)
  KH_RESERVED_SLOT(45)
  KH_RESERVED_SLOT(46)
  KH_RESERVED_SLOT(47)
  KH_RESERVED_SLOT(48)
  KH_RESERVED_SLOT(49)
  KH_RESERVED_SLOT(50)
  KH_RESERVED_SLOT(51)
  virtual const char* GetProfessionName(int code) = 0;  // 52: null for an unknown code
  // 53: the rule of the clan's table for a position, or null when there is none.
  virtual const PositionRule* GetPositionRule(uint32_t clanKey, int position) = 0;

 protected:
  ~IGameData() = default;
};

class IPartyModule {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  KH_RESERVED_SLOT(8)
  virtual int InviteToParty(uint32_t memberId) = 0;  // 9

 protected:
  ~IPartyModule() = default;
};

class ITextService {
 public:
  KH_RESERVED_SLOT(0)
  // 1: the game's word filter. With a destination: writes the filtered text there, zero-terminated,
  // at most size - 1 bytes, and answers 0. Without one: answers nonzero when the text is rejected.
  virtual int FilterText(const char* source, char* destination, int size, int flags) = 0;

 protected:
  ~ITextService() = default;
};
