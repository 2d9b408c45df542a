#include "SrcClient/Kinhall/clan/RequestThrottle.h"

#include "host/Win32.h"

bool RequestThrottle::Ready() {
  const uint32_t now = GetTickCount();
  // After the counter wrapped (now < last) the elapsed time is taken as now - 1 - last.
  const uint32_t elapsed = now >= m_last ? now - m_last : now - 1u - m_last;
  if (elapsed < m_interval) return false;
  m_last = now;
  return true;
}
