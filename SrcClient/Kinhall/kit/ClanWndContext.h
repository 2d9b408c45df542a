// ClanWndContext: what a clan window or page reaches besides its own controls: the module's
// operations (IClanModule: sending, names, text filter, icons, notices, listening, the player),
// the clan data (read only), the window manager and the host.
//
// Every window and page carries one (IClanWnd::context). It is bound once, by the creation of
// ClanMainWnd and ClanPageBase, to the running module (clan/IClanModule.h); that is the only place
// a window asks for it. Windows never see the module's own class. After a successful Create the
// context is bound, so window code uses it without checking; before (a window whose creation failed
// still gets Reset and Close from the window manager) only the listener operations may run, and
// they do nothing.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/clan/IClanModule.h"

class ClanController;
class ClanRequestSink;
class ClanWndMgr;
class IClanWnd;
class IHost;

class ClanWndContext {
 public:
  // Binds to the running module; false when there is none or it has no controller or windows (a
  // creation outside the module's life, which is a programmer error: asserted).
  bool BindToRunningModule();
  bool IsBound() const { return m_module != nullptr; }

  // Each asserts that the context is bound.
  IClanModule& Module() const;
  const ClanController& Clan() const;  // the client's copy of the clan
  ClanWndMgr& Windows() const;
  ClanRequestSink& RequestSink() const;
  // The host the module was started with; its services may each be null.
  IHost* Host() const;

  // The player as the module knows him.
  uint32_t PlayerId() const;
  bool PlayerHasRight(int right) const;
  // A notice of type 0 on the game screen.
  void Notice(const char* text) const;

  // window listens to the message id / stops listening; nothing while unbound.
  void Listen(uint16_t id, IClanWnd* window) const;
  void StopListening(uint16_t id, IClanWnd* window) const;

 private:
  IClanModule* m_module = nullptr;
};
