// Connections that bind a toolkit signal to a member function of a clan window.
//
//   button->Clicked.connect(new ClanConnection0<MyWnd>(this, &MyWnd::OnOk));
//   scrollBar->Scrolled.connect(new ClanConnection1<MyWnd>(this, &MyWnd::OnScroll));
//   list->RightClicked.connect(new ClanConnection2<MyPage>(this, &MyPage::OnRow));
//
// Each holds the target window and its member function; the signal owns the connection and
// destroys it when the signal or the target goes. Their tables are the toolkit's: the target
// object, destroy (each frees itself; there is no virtual destructor), invoke.
#pragma once

#include <cstdint>

#include "host/trellis/Signal.h"
#include "widgets/Signal2.h"

template <class T>
class ClanConnection0 final : public BasicConnection0 {
 public:
  using Member = void (T::*)();
  ClanConnection0(T* target, Member member) : BasicConnection0(target), m_t(target), m_fn(member) {}
  void Destroy() override { delete this; }
  void Invoke() override { (m_t->*m_fn)(); }

 private:
  T* m_t;
  Member m_fn;
};

template <class T>
class ClanConnection1 final : public BasicConnection1 {
 public:
  using Member = void (T::*)(uint32_t);
  ClanConnection1(T* target, Member member) : BasicConnection1(target), m_t(target), m_fn(member) {}
  void Destroy() override { delete this; }
  void Invoke(uint32_t arg) override { (m_t->*m_fn)(arg); }

 private:
  T* m_t;
  Member m_fn;
};

// The two-argument signals are the module's own (widgets/Signal2.h); so is their connection.
template <class T>
using ClanConnection2 = MemberConnection2<T>;

// Binds a signal to a member function of target:
//   Connect(m_okButton->Clicked, this, &MyWnd::OnOk);
//   Connect(m_list->SelChanged, this, &MyWnd::OnSelChanged);
template <class T>
void Connect(Signal0& signal, T* target, void (T::*member)()) {
  signal.connect(new ClanConnection0<T>(target, member));
}
template <class T>
void Connect(Signal1& signal, T* target, void (T::*member)(uint32_t)) {
  signal.connect(new ClanConnection1<T>(target, member));
}
template <class T>
void Connect(Signal2& signal, T* target, void (T::*member)(int, int)) {
  signal.connect(new ClanConnection2<T>(target, member));
}
