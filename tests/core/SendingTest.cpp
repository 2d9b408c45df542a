// Outbound frames: the packing buffer's limit, the frame layout, and what a failed send answers.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/SendBuffer.h"
#include "platform/bedrock/SysLog.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;

// Pins the outbound path: a SendBuffer takes bytes up to its limit, and the module's two send
// methods put a four-byte header and the payload through to the host's connection. The sandbox
// connection keeps the frames it was handed, so the tests compare whole byte vectors and counts.
// An overflow shows in both the module log and the system log, where the text below is matched
// after conversion to GBK.
const char kOverflow[] = "消息打包超过最大长度，可能引起数据丢失，请重视";

using Sending = CoreTest;

TEST_F(Sending, TheBufferHoldsExactly4096Bytes) {
  StartOrFail();  // the overflow line goes to the host's log
  const std::vector<uint8_t> full(4096, 0xAB);
  SendBuffer buffer;
  EXPECT_TRUE(buffer.Append(full.data(), full.size()));
  // A full buffer still accepts zero bytes, even with a null pointer, because nothing has to fit.
  EXPECT_TRUE(buffer.Append(nullptr, 0));
  const uint8_t one = 1;
  EXPECT_FALSE(buffer.Append(&one, 1));
  EXPECT_EQ(buffer.size(), 4096u);
  EXPECT_EQ(buffer.data()[4095], 0xAB);
  EXPECT_EQ(LogLinesExactly(Gbk(kOverflow), ModuleLog::kColourConversion), 1u);
  EXPECT_EQ(SysLogTexts(), std::vector<std::string>{Gbk(kOverflow)});
}

TEST_F(Sending, AFrameIsClassThenIdThenThePayloadByteForByte) {
  StartOrFail();
  const uint8_t payload[] = {1, 2, 3};
  EXPECT_TRUE(Module().SendClanMessage(0x0407, payload, sizeof payload));
  EXPECT_TRUE(Module().SendUnionMessage(2096, payload, 0));
  ASSERT_EQ(host.Connection().Count(), 2u);
  // Class and id take two bytes each, low byte first: 0x0407 goes out as 07 04, and 2096, which is
  // 0x0830, as 30 08.
  EXPECT_EQ(host.Connection().Frames()[0].bytes,
            (std::vector<uint8_t>{10, 0, 0x07, 0x04, 1, 2, 3}));
  EXPECT_EQ(host.Connection().Frames()[1].bytes, (std::vector<uint8_t>{11, 0, 0x30, 0x08}));
}

TEST_F(Sending, APayloadThatDoesNotFitIsNotSent) {
  StartOrFail();
  // 4092 payload bytes plus the 4 of the header fill the 4096 exactly; 4093 is the first size
  // refused.
  const std::vector<uint8_t> fits(4092, 0x11);
  EXPECT_TRUE(Module().SendClanMessage(1043, fits.data(), fits.size()));
  ASSERT_EQ(host.Connection().Count(), 1u);
  EXPECT_EQ(host.Connection().Last()->bytes.size(), 4096u);

  const std::vector<uint8_t> tooLong(4093, 0x22);
  EXPECT_FALSE(Module().SendClanMessage(1043, tooLong.data(), tooLong.size()));
  EXPECT_EQ(host.Connection().Count(), 1u);  // a frame without its payload would be corrupt
  EXPECT_EQ(LogLinesExactly(Gbk(kOverflow), ModuleLog::kColourConversion), 1u);
  EXPECT_EQ(SysLogTexts().size(), 1u);
}

TEST_F(Sending, NoConnectionOrARefusedSendAnswersFalse) {
  StartOrFail();
  const uint8_t payload[] = {5};
  host.Connection().SetSendResult(0);
  EXPECT_FALSE(Module().SendClanMessage(1042, payload, 1));
  host.Connection().SetSendResult(-1);
  EXPECT_FALSE(Module().SendClanMessage(1042, payload, 1));
  // Ends the refusals, so the last false comes from the missing connection and not from a leftover
  // send result.
  host.Connection().AnswerLength();
  host.TakeAway(HostService::kConnection);
  EXPECT_FALSE(Module().SendClanMessage(1042, payload, 1));
  EXPECT_EQ(host.Connection().Count(), 2u);  // the two refused ones reached the connection
}

}  // namespace
}  // namespace coretest
