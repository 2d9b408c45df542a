// TabButton: a push button with two complete sets of state images and caption colours, switched by
// its active flag (a page tab shows the current page as active). Its click is XButton::Clicked.
//
// Script: "Active" (0 or 1) on the node; children named "ActiveStatus" and "InActiveStatus", each
// with "upimg", "downimg", "hoverimg", "disableimg" (image paths) and "downforecolor",
// "hoverforecolor", "disableforecolor" (three numbers each). Optional: "cuemark", "cuecolor".
#pragma once

#include <string>

#include "host/IResObject.h"
#include "host/trellis/XButton.h"

// One set of state looks. Colours are (red, green, blue), zero until loaded.
struct TabStateSet {
  int downColor[3] = {0, 0, 0};
  int hoverColor[3] = {0, 0, 0};
  int disableColor[3] = {0, 0, 0};
  std::string upImage;
  std::string downImage;
  std::string hoverImage;
  std::string disableImage;
};

class TabButton : public XButton {
 public:
  explicit TabButton(XWindow* parent);

  // Reads "Active", the node's id and the two state sets, then shows the chosen set. False for a
  // null node or a missing child.
  bool LoadProperty(IResObject* res);
  // When force is set or the flag changes: frees the four state images, loads the chosen set's
  // images and colours, shows the disable image when disabled (else the up image) and sets the
  // fore colour (inactive: the inactive set's down colour; active: the active set's hover colour).
  void SetActive(bool active, bool force);
  bool IsActive() const { return m_active; }
  int GetScriptId() const { return m_scriptId; }
  const TabStateSet& GetActiveSet() const { return m_activeSet; }
  const TabStateSet& GetInactiveSet() const { return m_inactiveSet; }

  // The toolkit's images, then the chosen set again.
  void LoadAllImage() override;

  // A change on the tab's page that the player has not seen yet shows as a small mark in the
  // tab's top right corner. Only tabs whose node asks for it ("cuemark" 1, "cuecolor" three
  // numbers) take marks; SetMarked does nothing on the others.
  bool TakesMarks() const { return m_takesMarks; }
  void SetMarked(bool marked);
  bool IsMarked() const { return m_marked; }
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  TabStateSet m_activeSet;
  TabStateSet m_inactiveSet;
  bool m_active = false;
  int m_scriptId = 0;
  bool m_takesMarks = false;
  bool m_marked = false;
  int m_markColor[3] = {255, 84, 60};
};
