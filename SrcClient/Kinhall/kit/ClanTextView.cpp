#include "SrcClient/Kinhall/kit/ClanTextView.h"

#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "widgets/StaticBox.h"

namespace {

constexpr size_t kFilteredSize = 512;  // the filtered text keeps at most 511 bytes

}  // namespace

void ShowClanText(IClanModule& module, StaticBox* view, const std::string& text) {
  char filtered[kFilteredSize] = {};
  module.FilterText(text.c_str(), filtered, static_cast<int>(sizeof filtered));
  view->Clear();
  // A text that looks like markup but does not parse is still shown, as plain text.
  if (!view->SetText(filtered)) view->AddPlainText(filtered);
}
