/*
 * Plays the host's UI in memory: calls through the interface are recorded or answered with preset
 * results, and a test or a person then takes the player's part by answering boxes and picking.
 * Boxes are kept in the order shown and stay stored after closing, so answers find them by their
 * open mark. The picker is the one object owned here: whatever ends its hold goes through
 * DropPicker, which puts off Release while a picker's callback runs.
 */
#include "sandbox/host/UiService.h"

#include <algorithm>
#include <cstring>

namespace sandbox {

namespace {

// Texts handed to UiCommand without a length are read to their zero byte, within a bound.
constexpr size_t kMaxCommandText = 4096;

}  // namespace

UiService::~UiService() { DropPicker(); }

int UiService::UiCommand(int a, int b, void* data, int extra) {
  UiCommandCall call{a, b, data, extra, {}};
  // For these two commands data is where the answer goes, so its bytes are not copied into the
  // record.
  const bool flagCommand =
      b == kUiFlagCommandArg && (a == kUiRefusesInvitations || a == kUiClanTitlesOff);
  if (data && !flagCommand) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Without a length, the text "abc" is stored as 4 bytes, its zero included.
    const size_t length = extra > 0 ? static_cast<size_t>(extra)
                                    : strnlen(static_cast<const char*>(data), kMaxCommandText) + 1;
    call.copied.assign(bytes, bytes + length);
  }
  m_commands.push_back(std::move(call));
  if (!flagCommand) return m_commandResult;
  if (data) {
    const int flag = a == kUiRefusesInvitations ? m_refusesInvitations : m_clanTitlesOff;
    std::memcpy(data, &flag, sizeof flag);
  }
  return m_flagResult;
}

// The pointers lead into m_commands and hold only until the next UiCommand, which may move the
// stored calls.
std::vector<const UiCommandCall*> UiService::CommandsWith(int a, int b) const {
  std::vector<const UiCommandCall*> found;
  for (const UiCommandCall& call : m_commands) {
    if (call.a == a && call.b == b) found.push_back(&call);
  }
  return found;
}

int UiService::OpenGameUi(int number, int mode) {
  m_gameUi.push_back(GameUiCall{number, mode});
  return m_openGameUiResult;
}

int UiService::HasOpenBox(int kind) {
  // Kind 10 is answered from the stored boxes alone, so SetOtherBoxOpen has no effect on it.
  if (kind == kBoxKindMessage) return OpenBoxCount() > 0 ? 1 : 0;
  return m_otherOpenKinds.count(kind) ? 1 : 0;
}

void UiService::SetOtherBoxOpen(int kind, bool open) {
  if (open) {
    m_otherOpenKinds.insert(kind);
  } else {
    m_otherOpenKinds.erase(kind);
  }
}

int UiService::ShowMessageBox(const char* text, int buttons, int kind, int style,
                              IMessageBoxCallback* callback, int timeout, int param1, int param2,
                              int flags) {
  // A failed show uses up no handle; handles start at 1, which leaves 0 to mean failure.
  if (Fails(m_messageBoxFails)) return 0;
  const int handle = m_nextHandle++;
  m_boxes.push_back(MessageBox{handle, text ? text : "", buttons, kind, style, callback, timeout,
                               param1, param2, flags, true, -1});
  return handle;
}

size_t UiService::OpenBoxCount() const {
  size_t count = 0;
  for (const MessageBox& box : m_boxes) count += box.open ? 1 : 0;
  return count;
}

const MessageBox* UiService::OldestOpenBox() const {
  for (const MessageBox& box : m_boxes) {
    if (box.open) return &box;
  }
  return nullptr;
}

MessageBox* UiService::FindOpen(int handle) {
  for (MessageBox& box : m_boxes) {
    if (box.open && box.handle == handle) return &box;
  }
  return nullptr;
}

bool UiService::AnswerOpen(MessageBox* box, int answer) {
  if (!box) return false;
  // Closed before the callback, so an Answer made from inside OnAnswer takes the next open box and
  // not this one again.
  box->open = false;
  box->answer = answer;
  // Copied out: the callback may show new boxes, which moves the stored ones.
  IMessageBoxCallback* callback = box->callback;
  const int handle = box->handle;
  const int param1 = box->param1;
  const int param2 = box->param2;
  if (callback) callback->OnAnswer(handle, answer, param1, param2);
  return true;
}

bool UiService::Answer(int answer) {
  const MessageBox* oldest = OldestOpenBox();
  return oldest && AnswerOpen(FindOpen(oldest->handle), answer);
}

bool UiService::AnswerBox(int handle, int answer) { return AnswerOpen(FindOpen(handle), answer); }

void UiService::CloseAllBoxes() {
  for (MessageBox& box : m_boxes) box.open = false;
}

void UiService::ForgetClosedBoxes() {
  m_boxes.erase(std::remove_if(m_boxes.begin(), m_boxes.end(),
                               [](const MessageBox& box) { return !box.open; }),
                m_boxes.end());
}

int UiService::BeginPick(IBitmap* cursor, IPicker* picker) {
  ++m_beginPickCount;
  if (!picker) return 0;
  // Refused: the host lets the picker go at once (a refusal the fault plan decides too).
  if ((m_beginPickResult == 0 && m_zeroAnswer == ZeroAnswer::kLetsGo) || Fails(m_beginPickFails)) {
    // Returns before DropPicker, so a picker held from an earlier BeginPick stays held.
    return 0;
  }
  // Beginning again with the picker already held must not release it, as it stays in use.
  if (picker != m_picker) DropPicker();
  m_picker = picker;
  m_cursor = cursor;
  return m_beginPickResult;
}

void UiService::EndPick() {
  ++m_endPickCount;
  DropPicker();
}

void UiService::DropPicker() {
  // The members are cleared first, so code that Release runs finds no picker held.
  IPicker* picker = m_picker;
  m_picker = nullptr;
  m_cursor = nullptr;
  if (!picker) return;
  if (m_inPickCallback) {
    m_releaseAfterCallback.push_back(picker);
  } else {
    picker->Release();
  }
}

bool UiService::Pick(uint32_t keyA, uint32_t keyB) {
  if (!m_picker || m_inPickCallback) return false;
  m_inPickCallback = true;
  m_picker->OnPick(keyA, keyB);
  m_inPickCallback = false;
  // Swapped into a local list first, so a Release that calls back into the service cannot change
  // the list being walked.
  std::vector<IPicker*> dropped;
  dropped.swap(m_releaseAfterCallback);
  for (IPicker* picker : dropped) picker->Release();
  return true;
}

bool UiService::CancelPick() {
  if (!m_picker || m_inPickCallback) return false;
  IPicker* picker = m_picker;
  m_inPickCallback = true;  // the picker may end the mode itself from Cancel
  picker->Cancel();
  m_inPickCallback = false;
  // Cancel may have ended the mode or begun it with another picker; only the same picker, if still
  // held, is dropped here.
  if (m_picker == picker) DropPicker();
  std::vector<IPicker*> dropped;
  dropped.swap(m_releaseAfterCallback);
  for (IPicker* p : dropped) p->Release();
  return true;
}

}  // namespace sandbox
