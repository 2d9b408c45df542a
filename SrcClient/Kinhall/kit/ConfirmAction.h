// ConfirmAction: asks the player a yes/no question through the host's message box and calls the
// bound handler with the answer.
//
// While the box is open the owning window's confirmPending is set (the window ignores the mouse
// and Escape); the answer clears it. Handlers act on kAnswerYes only.
//
// The host does not get the ConfirmAction itself as the box's callback: the ConfirmAction is part
// of a window, and the windows may go (DestroyWindows, Release) while a box is open. Each Ask hands
// the host a small relay of its own instead, which points back to the ConfirmAction. The
// ConfirmAction cuts its relay loose when it is destroyed and when it asks again, so a late answer
// reaches nothing. The host answers a box once; the relay then deletes itself. A host that drops a
// box without ever answering it leaves its relay behind (a few bytes): those are freed when the
// library is unloaded, when no host can call them any more.
#pragma once

#include <functional>

#include "host/HostUi.h"

class ClanMainWnd;

class ConfirmAction final {
 public:
  // The handler gets (answer, action id, param1, param2).
  using Handler = std::function<void(int answer, int actionId, int param1, int param2)>;

  // ui may be null; Ask then uses the UI service of the module's host, if it has one by then.
  explicit ConfirmAction(IUiService* ui = nullptr) : m_ui(ui) {}
  ~ConfirmAction();
  ConfirmAction(const ConfirmAction&) = delete;
  ConfirmAction& operator=(const ConfirmAction&) = delete;

  // Binds a member function of the owning window; done once, in its constructor.
  template <class T>
  void Bind(T* object, void (T::*member)(int answer, int actionId, int param1, int param2)) {
    m_handler = [object, member](int answer, int actionId, int param1, int param2) {
      (object->*member)(answer, actionId, param1, param2);
    };
  }

  // Shows text in a message box with (a4, a5, a6) as its buttons, kind and style, a8 as its
  // timeout and a11 as its flags; a7 is not passed on. The pages pass a4 = 1, a5 = 2. A box still
  // open from an earlier Ask no longer answers for this one.
  void Ask(int actionId, ClanMainWnd* owner, const char* text, int a4, int a5, int a6, int a7,
           int a8, int param1, int param2, int a11);

  // The answer of the box asked last (through its relay): clears the owner's confirmPending and
  // calls the handler.
  int OnAnswer(int box, int answer, int param1, int param2);

  int GetActionId() const { return m_actionId; }
  // Whether a box asked by this ConfirmAction is open.
  bool IsWaiting() const { return m_relay != nullptr; }

 private:
  class Relay;

  IUiService* UiService() const;
  // Cuts the relay of the open box loose: its answer reaches nothing.
  void CutRelay();

  Handler m_handler;
  int m_actionId = 0;
  int m_param1 = 0;
  int m_param2 = 0;
  ClanMainWnd* m_owner = nullptr;
  Relay* m_relay = nullptr;  // the callback of the box still open, if any
  IUiService* m_ui;
};
