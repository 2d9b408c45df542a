// XEdit: a text box, single or multi line, for GBK text.
//
// The text is GBK; typing arrives as bytes through OnChar, a double-byte character as its lead
// byte then its trail byte, inserted together. The maximum length counts bytes; input that would
// pass it is refused whole (never half a character). Backspace and Delete remove a whole
// character, the caret moves by whole characters. Typing or deleting replaces the selection.
// Multi-line boxes wrap at the window width and take Return as a line break ("\n"); single-line
// boxes scroll horizontally to keep the caret in view.
#pragma once

#include <string>

#include "host/trellis/XWindow.h"

class TRELLIS_API XEdit : public XWindow {
 public:
  explicit XEdit(XWindow* parent = nullptr);

  int GetWindowType() const override { return kWindowTypeEdit; }

  // Bytes allowed (0 = no limit, the default). A longer current text is cut at a character
  // boundary.
  void SetMaxLen(int maxBytes);
  int GetMaxLen() const { return m_maxLen; }
  void SetMultiLine(bool multiLine);
  bool IsMultiLine() const { return m_multiLine; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  bool IsReadOnly() const { return m_readOnly; }
  // Draws every character as '*'.
  void SetPassword(bool password);

  // Replaces the text (cut to the maximum length at a character boundary); caret at the end, no
  // selection. SetWindowTextA does the same.
  void SetText(const char* text) { SetWindowTextA(text); }
  void SetWindowTextA(const char* text) override;
  const char* GetText() const { return GetWindowTextA(); }
  // Selects the whole text, caret at the end.
  void doSelAll();
  // Byte offsets; start == end means no selection.
  void SetSel(int start, int end);
  int GetSelStart() const;
  int GetSelEnd() const;
  int GetCaretPos() const { return m_caret; }
  // Inserts text at the caret as if typed (replacing the selection); false if refused by the
  // maximum length or read-only.
  bool ReplaceSel(const char* text);

  // Raised after the player's typing or deleting (and ReplaceSel) changed the text; setting the
  // text from code does not raise it.
  Signal0 Edited;

  void LoadStockProperty(IResObject* node) override;
  void OnChar(unsigned ch, unsigned flags) override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnSetFocus() override;
  void OnKillFocus() override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  struct Row {
    int start;  // byte offset of the row's first character
    int end;    // one past its last byte (line break excluded)
  };

  void Changed();
  void DeleteRange(int start, int end);
  int PrevChar(int pos) const;
  int NextChar(int pos) const;
  std::vector<Row> LayoutRows() const;
  int HitTestPos(POINT pt) const;
  std::string DisplayText(int start, int end) const;

  int m_maxLen = 0;
  bool m_multiLine = false;
  bool m_readOnly = false;
  bool m_password = false;
  int m_caret = 0;         // byte offset, always on a character boundary
  int m_anchor = 0;        // other end of the selection
  int m_scrollX = 0;       // single line: pixels scrolled to the left
  int m_scrollY = 0;       // multi line: first row shown
  int m_pendingLead = -1;  // lead byte waiting for its trail byte
  bool m_selecting = false;
};
