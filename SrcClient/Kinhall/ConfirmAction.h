// ConfirmAction: asks the player a yes/no question through the host's message box and calls the
// bound handler with the answer.
//
// While the box is open the owning window's confirmPending is set (the window ignores the mouse
// and Escape); the answer clears it. Handlers act on kAnswerYes only.
#pragma once

#include <functional>

#include "host/HostUi.h"

class ClanMainWnd;

class ConfirmAction final : public IMessageBoxCallback {
 public:
  // The handler gets (answer, action id, param1, param2).
  using Handler = std::function<void(int answer, int actionId, int param1, int param2)>;

  // ui may be null; Ask then uses the UI service of the module's host, if it has one by then.
  explicit ConfirmAction(IUiService* ui = nullptr) : m_ui(ui) {}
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
  // timeout and a11 as its flags; a7 is not passed on. The pages pass a4 = 1, a5 = 2.
  void Ask(int actionId, ClanMainWnd* owner, const char* text, int a4, int a5, int a6, int a7,
           int a8, int param1, int param2, int a11);

  // IMessageBoxCallback: the host's box answers.
  int OnAnswer(int box, int answer, int param1, int param2) override;

  int GetActionId() const { return m_actionId; }

 private:
  IUiService* UiService() const;

  Handler m_handler;
  int m_actionId = 0;
  int m_param1 = 0;
  int m_param2 = 0;
  ClanMainWnd* m_owner = nullptr;
  bool m_waiting = false;  // a box is shown and has not answered yet
  IUiService* m_ui;
};
