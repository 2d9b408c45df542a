/*
 * Connects slots to signals and keeps both ends in step: a signal owns its connections, and the
 * SlotHolder of each target lists the signals that reach it, so whichever side dies first unhooks
 * the other. Raise walks the connections by index under a frame on the stack, and m_frames links
 * nested raises from the innermost outwards. While a frame exists, a dropped connection leaves a
 * null in its place and waits in m_graveyard; Sweep, run when the outermost raise ends, closes the
 * gaps and destroys it.
 */
#include "host/trellis/Signal.h"

#include <algorithm>

#include "platform/trellis/Callbacks.h"

// ---- SlotHolder ----

SlotHolder::SlotHolder() = default;
SlotHolder::~SlotHolder() { disconnectAll(); }

void SlotHolder::connectTo(BasicSignal* signal) {
  // One entry per signal is enough however many connections lead here, since disconnect(this)
  // drops them all in one call.
  if (signal && std::find(m_signals.begin(), m_signals.end(), signal) == m_signals.end()) {
    m_signals.push_back(signal);
  }
}

void SlotHolder::disconnectFrom(BasicSignal* signal) {
  if (signal) signal->disconnect(this);
}

void SlotHolder::disconnectAll() {
  // disconnect() always ends with ForgetSignal, so the list shrinks on every turn.
  while (!m_signals.empty()) m_signals.back()->disconnect(this);
}

void SlotHolder::ForgetSignal(BasicSignal* signal) {
  m_signals.erase(std::remove(m_signals.begin(), m_signals.end(), signal), m_signals.end());
}

// ---- BasicSignal ----

BasicSignal::BasicSignal() = default;

// One raise in progress. The destructor of a signal marks every frame; the connections being
// invoked at that moment are handed to the outermost frame, which destroys them once their
// Invoke has returned.
struct BasicSignal::RaiseFrame {
  RaiseFrame* outer;
  BasicConnection* current;
  bool destroyed;
  std::vector<BasicConnection*> orphans;
};

// A connection inside Invoke cannot be destroyed under its own call, so it goes to the outermost
// frame, the last to return; the others are destroyed here. The graveyard is searched too, because
// a slot may have disconnected itself before it deleted the signal.
BasicSignal::~BasicSignal() {
  std::vector<BasicConnection*> busy;
  RaiseFrame* outermost = nullptr;
  for (RaiseFrame* frame = m_frames; frame; frame = frame->outer) {
    frame->destroyed = true;
    if (frame->current) busy.push_back(frame->current);
    outermost = frame;
  }
  std::vector<BasicConnection*> all = m_connections;
  all.insert(all.end(), m_graveyard.begin(), m_graveyard.end());
  for (BasicConnection* connection : all) {
    if (!connection) continue;
    if (SlotHolder* target = connection->GetTargetObject()) target->ForgetSignal(this);
    if (std::find(busy.begin(), busy.end(), connection) != busy.end()) {
      if (std::find(outermost->orphans.begin(), outermost->orphans.end(), connection) ==
          outermost->orphans.end()) {
        outermost->orphans.push_back(connection);
      }
    } else {
      connection->Destroy();
    }
  }
}

// Takes over the connection, which then lives until it is disconnected or the signal dies.
void BasicSignal::AddConnection(BasicConnection* connection) {
  if (!connection) return;
  m_connections.push_back(connection);
  if (SlotHolder* target = connection->GetTargetObject()) target->connectTo(this);
}

// Nulls the entry instead of erasing it, so the indexes used by a running Raise and by the
// disconnect loops stay right.
void BasicSignal::Drop(size_t index) {
  BasicConnection* connection = m_connections[index];
  m_connections[index] = nullptr;
  if (m_frames) {
    m_graveyard.push_back(connection);
  } else {
    connection->Destroy();
  }
}

void BasicSignal::disconnect(SlotHolder* holder) {
  for (size_t i = 0; i < m_connections.size(); ++i) {
    if (m_connections[i] && m_connections[i]->GetTargetObject() == holder) Drop(i);
  }
  if (!m_frames) Sweep();
  if (holder) holder->ForgetSignal(this);
}

void BasicSignal::disconnectAll() {
  for (size_t i = 0; i < m_connections.size(); ++i) {
    if (!m_connections[i]) continue;
    // Read before Drop, which may destroy the connection.
    SlotHolder* target = m_connections[i]->GetTargetObject();
    Drop(i);
    if (target) target->ForgetSignal(this);
  }
  if (!m_frames) Sweep();
}

int BasicSignal::GetConnectionCount() const {
  return static_cast<int>(
      std::count_if(m_connections.begin(), m_connections.end(),
                    [](const BasicConnection* connection) { return connection != nullptr; }));
}

void BasicSignal::Sweep() {
  m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), nullptr),
                      m_connections.end());
  std::vector<BasicConnection*> dead;
  // Moved out first, so a Destroy that leads back to this signal cannot change the vector being
  // walked.
  dead.swap(m_graveyard);
  for (BasicConnection* connection : dead) connection->Destroy();
}

void BasicSignal::Raise(void (*invoke)(BasicConnection*, void*), void* context) {
  trellis::CallbackScope scope;
  RaiseFrame frame{m_frames, nullptr, false, {}};
  m_frames = &frame;
  // Connections added by a slot land beyond count and wait for the next raise.
  const size_t count = m_connections.size();
  for (size_t i = 0; i < count; ++i) {
    BasicConnection* connection = m_connections[i];
    if (!connection) continue;
    frame.current = connection;
    invoke(connection, context);
    // Checked before any member is read, as the slot may have deleted the signal.
    if (frame.destroyed) break;
    frame.current = nullptr;
  }
  if (frame.destroyed) {
    // The signal is gone: touch nothing of it.
    for (BasicConnection* orphan : frame.orphans) orphan->Destroy();
    return;
  }
  m_frames = frame.outer;
  // Only the outermost raise sweeps; an inner one would shift the indexes the outer loop still
  // counts on.
  if (!m_frames) Sweep();
}

// ---- typed signals ----

void Signal0::operator()() {
  Raise([](BasicConnection* connection,
           void*) { static_cast<BasicConnection0*>(connection)->Invoke(); },
        nullptr);
}

void Signal1::operator()(uint32_t arg) {
  Raise(
      [](BasicConnection* connection, void* context) {
        static_cast<BasicConnection1*>(connection)->Invoke(*static_cast<uint32_t*>(context));
      },
      &arg);
}
