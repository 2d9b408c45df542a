// CreateClanWnd: the dialog that founds a clan: its name, icon and introduction.
//
// Flow: Close (which the window manager runs on every window it closes) arms the dialog: it
// listens to 514. The server's 514 opens it at (5, 95) with empty texts and the first three
// icons in view, the first one chosen; an open dialog does not listen. The arrows scroll the three
// icon boxes through the module's icon table; a click on a box chooses its icon. Create trims the
// name, checks it with the module's name rule and sends request 515 (162 bytes: name, icon,
// filtered introduction), then closes; cancel, close and Escape close without sending.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "widgets/RadioIconBox.h"

class XButton;
class XEdit;

class CreateClanWnd : public ClanMainWnd {
 public:
  enum : size_t {
    kIconBoxCount = 3,
    kFoundPayloadSize = 162,  // [name: 32][icon: u16][introduction: 128]
    kNameFieldSize = 32,
    kIntroductionOffset = 34,
    kIntroductionFieldSize = 128,
  };

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 514: Open. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open stops listening, shows the dialog at (5, 95) with empty texts and the first
  // icons (the enabled states of the arrows stay as they were); Close empties it, hides it and
  // arms it again; Reset is Close.
  int Open() override;
  int Close() override;
  void Reset() override;

  int16_t GetFirstIcon() const { return m_firstIcon; }
  uint16_t GetSelectedIcon() const { return m_selectedIcon; }
  const RadioIconGroup& GetIconGroup() const { return m_iconGroup; }

 private:
  // Shows icons firstIcon to firstIcon + 2 on the boxes and marks the chosen one, if in view.
  void RefreshIcons();
  void OnCreate();
  void OnCancel();
  void OnPrevious();
  void OnNext();
  void OnIcon0();
  void OnIcon1();
  void OnIcon2();
  int16_t IconCount() const;  // the module's icon count, as the signed 16-bit number it is

  XButton* m_createButton = nullptr;  // 30001
  XButton* m_cancelButton = nullptr;  // 30002
  XButton* m_closeButton = nullptr;   // 30003
  XEdit* m_nameEdit = nullptr;        // 30004
  XEdit* m_introEdit = nullptr;       // 30005
  XButton* m_prevButton = nullptr;    // 30010
  XButton* m_nextButton = nullptr;    // 30009
  RadioIconGroup m_iconGroup;
  RadioIconBox* m_iconBoxes[kIconBoxCount] = {};  // 30011, 30012, 30013
  int16_t m_firstIcon = 0;                        // the icon shown on 30011
  uint16_t m_selectedIcon = 0;                    // the icon sent with the request
};
