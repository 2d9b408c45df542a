// CreateUnionWnd: the dialog that founds a union of clans.
//
// Flow: Close (which the window manager runs on every window it closes) arms the dialog: it
// listens to 2096. The server's 2096 opens it at (250, 190) with an empty name; an open dialog
// does not listen. OK trims the name, checks it with the module's name rule and sends it as
// request 2096 of the union class (32 bytes), then closes; cancel and Escape close without
// sending. A refused 2096 makes the controller drop its listeners, so the dialog then waits for
// the next Close before a prompt opens it again.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class XButton;
class XEdit;

class CreateUnionWnd : public ClanMainWnd {
 public:
  enum : size_t { kFoundPayloadSize = 32 };  // the union's name, zero-filled

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 2096: Open. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open stops listening and shows the dialog at (250, 190) with an empty name;
  // Close empties it, hides it and arms it again; Reset is Close.
  int Open() override;
  int Close() override;
  void Reset() override;

 private:
  void OnOk();
  void OnCancel();

  XButton* m_okButton = nullptr;      // 120003
  XButton* m_cancelButton = nullptr;  // 120004
  XEdit* m_nameEdit = nullptr;        // 120002
};
