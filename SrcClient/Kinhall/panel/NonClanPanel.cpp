#include "SrcClient/Kinhall/panel/NonClanPanel.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "widgets/GbkChar.h"
#include "widgets/ListCtrl.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "NonClanPanel";

enum : int {
  kCloseButton2 = 40001,
  kFoundButton = 40003,
  kClanList = 40004,
  kIntroView = 40006,
  kSupportButton = 40007,
  kCloseButton1 = 40008,
};

enum : int {
  kColumnName = 0,
  kColumnFounder = 1,
  kColumnTime = 2,
  kColumnSupporters = 3,
};

constexpr POINT kPanelOrigin{200, 100};

constexpr size_t kTimeSize = 16;
constexpr int kTimeKeptBytes = 12;  // month, day and hour in two characters each, and their units
constexpr size_t kSupportersSize = 16;
constexpr size_t kFilteredSize = 512;  // the filtered introduction keeps at most 511 bytes

// The integers of "%d-%d-%d %d:%d:%d" read the way scanf reads them: each number may follow
// blanks and carry a sign, '-' and ':' must stand where the format has them, the blank matches
// any run of blanks. Reading stops at the first field that cannot be read; the rest stay 0.
// Numbers beyond the range of int are taken as its limit.
void ReadTime(const char* text, int fields[6]) {
  static const char kSeparators[] = "-- ::";  // the one after each of the first five fields
  const char* p = text;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      const char separator = kSeparators[i - 1];
      if (separator == ' ') {
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
      } else if (*p == separator) {
        ++p;
      } else {
        return;
      }
    }
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end == p) return;
    fields[i] = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    p = end;
  }
}

// Builds the text a markup-less view shows when the markup cannot be laid out (a name or an
// introduction from the server that holds markup of its own).
// A count as decimal digits (std::to_string is not in every run-time the module is built for).
std::string NumberText(int value) {
  char digits[16];
  FormatBounded(digits, sizeof digits, "%d", value);
  return digits;
}

std::string PlainIntro(const FoundingClan& clan, const char* introduction) {
  std::string text = gbk::kIntroPlainFounder;
  text += clan.founderName;
  text += "\n";
  text += gbk::kIntroPlainTime;
  text += clan.foundingTime;
  text += "\n";
  text += gbk::kIntroPlainIntroduction;
  text += "\n";
  text += introduction;
  text += "\n";
  text += gbk::kIntroPlainSupporters;
  text += NumberText(clan.supporterCount);
  return text;
}

}  // namespace

std::string FoundingTimeText(const char* time) {
  int fields[6] = {};
  if (time) ReadTime(time, fields);
  char text[kTimeSize];
  FormatBounded(text, sizeof text, gbk::kFoundingTimeFormat, fields[1], fields[2], fields[3]);
  // Cut after the 12th byte, never inside a double-byte character.
  const int length = static_cast<int>(std::strlen(text));
  int kept = 0;
  while (kept < length) {
    const int step = GbkCharLength(text, kept, length);
    if (kept + step > kTimeKeptBytes) break;
    kept += step;
  }
  return std::string(text, static_cast<size_t>(kept));
}

int NonClanPanel::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kClanList, m_clanList), Required(kCloseButton1, m_closeButton1),
           Required(kCloseButton2, m_closeButton2), Required(kFoundButton, m_foundButton),
           Required(kIntroView, m_introView), Required(kSupportButton, m_supportButton)})) {
    return 0;
  }
  // The supporter column sorts by the count each row gives it as the cell's value.
  m_clanList->SetColumnNumeric(kColumnSupporters, true);
  Connect(m_closeButton1->Clicked, this, &NonClanPanel::OnCloseClicked);
  Connect(m_closeButton2->Clicked, this, &NonClanPanel::OnCloseClicked);
  Connect(m_foundButton->Clicked, this, &NonClanPanel::OnFound);
  Connect(m_supportButton->Clicked, this, &NonClanPanel::OnSupport);
  Connect(m_clanList->SelChanged, this, &NonClanPanel::OnSelChanged);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

int NonClanPanel::Open() {
  m_introView->Clear();
  Listen(kMsgFoundingList);
  Listen(kMsgInvitationAnswer);
  Listen(kMsgFoundingEnded);
  // The window shows when the list arrives.
  Request(kMsgFoundingList, 0, static_cast<uint8_t>(m_mode));
  return 1;
}

