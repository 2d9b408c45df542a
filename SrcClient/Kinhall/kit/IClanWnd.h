// The face every clan window and page shows the window manager and the controller.
//
// The controller notifies listening windows through OnNotify; windows reach the controller only
// through Request, which hands (message id, a, b) to the request sink set in Create. What else a
// window reaches (the module, the clan data, the other windows, the host) is its context.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanWndContext.h"

class ClanRequestSink;
class IResObject;
class XWindow;

class IClanWnd {
 public:
  virtual ~IClanWnd() = default;  // destroying through the interface destroys the whole window

  // Builds the window from its resource node under parent (null: the game desktop). Nonzero on
  // success.
  virtual int Create(XWindow* parent, IResObject* node, int id) = 0;
  virtual void Show(bool show) = 0;
  // One message the window listens to. Only the low 16 bits of msgId count. What data and extra
  // carry depends on the message (see ClanController.h). The default ignores it.
  virtual int OnNotify(unsigned msgId, const void* data, uintptr_t extra);

  // Passes the request to the sink unchanged; 0 without a sink. a and b are pointer-sized: some
  // requests pass a payload pointer and its length.
  int Request(unsigned msgId, uintptr_t a, uintptr_t b);

 protected:
  // Binds the context and the request sink to the running module. The creation of ClanMainWnd
  // and ClanPageBase calls it; false when no module is creating windows.
  bool AttachToModule();
  // This window listens to the message id / stops listening (nothing before AttachToModule).
  void Listen(uint16_t id) { context.Listen(id, this); }
  void StopListening(uint16_t id) { context.StopListening(id, this); }

  ClanWndContext context;           // bound by AttachToModule
  ClanRequestSink* sink = nullptr;  // set by Create
};
