/*
 * Switches a button between two sets of state images and text colours, one for the active and one
 * for the inactive tab. LoadProperty reads both sets from child nodes and then forces SetActive,
 * which frees the images in the state slots, loads those of the chosen set and applies its
 * colours. A separate mark, a small square, is painted over the button when the script allows it.
 */
#include "widgets/TabButton.h"

#include <cstring>

#include "widgets/ScriptProps.h"

namespace {

// An absent image becomes an empty path, which SetActive treats as no image; an absent colour
// keeps the value the set already had.
void ReadStateSet(IResObject* node, TabStateSet* set) {
  set->upImage = ReadStringProperty(node, "upimg");
  set->downImage = ReadStringProperty(node, "downimg");
  set->hoverImage = ReadStringProperty(node, "hoverimg");
  set->disableImage = ReadStringProperty(node, "disableimg");
  ReadColorTriple(node, "downforecolor", set->downColor);
  ReadColorTriple(node, "hoverforecolor", set->hoverColor);
  ReadColorTriple(node, "disableforecolor", set->disableColor);
}

WPixel ToPixel(const int rgb[3]) { return WPixel(rgb[0], rgb[1], rgb[2]); }

}  // namespace

TabButton::TabButton(XWindow* parent) : XButton(parent) {}

bool TabButton::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  m_active = ReadIntProperty(res, "Active", 0) != 0;
  m_takesMarks = ReadIntProperty(res, "cuemark", 0) != 0;
  ReadColorTriple(res, "cuecolor", m_markColor);
  m_scriptId = res->GetID();
  const int count = res->GetChildCount();
  for (int i = 0; i < count; ++i) {
    IResObject* child = res->GetChild(i);
    if (child == nullptr) return false;
    const char* name = child->GetName();
    if (name == nullptr) continue;
    if (std::strcmp(name, "ActiveStatus") == 0) {
      ReadStateSet(child, &m_activeSet);
    } else if (std::strcmp(name, "InActiveStatus") == 0) {
      ReadStateSet(child, &m_inactiveSet);
    }
  }
  // Forced, because m_active already holds the new value and a plain call would return at once.
  SetActive(m_active, true);
  return true;
}

void TabButton::SetActive(bool active, bool force) {
  if (!force && active == m_active) return;
  m_active = active;
  CImageLoader* loader = CImageLoader::GetInstance();
  for (int state = 0; state < kButtonStates; ++state) {
    IBitmap* old = GetStateBitmap(state);
    // The slot is emptied before its image is freed, so no state slot is left pointing at a freed
    // bitmap.
    SetStateBitmap(state, nullptr);
    if (loader != nullptr && old != nullptr) loader->FreeImage(old);
  }
  const TabStateSet& set = active ? m_activeSet : m_inactiveSet;
  // The order has to match the button state numbers, since the same index picks the path and the
  // slot.
  const std::string* paths[kButtonStates] = {&set.upImage, &set.downImage, &set.hoverImage,
                                             &set.disableImage};
  for (int state = 0; state < kButtonStates; ++state) {
    IBitmap* image = loader != nullptr && !paths[state]->empty()
                         ? loader->LoadImageA(paths[state]->c_str())
                         : nullptr;
    SetStateBitmap(state, image);
  }
  // The shown bitmap is replaced as well, since the previous one may have been among those just
  // freed.
  SetBitmap(GetStateBitmap(IsEnabled() ? kButtonUp : kButtonDisable));
  SetStateForeColor(kButtonDown, ToPixel(set.downColor));
  SetStateForeColor(kButtonHover, ToPixel(set.hoverColor));
  SetStateForeColor(kButtonDisable, ToPixel(set.disableColor));
  // The script sets hold no colour for the resting state, so an active tab borrows its hover
  // colour and an inactive one its down colour.
  SetForeColor(active ? ToPixel(m_activeSet.hoverColor) : ToPixel(m_inactiveSet.downColor));
  InvalidRect();
}

void TabButton::LoadAllImage() {
  XButton::LoadAllImage();
  // Runs after the base class, so that the slots end up with the images of the current set.
  SetActive(m_active, true);
}

void TabButton::SetMarked(bool marked) {
  if (!m_takesMarks || marked == m_marked) return;
  m_marked = marked;
  InvalidRect();
}

void TabButton::OnDraw(IEasel* easel, const RECT* rect) {
  XButton::OnDraw(easel, rect);
  if (!m_marked || easel == nullptr) return;
  enum : int { kMarkSize = 6, kMarkInset = 4 };
  const RECT& rc = GetWindowRect();
  // With the window's right edge at 100 and top at 0, the mark covers 90 to 96 across and 4 to 10
  // down.
  const RECT mark{rc.right - kMarkInset - kMarkSize, rc.top + kMarkInset, rc.right - kMarkInset,
                  rc.top + kMarkInset + kMarkSize};
  easel->FillRect(&mark, ToPixel(m_markColor));
}
