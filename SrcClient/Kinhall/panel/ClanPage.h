// ClanPage: the clan panel's page of the clan itself: its icon, members online out of all, the
// clan declaration and the daily information, and the two edit buttons of a player with the
// right to edit them (rights bit 2).
//
// Flow: OnPageShow listens to 1035 and asks for it; every 1035 notified refills the page. An edit
// button prepares the shared TextEditWnd with its action (1043 declaration, 1044 daily
// information) and asks the server for the right to edit (request 1042 with 2); the editor opens
// when the answer arrives. A second click on the same button while its editor is open closes it.
#pragma once

#include <cstdint>
#include <string>

#include "SrcClient/Kinhall/kit/ClanPageBase.h"

class StaticBox;
class XButton;
struct ClanRecord;

class ClanPage : public ClanPageBase {
 public:
  // IClanWnd: the ClanPageBase creation, then the page and its six controls; 0 on any failure.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1035: Fill with the record, then show the page. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanPageBase
  void OnPageShow() override;
  void OnPageHide() override;

  // Shows the record: icon, "online/members", the two texts (filtered), the edit buttons.
  // Nothing for a null record.
  void Fill(const ClanRecord* record);

  const std::string& GetDeclaration() const { return m_declaration; }
  const std::string& GetDailyInfo() const { return m_dailyInfo; }

 private:
  // One edit button's use of the text editor.
  struct EditTarget {
    uint16_t actionId;  // the request the editor sends the text with
    int maxLength;      // bytes
    const char* caption;
    const std::string* text;  // the text offered for editing
  };

  void OnEditDeclaration();
  void OnEditDaily();
  void Edit(const EditTarget& target);

  XButton* m_editDeclarationButton = nullptr;  // 10104
  XButton* m_editDailyButton = nullptr;        // 10107
  XWindow* m_iconImage = nullptr;              // 10111
  XWindow* m_memberCountText = nullptr;        // 10102
  StaticBox* m_declarationView = nullptr;      // 10105
  StaticBox* m_dailyView = nullptr;            // 10108
  std::string m_declaration;                   // last declaration shown, unfiltered
  std::string m_dailyInfo;                     // last daily information shown, unfiltered
};
