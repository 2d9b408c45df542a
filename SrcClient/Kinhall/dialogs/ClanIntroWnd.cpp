#include "SrcClient/Kinhall/dialogs/ClanIntroWnd.h"

#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "host/trellis/XButton.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "ClanIntroWnd";

enum : int {
  kCloseButton1 = 70001,
  kIntroView = 70002,
  kCloseButton2 = 70004,
};

enum : int { kLineIntroShort = 88 };  // the conversion error of a short payload

constexpr POINT kWindowOrigin{5, 95};
constexpr size_t kNameFieldSize = 32;
constexpr size_t kFilteredSize = 512;  // the filtered introduction keeps at most 511 bytes

}  // namespace

int ClanIntroWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kIntroView, m_introView), Required(kCloseButton1, m_closeButton1),
                         Required(kCloseButton2, m_closeButton2)})) {
    return 0;
  }
  Connect(m_closeButton1->Clicked, this, &ClanIntroWnd::OnCloseClicked);
  Connect(m_closeButton2->Clicked, this, &ClanIntroWnd::OnCloseClicked);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

int ClanIntroWnd::Open() {
  m_introView->Clear();
  Listen(kMsgClanIntro);
  uint8_t request[4];
  ByteWriter writer(request, sizeof request);
  writer.U32(m_clanId);
  // The window asks the server itself; the answer passes the controller unchanged.
  context.Module().SendClanMessage(kMsgClanIntro, request, writer.size());
  return 1;
}

int ClanIntroWnd::Close() {
  m_clanId = 0;
  // Close may come from the window manager before the window was ever built.
  if (m_introView) m_introView->Clear();
  StopListening(kMsgClanIntro);
  Show(false);
  return 1;
}

void ClanIntroWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kWindowOrigin);
  }
  ClanMainWnd::Show(show);
}

int ClanIntroWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgClanIntro) {
    const NotifiedPayload payload = PayloadOf(data, extra);
    FillIntro(payload.bytes, payload.length);
    Show(true);
  }
  return 1;
}

void ClanIntroWnd::FillIntro(const uint8_t* payload, size_t length) {
  // Each answer replaces the one shown: two requests in flight show the introduction once, and a
  // rejected answer leaves the view empty rather than on the answer before it.
  m_introView->Clear();
  if (!payload || length < kMinimumSize) {
    ModuleLog::ConversionError(kLineIntroShort, kClassName);
    return;
  }
  ByteReader reader(payload, length);
  const uint16_t iconIndex = reader.U16();
  const std::string name = reader.Text(kNameFieldSize);
  // The introduction runs to its zero byte, or to the end of the payload when it has none.
  const std::string introduction = reader.Text(reader.remaining());

  SetWindowTextA(name.c_str());
  IBitmap* icon = context.Module().GetIcon(static_cast<int16_t>(iconIndex));
  m_introView->SetTitle(icon, name.c_str());
  char filtered[kFilteredSize] = {};
  context.Module().FilterText(introduction.c_str(), filtered, static_cast<int>(sizeof filtered));
  if (!m_introView->SetText(filtered)) {
    // An introduction that looks like markup but does not lay out still shows, as plain text.
    m_introView->Clear();
    m_introView->SetTitle(icon, name.c_str());
    m_introView->AddPlainText(filtered);
  }
}

void ClanIntroWnd::OnCloseClicked() { Close(); }
