#include "SrcClient/Kinhall/ConfirmAction.h"

#include "SrcClient/Kinhall/ClanMainWnd.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "host/IHost.h"

IUiService* ConfirmAction::UiService() const {
  if (m_ui) return m_ui;
  // Windows are built with the module, before the host is known: look the service up now.
  const Kinhall* module = Kinhall::Current();
  return module && module->GetHost() ? module->GetHost()->ui : nullptr;
}

void ConfirmAction::Ask(int actionId, ClanMainWnd* owner, const char* text, int a4, int a5, int a6,
                        int /*a7*/, int a8, int param1, int param2, int a11) {
  m_owner = owner;
  IUiService* ui = UiService();
  if (!ui) return;
  m_actionId = actionId;
  m_param1 = param1;
  m_param2 = param2;
  m_waiting = true;
  ui->ShowMessageBox(text, a4, a5, a6, this, a8, param1, param2, a11);
  // A box answered before ShowMessageBox returned leaves nothing pending.
  if (m_owner && m_waiting) m_owner->confirmPending = 1;
}

int ConfirmAction::OnAnswer(int /*box*/, int answer, int /*param1*/, int /*param2*/) {
  m_waiting = false;
  if (m_owner) m_owner->confirmPending = 0;
  if (m_handler) m_handler(answer, m_actionId, m_param1, m_param2);
  return 0;
}
