// Lets a request through at most once per interval of the host's tick counter, across its wrap.
#pragma once

#include <cstdint>

class RequestThrottle {
 public:
  explicit RequestThrottle(uint32_t intervalMs) : m_interval(intervalMs) {}

  // True when interval milliseconds have passed since the last time it answered true (or since
  // tick 0); then the current tick becomes the last one.
  bool Ready();

 private:
  uint32_t m_last = 0;  // tick of the last request let through
  uint32_t m_interval;  // milliseconds
};