int NonClanPanel::Close() {
  StopListening(kMsgFoundingList);
  StopListening(kMsgInvitationAnswer);
  StopListening(kMsgFoundingEnded);
  Show(false);
  return 1;
}

void NonClanPanel::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kPanelOrigin);
  }
  ClanMainWnd::Show(show);
}

int NonClanPanel::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  switch (static_cast<uint16_t>(msgId)) {
    case kMsgFoundingList:
      if (!data) {
        FillClanList(FoundingListOf(data, extra));
        Show(true);
      } else {
        ShowIntro(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)),
                  FoundingListOf(data, extra));
      }
      break;
    case kMsgInvitationAnswer:
    case kMsgFoundingEnded:
      Close();
      break;
    default:
      break;
  }
  return 1;
}

void NonClanPanel::FillClanList(const FoundingList* list) {
  m_clanList->BeginUpdate();
  m_clanList->DeleteAllItems();
  m_clanList->ResetSort();
  if (list) {
    const uint32_t me = context.PlayerId();
    for (const FoundingClan& clan : list->clans) {
      const int row = m_clanList->GetItemCount();
      const bool highlight = clan.founderId == me || clan.clanId == list->key;
      m_clanList->InsertItem(row, clan.name.c_str(), static_cast<int>(clan.clanId), highlight);
      m_clanList->SetItemText(row, kColumnFounder, clan.founderName.c_str(), 0);
      m_clanList->SetItemText(row, kColumnTime, FoundingTimeText(clan.foundingTime.c_str()).c_str(),
                              0);
      char supporters[kSupportersSize];
      FormatBounded(supporters, sizeof supporters, gbk::kSupporterCountFormat,
                    static_cast<int>(clan.supporterCount));
      m_clanList->SetItemText(row, kColumnSupporters, supporters,
                              static_cast<int>(clan.supporterCount));
    }
  }
  m_clanList->EndUpdate();
}

void NonClanPanel::OnSelChanged(uint32_t row) { ShowChosen(static_cast<int>(row)); }

void NonClanPanel::ShowChosen(int row) {
  m_introView->Clear();
  if (row == -1) return;
  // A clan id of 0 would not ask for that clan but for the list again (Request 516 with a = 0).
  const uint32_t clanId = static_cast<uint32_t>(m_clanList->GetItemData(row, kColumnName));
  if (clanId == 0) return;
  Request(kMsgFoundingList, clanId, 0);
}

void NonClanPanel::ShowIntro(uint32_t clanId, const FoundingList* list) {
  const FoundingClan* clan = list ? list->Find(clanId) : nullptr;
  if (!clan) return;
  IBitmap* icon = context.Module().GetIcon(static_cast<int16_t>(clan->iconIndex));
  m_introView->SetTitle(icon, clan->name.c_str());
  char introduction[kFilteredSize] = {};
  context.Module().FilterText(clan->introduction.c_str(), introduction,
                              static_cast<int>(sizeof introduction));
  // The markup grows with the texts it holds, so it is not built in a fixed buffer: the fixed
  // pieces and a filtered introduction of 511 bytes together pass 512.
  std::string markup = gbk::kIntroFounderLabel;
  markup += clan->founderName;
  markup += gbk::kIntroTimeLabel;
  markup += clan->foundingTime;
  markup += gbk::kIntroIntroductionLabel;
  markup += introduction;
  markup += gbk::kIntroSupportersLabel;
  markup += NumberText(clan->supporterCount);
  markup += gbk::kIntroEnd;
  // A text with a tag of its own would change the markup around it (or lose itself in it).
  const bool textsHoldTags =
      AnyHoldsMarkup({clan->founderName, clan->foundingTime, std::string_view(introduction)});
  if (textsHoldTags || !m_introView->SetText(markup.c_str())) {
    // A text of the server's that breaks the markup still shows, as plain lines in place of the
    // lines the view did lay out.
    m_introView->Clear();
    m_introView->SetTitle(icon, clan->name.c_str());
    m_introView->AddPlainText(PlainIntro(*clan, introduction).c_str());
  }
}

void NonClanPanel::OnSupport() {
  const int row = m_clanList->GetCurSel();
  if (row == -1) return;
  m_chosenClan = static_cast<uint32_t>(m_clanList->GetItemData(row, kColumnName));
  Request(kMsgSupport, m_chosenClan, 0);
  Close();
}

void NonClanPanel::OnFound() { Request(kMsgFoundOwnClan, 0, 0); }

void NonClanPanel::OnCloseClicked() { Close(); }
