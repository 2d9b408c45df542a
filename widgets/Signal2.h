// Two-argument signals and connections, built on the toolkit's BasicSignal like its Signal1.
//
// The list control raises RightClicked(row, packed point) through a Signal2. A window binds one of
// its member functions with a MemberConnection2:
//   list->RightClicked.connect(new MemberConnection2<MemberPage>(this,
//   &MemberPage::OnRowRightClick));
// The signal owns the connection; destroying the window (a SlotHolder) disconnects it.
#pragma once

#include <cstdint>

#include "host/trellis/Signal.h"

// A bound handler of two 32-bit arguments. Operations in slot order: the target object (0),
// destroy (1; both from BasicConnection), invoke (2).
class BasicConnection2 : public BasicConnection {
 public:
  using BasicConnection::BasicConnection;
  virtual void Invoke(uint32_t first, uint32_t second) = 0;

 protected:
  ~BasicConnection2() = default;
};

class Signal2 : public BasicSignal {
 public:
  // Appends the connection (null is ignored) and tells its target (SlotHolder::connectTo).
  void connect(BasicConnection2* connection) { AddConnection(connection); }
  // Calls every connection in connection order with both arguments.
  void operator()(uint32_t first, uint32_t second);
};

// Calls target->fn(first, second); the arguments arrive as the signal's 32-bit values.
template <class T>
class MemberConnection2 final : public BasicConnection2 {
 public:
  MemberConnection2(T* target, void (T::*fn)(int, int))
      : BasicConnection2(target), m_target(target), m_fn(fn) {}
  void Destroy() override { delete this; }
  void Invoke(uint32_t first, uint32_t second) override {
    (m_target->*m_fn)(static_cast<int>(first), static_cast<int>(second));
  }

 private:
  T* m_target;
  void (T::*m_fn)(int, int);
};
