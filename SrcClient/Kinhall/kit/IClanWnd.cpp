/*
 * Until AttachToModule stores the context's sink, Request answers 0.
 */
#include "SrcClient/Kinhall/kit/IClanWnd.h"

#include "SrcClient/Kinhall/clan/ClanRequestSink.h"

int IClanWnd::OnNotify(unsigned, const void*, uintptr_t) { return 1; }

int IClanWnd::Request(unsigned msgId, uintptr_t a, uintptr_t b) {
  return sink ? sink->Request(msgId, a, b) : 0;
}

bool IClanWnd::AttachToModule() {
  // Returning before the assignment leaves sink null on a fresh window.
  if (!context.BindToRunningModule()) return false;
  sink = &context.RequestSink();
  return true;
}
