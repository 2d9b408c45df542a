// One host event as sinks see it: its id, where it comes from and its data block.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HostEvents.h"

namespace sandbox {

class Event final : public IEvent {
 public:
  // Keeps its own copy of the data, so a sink may fire further events while it holds this one.
  Event(unsigned id, int sourceType, const void* source, const void* data, int length);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() = default;

  // IEvent
  unsigned GetId() override { return m_id; }
  const void* GetData(int* length) override;

  int SourceType() const { return m_sourceType; }
  const void* Source() const { return m_source; }
  const std::vector<uint8_t>& Data() const { return m_data; }

 private:
  unsigned m_id;
  int m_sourceType;
  const void* m_source;
  std::vector<uint8_t> m_data;
};

}  // namespace sandbox
