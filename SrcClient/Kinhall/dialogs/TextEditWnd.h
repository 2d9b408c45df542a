// TextEditWnd: the multi-line editor of the clan's long texts (the declaration and the daily
// information).
//
// Flow: a caller prepares the editor with BeginEdit (action id, maximum length, caption, text),
// which abandons any previous edit and makes the editor the only listener of 1042; the caller
// then asks the server for the right to edit (request 1042), and the answer opens the editor at
// (5, 100). OK sends the filtered text with the action id as its request (without the zero byte),
// or shows "没有修改" when nothing changed; OK, cancel and Escape close the editor.
#pragma once

#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class StaticBox;
class XButton;
class XEdit;

class TextEditWnd : public ClanMainWnd {
 public:
  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (5, 100).
  void Show(bool show) override;
  // 1042: Open. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open shows the editor with its whole text selected; Close stops listening to
  // 1042, forgets the action and hides the editor; Reset does nothing.
  int Open() override;
  int Close() override;

  // The game client's hook: this window answers 0 where every other clan window answers 1.
  int OnHook(int a, int b, int c) override;

  // Prepares an edit; the editor opens when the next 1042 arrives. text may be null (empty).
  void BeginEdit(uint16_t actionId, int maxLength, const char* caption, const char* text);
  // True (and the editor comes to the top) when it is visible and edits actionId.
  bool IsEditing(uint16_t actionId);

  uint16_t GetActionId() const { return m_actionId; }
  const std::string& GetInitialText() const { return m_initialText; }

 private:
  // The preview and the bytes left follow the text (when the script has them).
  void UpdatePreview();
  void OnOk();
  void OnCancel();

  XEdit* m_textEdit = nullptr;         // 20002
  XButton* m_okButton = nullptr;       // 20003
  XButton* m_cancelButton = nullptr;   // 20004
  XWindow* m_captionText = nullptr;    // 20001
  StaticBox* m_preview = nullptr;      // 20005, optional: the text as the clan page shows it
  XWindow* m_bytesLeftText = nullptr;  // 20006, optional
  uint16_t m_actionId = 0;             // the request to send the text with; 0 while not in use
  std::string m_initialText;           // the text the editor was prepared with
};
