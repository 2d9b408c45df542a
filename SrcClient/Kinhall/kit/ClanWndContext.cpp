/*
 * Reaches the running module through one stored pointer, which BindToRunningModule sets only after
 * finding a controller and a window manager. The accessors ask the module again on each call and
 * keep no copy of the answer, so they need a bound context.
 */
#include "SrcClient/Kinhall/kit/ClanWndContext.h"

#include "SrcClient/Kinhall/base/ModuleAssert.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"

bool ClanWndContext::BindToRunningModule() {
  IClanModule* module = RunningClanModule();
  KH_ASSERT(module && module->GetController() && module->GetWindowManager());
  // A failed attempt leaves m_module untouched, so an unbound context stays unbound.
  if (!module || !module->GetController() || !module->GetWindowManager()) return false;
  m_module = module;
  return true;
}

IClanModule& ClanWndContext::Module() const {
  KH_ASSERT(m_module);
  return *m_module;
}

// Dereferenced without a null test, relying on the check made when binding.
const ClanController& ClanWndContext::Clan() const { return *Module().GetController(); }

ClanWndMgr& ClanWndContext::Windows() const { return *Module().GetWindowManager(); }

ClanRequestSink& ClanWndContext::RequestSink() const {
  return Module().GetController()->GetRequestSink();
}

IHost* ClanWndContext::Host() const { return Module().GetHost(); }

uint32_t ClanWndContext::PlayerId() const { return Module().GetPlayerId(); }

bool ClanWndContext::PlayerHasRight(int right) const {
  return HasRight(Clan().GetPlayerRights(), right);
}

void ClanWndContext::Notice(const char* text) const { Module().ShowNotice(0, text); }

void ClanWndContext::Listen(uint16_t id, IClanWnd* window) const {
  if (m_module) m_module->AddListener(id, window);
}

void ClanWndContext::StopListening(uint16_t id, IClanWnd* window) const {
  if (m_module) m_module->RemoveListener(id, window);
}
