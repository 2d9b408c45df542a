// Signals: a signal keeps an ordered list of connections and calls them when raised.
//
// A connection binds a target object (a SlotHolder, usually a window) to one of its member
// functions. Connecting appends the connection and tells the target (SlotHolder::connectTo), so
// that a target destroyed before the signal takes its connections with it and nothing dangles.
// The signal owns its connections and destroys them (BasicConnection::Destroy) when they are
// disconnected or when the signal goes.
//
// Raising is re-entrant-safe: the connections present when the raise starts are called in
// connection order; one disconnected (or whose target is destroyed) during the raise is skipped if
// it has not been called yet and destroyed after the raise; connections added during a raise are
// first called by the next raise; a signal destroyed by one of its own slots ends the raise.
// Windows released from a slot are deleted only after the outermost raise or desktop event ends.
//
// A connection's table holds exactly: the target object, destroy, invoke. There is no virtual
// destructor (it would take a slot of its own, two with the Itanium ABI); each concrete
// connection frees itself in its Destroy. A member-function connection in module code:
//   template <class T> class MemberConnection0 final : public BasicConnection0 {
//    public:
//     MemberConnection0(T* target, void (T::*fn)()) : BasicConnection0(target), m_t(target),
//     m_fn(fn) {}
//     void Destroy() override { delete this; }
//     void Invoke() override { (m_t->*m_fn)(); }
//    private:
//     T* m_t;
//     void (T::*m_fn)();
//   };
//   button->Clicked.connect(new MemberConnection0<MyWnd>(this, &MyWnd::OnOk));
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/trellis/TrellisApi.h"

class BasicSignal;

// The side of a connection that receives calls. Destroying it disconnects it from every signal.
class TRELLIS_API SlotHolder {
 public:
  SlotHolder();
  SlotHolder(const SlotHolder&) = delete;
  SlotHolder& operator=(const SlotHolder&) = delete;
  virtual ~SlotHolder();

  // Called by a signal when one of this holder's connections is added to it.
  void connectTo(BasicSignal* signal);
  // Removes every connection of this holder from that signal.
  void disconnectFrom(BasicSignal* signal);
  // Removes every connection of this holder from every signal.
  void disconnectAll();

 private:
  friend class BasicSignal;
  // The signal dropped this holder's last connection: forget it without calling back.
  void ForgetSignal(BasicSignal* signal);

  std::vector<BasicSignal*> m_signals;  // each signal once
};

// A bound handler. Operations in slot order: the target object (0), destroy (1), then (in the
// derived kinds) invoke with the signal's arguments (2).
class TRELLIS_API BasicConnection {
 public:
  explicit BasicConnection(SlotHolder* target) : m_target(target) {}
  BasicConnection(const BasicConnection&) = delete;
  BasicConnection& operator=(const BasicConnection&) = delete;

  // The object whose member is called; may be null for a connection without a target.
  virtual SlotHolder* GetTargetObject() { return m_target; }
  // Frees the connection (a concrete connection deletes itself); the signal calls it exactly once.
  virtual void Destroy() = 0;

 protected:
  // Not virtual: connections are freed through Destroy only.
  ~BasicConnection() = default;

 private:
  SlotHolder* m_target;
};

class TRELLIS_API BasicConnection0 : public BasicConnection {
 public:
  using BasicConnection::BasicConnection;
  virtual void Invoke() = 0;

 protected:
  ~BasicConnection0() = default;
};

class TRELLIS_API BasicConnection1 : public BasicConnection {
 public:
  using BasicConnection::BasicConnection;
  virtual void Invoke(uint32_t arg) = 0;

 protected:
  ~BasicConnection1() = default;
};

// The connection list and its safe raise. Derived signals add typed connect and raise.
class TRELLIS_API BasicSignal {
 public:
  BasicSignal();
  BasicSignal(const BasicSignal&) = delete;
  BasicSignal& operator=(const BasicSignal&) = delete;
  virtual ~BasicSignal();

  // Removes (and destroys) every connection whose target is holder.
  void disconnect(SlotHolder* holder);
  void disconnectAll();
  // Connections not yet disconnected.
  int GetConnectionCount() const;

 protected:
  // Appends a connection (null is ignored) and calls connectTo on its target.
  void AddConnection(BasicConnection* connection);
  // Calls invoke(connection, context) for every connection, as described at the top of the file.
  void Raise(void (*invoke)(BasicConnection* connection, void* context), void* context);

 private:
  struct RaiseFrame;
  void Drop(size_t index);
  void Sweep();

  std::vector<BasicConnection*> m_connections;  // connection order; null = disconnected in a raise
  std::vector<BasicConnection*> m_graveyard;    // disconnected during a raise, destroyed after it
  RaiseFrame* m_frames = nullptr;               // the innermost raise in progress
};

class TRELLIS_API Signal0 : public BasicSignal {
 public:
  void connect(BasicConnection0* connection) { AddConnection(connection); }
  void operator()();
};

class TRELLIS_API Signal1 : public BasicSignal {
 public:
  void connect(BasicConnection1* connection) { AddConnection(connection); }
  void operator()(uint32_t arg);
};
