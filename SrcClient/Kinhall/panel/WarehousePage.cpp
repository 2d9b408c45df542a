/*
 * Turns the warehouse log payload into rows of a list and keeps that list current while its page
 * is shown. Showing the page registers for the log message and then requests it; the refresh
 * button repeats only the request. Each notification passes through OnNotify to Fill, which
 * decodes the bytes in order and writes one row per entry, with AmountText, ItemName and
 * OperationText supplying the readable cells. Hiding the page ends the registration.
 */
#include "SrcClient/Kinhall/panel/WarehousePage.h"

#include <algorithm>

#include <cstring>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "widgets/ListCtrl.h"

namespace {

const char kClassName[] = "WarehousePage";

enum : int {
  kRecordList = 10302,
  kRefreshButton = 10303,
};

enum : int {
  kColumnName = 0,
  kColumnItem = 1,
  kColumnAmount = 2,
  kColumnText = 3,
  kColumnOperation = 4,
};

// The line numbers the conversion errors of the two checks carry.
enum : int {
  kLineCountMissing = 61,
  kLineEntryShort = 75,
};

enum : uint8_t {
  kOperationDeposit = 1,
  kOperationWithdrawal = 2,
};

enum : uintptr_t {
  kRequestShow = 0,     // Request(kMsgWarehouseLog, ...) when the page is shown
  kRequestRefresh = 1,  // ... from the refresh button
};

constexpr uint32_t kMoneyItem = 0;
constexpr int32_t kCopperPerSilver = 100;
constexpr int32_t kCopperPerGold = 10000;
constexpr size_t kAmountSize = 64;
// The two text fields and the fixed ones add up to kEntrySize: 32 + 4 + 4 + 20 + 1 = 61. Changing
// a width here means changing that constant too.
constexpr size_t kNameFieldSize = 32;
constexpr size_t kTextFieldSize = 20;

const char* OperationText(uint8_t operation) {
  switch (operation) {
    case kOperationDeposit:
      return gbk::kWarehouseDeposit;
    case kOperationWithdrawal:
      return gbk::kWarehouseWithdrawal;
    default:
      return gbk::kWarehouseOperationError;
  }
}

}  // namespace

std::string AmountText(uint32_t itemId, int32_t amount) {
  char text[kAmountSize] = {};
  if (itemId != kMoneyItem) {
    FormatBounded(text, sizeof text, "%d", static_cast<int>(amount));
    return text;
  }
  if (amount <= 0) return std::string();
  const int32_t gold = amount / kCopperPerGold;
  // Each step works on what the larger units left over: 1234567 gives 123 gold, 4567 remains, so
  // 45 silver and then 67 copper. The products never exceed the amount, so they cannot overflow.
  const int32_t silver = (amount - gold * kCopperPerGold) / kCopperPerSilver;
  const int32_t copper = amount - gold * kCopperPerGold - silver * kCopperPerSilver;
  const struct {
    int32_t value;
    const char* format;
  } parts[] = {
      {gold, gbk::kAmountGold}, {silver, gbk::kAmountSilver}, {copper, gbk::kAmountCopper}};
  size_t used = 0;
  for (const auto& part : parts) {
    if (part.value <= 0) continue;
    // Each piece gets the room that is left, less one.
    if (sizeof text - used <= 1) break;
    FormatBounded(text + used, sizeof text - used - 1, part.format, static_cast<int>(part.value));
    // Measuring the text actually written puts the next piece directly behind it.
    used += std::strlen(text + used);
  }
  return text;
}

int WarehousePage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!CreatePage(
          parentWindow, node, id, kClassName,
          {Required(kRefreshButton, m_refreshButton), Required(kRecordList, m_recordList)})) {
    return 0;
  }
  // The amount column sorts by the amount each row gives it as the cell's value.
  m_recordList->SetColumnNumeric(kColumnAmount, true);
  // CreatePage has to succeed first, because it is what fills in the button pointer.
  Connect(m_refreshButton->Clicked, this, &WarehousePage::OnRefresh);
  return 1;
}

void WarehousePage::OnPageShow() {
  if (IsVisible()) return;
  // Listening comes before the request so that an answer notified during the request still reaches
  // this page.
  Listen(kMsgWarehouseLog);
  Request(kMsgWarehouseLog, kRequestShow, 0);
  // The page shows at once; the record fills it when it comes.
  Show(true);
}

void WarehousePage::OnPageHide() {
  Show(false);
  StopListening(kMsgWarehouseLog);
}

int WarehousePage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  // Only the low 16 bits of the id are compared.
  if (static_cast<uint16_t>(msgId) == kMsgWarehouseLog) {
    const NotifiedPayload payload = PayloadOf(data, extra);
    Fill(payload.bytes, payload.length);
    Show(true);
  }
  return 1;
}

void WarehousePage::OnRefresh() { Request(kMsgWarehouseLog, kRequestRefresh, 0); }

void WarehousePage::Fill(const uint8_t* payload, size_t length) {
  if (!payload) return;
  ByteReader reader(payload, length);
  // Checked before the list is touched, so a payload without a count leaves the old rows in place.
  if (!reader.Has(2)) {
    ModuleLog::ConversionError(kLineCountMissing, kClassName);
    return;
  }
  // A count of zero or below skips the loop and leaves the list empty.
  const int count = reader.I16();
  m_recordList->BeginUpdate();
  m_recordList->DeleteAllItems();
  m_recordList->ResetSort();
  for (int row = 0; row < count; ++row) {
    // One check covers all five reads below. On a short entry the loop is left with break, not
    // return, so that EndUpdate still closes the BeginUpdate above.
    if (!reader.Has(kEntrySize)) {
      ModuleLog::ConversionError(kLineEntryShort, kClassName);
      break;
    }
    // The fields are read in separate statements because each read advances the reader, and the
    // order must match the payload.
    const std::string name = reader.Text(kNameFieldSize);
    const uint32_t itemId = reader.U32();
    const int32_t amount = reader.I32();
    const std::string text = reader.Text(kTextFieldSize);
    const uint8_t operation = reader.U8();

    m_recordList->InsertItem(row, name.c_str(), 0, operation == kOperationDeposit);
    m_recordList->SetItemText(row, kColumnItem, ItemName(itemId).c_str(), 0);
    // The raw amount goes along as the sort value, so copper and item counts are compared as plain
    // numbers in this column.
    m_recordList->SetItemText(row, kColumnAmount, AmountText(itemId, amount).c_str(), amount);
    m_recordList->SetItemText(row, kColumnText, text.c_str(), 0);
    m_recordList->SetItemText(row, kColumnOperation, OperationText(operation), 0);
  }
  m_recordList->EndUpdate();
}

std::string WarehousePage::ItemName(uint32_t itemId) const {
  if (itemId == kMoneyItem) return gbk::kMoneyName;
  IHost* host = context.Host();
  IGameData* gameData = host ? host->gameData : nullptr;
  const ItemEntry* item = gameData ? gameData->GetItem(itemId) : nullptr;
  if (!item) return std::string();
  // The host's name field is read up to its zero byte and never past it.
  const char* end = std::find(item->name, item->name + sizeof item->name, '\0');
  // If the field holds no zero byte, end is the end of the array and the whole field becomes the
  // name.
  return std::string(item->name, end);
}
