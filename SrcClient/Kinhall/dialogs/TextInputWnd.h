// TextInputWnd: asks for one line of text, such as a new position title.
//
// Flow: a caller prepares the dialog with BeginInput (action id, maximum length in bytes, caption,
// initial text), which abandons any input still open without sending and opens the dialog at
// (300, 175) with its text selected. OK sends request 1094: the action id and the text, filtered
// by the host's word filter into a 32-byte field; an unchanged text shows "没有修改" instead. OK,
// cancel, Escape and the window manager's closing close the dialog and forget the action.
#pragma once

#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class XButton;
class XEdit;

class TextInputWnd : public ClanMainWnd {
 public:
  enum : size_t {
    kRenamePayloadSize = 36,  // [action id: u32][text: 32 bytes]
    kRenameTextSize = 32,
  };

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (300, 175).
  void Show(bool show) override;

  // ClanMainWnd. Open shows the dialog with its whole text selected and the focus in it; Close
  // forgets the action and hides the dialog; Reset does nothing.
  int Open() override;
  int Close() override;

  // The game client's hook: this window answers 0.
  int OnHook(int a, int b, int c) override;

  // Opens the dialog for one action; the edit box takes at most maxLength bytes. caption and
  // initialText may be null (empty).
  void BeginInput(uint32_t actionId, int maxLength, const char* caption, const char* initialText);
  // True (and the dialog comes to the top) when it is visible, whatever action it is open for.
  bool IsOpenRaise();

  uint32_t GetActionId() const { return m_actionId; }
  const std::string& GetInitialText() const { return m_initialText; }

 private:
  void OnOk();
  void OnCancel();

  XEdit* m_edit = nullptr;            // 150002
  XButton* m_okButton = nullptr;      // 150003
  XButton* m_cancelButton = nullptr;  // 150004
  XWindow* m_captionText = nullptr;   // 150001
  uint32_t m_actionId = 0;            // what the text is for; 0 while not in use
  std::string m_initialText;          // the text the dialog was opened with, as the box shows it
};
