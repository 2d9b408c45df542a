#include "SrcClient/Kinhall/kit/ConfirmAction.h"

#include <new>

#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "host/IHost.h"

// The callback one box holds. Every relay not yet answered is on a list, so that the ones whose
// box the host dropped unanswered can be freed when the library is unloaded.
class ConfirmAction::Relay final : public IMessageBoxCallback {
 public:
  explicit Relay(ConfirmAction* action) : m_action(action), m_next(s_waiting.first) {
    if (m_next) m_next->m_previous = this;
    s_waiting.first = this;
  }
  ~Relay() {
    if (m_previous) m_previous->m_next = m_next;
    if (m_next) m_next->m_previous = m_previous;
    if (s_waiting.first == this) s_waiting.first = m_next;
    if (m_action) m_action->m_relay = nullptr;
  }
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  void CutLoose() { m_action = nullptr; }
  // Answers for action again (its box is still open and the one asked after it never showed).
  void Reattach(ConfirmAction* action) { m_action = action; }
  // Whether relay is one whose box has not answered yet (it is freed when it answers).
  static bool IsWaiting(const Relay* relay) {
    for (const Relay* waiting = s_waiting.first; waiting; waiting = waiting->m_next) {
      if (waiting == relay) return true;
    }
    return false;
  }

  // The host answers once: the relay goes before the answer is handed on, since the handler may
  // ask again or destroy the ConfirmAction.
  int OnAnswer(int box, int answer, int param1, int param2) override {
    ConfirmAction* action = m_action;
    delete this;
    return action ? action->OnAnswer(box, answer, param1, param2) : 0;
  }

 private:
  // The relays not answered yet. Its destructor runs when the library is unloaded: no host can
  // call into the module's code after that, so the relays still on it are freed.
  struct Waiting {
    Relay* first = nullptr;
    ~Waiting() {
      while (first) delete first;
    }
  };

  ConfirmAction* m_action;  // null once cut loose
  Relay* m_previous = nullptr;
  Relay* m_next;
  static Waiting s_waiting;
};

ConfirmAction::Relay::Waiting ConfirmAction::Relay::s_waiting;

ConfirmAction::~ConfirmAction() { CutRelay(); }

void ConfirmAction::CutRelay() {
  if (!m_relay) return;
  m_relay->CutLoose();
  m_relay = nullptr;
}

IUiService* ConfirmAction::UiService() const {
  if (m_ui) return m_ui;
  // Windows are built with the module, before the host is known: look the service up now.
  const IClanModule* module = RunningClanModule();
  return module && module->GetHost() ? module->GetHost()->ui : nullptr;
}

void ConfirmAction::Ask(int actionId, ClanMainWnd* owner, const char* text, int a4, int a5, int a6,
                        int /*a7*/, int a8, int param1, int param2, int a11) {
  m_owner = owner;
  IUiService* ui = UiService();
  if (!ui) return;
  Relay* relay = new (std::nothrow) Relay(this);
  if (!relay) return;
  // The box asked before, still open, answers for nothing once this one shows.
  Relay* const previous = m_relay;
  const int previousAction[] = {m_actionId, m_param1, m_param2};
  CutRelay();
  m_relay = relay;
  m_actionId = actionId;
  m_param1 = param1;
  m_param2 = param2;
  if (ui->ShowMessageBox(text, a4, a5, a6, relay, a8, param1, param2, a11) == 0) {
    // No box: the host will never answer it, so nothing waits for it (the window would take no
    // clicks and ignore Escape for good), and the box asked before, if still open, answers for
    // its own question again. A relay that was answered at once is gone already.
    if (m_relay != relay) return;
    delete relay;
    if (previous && Relay::IsWaiting(previous)) {
      previous->Reattach(this);
      m_relay = previous;
      m_actionId = previousAction[0];
      m_param1 = previousAction[1];
      m_param2 = previousAction[2];
    }
    return;
  }
  // A box answered before ShowMessageBox returned leaves nothing pending.
  if (m_owner && m_relay) m_owner->confirmPending = 1;
}

int ConfirmAction::OnAnswer(int /*box*/, int answer, int /*param1*/, int /*param2*/) {
  m_relay = nullptr;
  if (m_owner) m_owner->confirmPending = 0;
  if (m_handler) m_handler(answer, m_actionId, m_param1, m_param2);
  return 0;
}
