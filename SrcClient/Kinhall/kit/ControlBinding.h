// Binding a window's controls by id, from one table per window:
//
//   return BindControls(this, kClassName, {
//       Required(kOkButton, m_okButton),      // XButton* m_okButton
//       Required(kTextEdit, m_textEdit),      // XEdit* m_textEdit
//       Optional(kHintText, m_hintText),      // may be missing from the script
//   });
//
// Each control is looked up below the window by id and must be of the member's type. A missing
// required control (or one of another type) is logged with its id and the window's class name,
// and the binding fails; a missing optional one leaves its member null.
#pragma once

#include <initializer_list>

#include "host/trellis/XWindow.h"

struct ControlBinding {
  int id;
  bool required;
  void* member;  // the window's T* member
  // Stores found as a T* into the member; false when found is not a T (or null).
  bool (*assign)(XWindow* found, void* member);
};

template <class T>
ControlBinding Required(int id, T*& member) {
  return {id, true, &member, [](XWindow* found, void* slot) {
            T* control = dynamic_cast<T*>(found);
            *static_cast<T**>(slot) = control;
            return control != nullptr;
          }};
}

template <class T>
ControlBinding Optional(int id, T*& member) {
  ControlBinding binding = Required(id, member);
  binding.required = false;
  return binding;
}

// Binds every control of the table below root; false when a required control is missing (each
// missing one is logged; every member is assigned, found or null, before answering).
bool BindControls(XWindow* root, const char* className,
                  std::initializer_list<ControlBinding> controls);

// The descendant of root with that id when it is a T, else null.
template <class T>
T* FindControl(XWindow* root, int id) {
  return root ? dynamic_cast<T*>(root->FindWindowByID(id)) : nullptr;
}
