// ClanPageBase: the base of the clan panel's pages (clan, members, warehouse, battles, unions).
//
// A page belongs to the tab button whose id is its "relationbn" property. It is inactive (hidden,
// not listening) until its tab is chosen: OnPageShow registers its listeners and requests its
// data, OnPageHide withdraws them. Pages take every mouse hit in their area and hand a drag that
// started on one of their children to that child.
#pragma once

#include <initializer_list>

#include "SrcClient/Kinhall/kit/ControlBinding.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "host/trellis/XWindow.h"

class ClanPageBase : public XWindow, public IClanWnd {
 public:
  ClanPageBase() = default;
  ~ClanPageBase() override = default;

  virtual int GetRelationButton() { return relationButton; }
  virtual int GetWaitMsg() { return waitMsg; }
  virtual void SetWaitMsg(int msg) { waitMsg = msg; }
  // The defaults only show and hide the page; every page overrides both.
  virtual void OnPageShow();
  virtual void OnPageHide();

  // IClanWnd. The base Create only checks its arguments, stores the parent and reads
  // "relationbn"; 0 when the node or the parent is null or the node has no "relationbn". Each
  // page's own Create runs it first and then builds itself.
  int Create(XWindow* parent, IResObject* node, int id) override;
  void Show(bool show) override { SetVisible(show); }

  // XWindow
  bool IsTransparent() override { return false; }
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;

 protected:
  // The creation every page shares: the base Create above, the page and its children through the
  // control factory (immovable, hidden), the controls of the table bound, the context and the
  // request sink attached. False when any step fails, after the log lines (a missing control with
  // className, then "[Kinhall] Create <className> Failed!").
  bool CreatePage(XWindow* parent, IResObject* node, int id, const char* className,
                  std::initializer_list<ControlBinding> controls);

  int relationButton = 0;     // id of the tab button that shows this page
  int waitMsg = 0;            // the message id the page is waiting for
  XWindow* parent = nullptr;  // the window given to Create (the panel)

 private:
  bool BuildPage(XWindow* parent, IResObject* node, int id, const char* className,
                 std::initializer_list<ControlBinding> controls);
  using MouseEvent = void (XWindow::*)(int button, unsigned flags, POINT pt);
  // Hands the event to the child holding the mouse (a drag that started on it), if there is one;
  // false when there is none.
  bool ToMouseHolder(MouseEvent event, int button, unsigned flags, POINT pt);
};
