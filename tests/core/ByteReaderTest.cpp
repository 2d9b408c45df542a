// The bounded reader every inbound byte goes through, and the payload writer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ByteReader.h"

namespace {

TEST(ByteReader, ReadsLittleEndianNumbersInOrder) {
  const uint8_t bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x80};
  ByteReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.U16(), 0x1234);
  EXPECT_EQ(reader.I16(), -2);
  EXPECT_EQ(reader.U32(), 0x12345678u);
  EXPECT_EQ(reader.I8(), -128);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(reader.remaining(), 0u);
  EXPECT_EQ(reader.Current(), nullptr);
}

TEST(ByteReader, AReadPastTheEndFailsYieldsZeroAndStaysFailed) {
  const uint8_t bytes[] = {1, 2, 3};
  ByteReader reader(bytes, sizeof bytes);
  EXPECT_EQ(reader.U16(), 0x0201);
  EXPECT_EQ(reader.U32(), 0u);  // two bytes wanted past the one left
  EXPECT_FALSE(reader.ok());
  // The byte that is still there is not handed out after the failure.
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.Has(0));
  EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReader, HugeCountsNeitherWrapNorRead) {
  const uint8_t bytes[8] = {};
  const size_t huge[] = {std::numeric_limits<size_t>::max(), std::numeric_limits<size_t>::max() - 3,
                         9};
  for (size_t n : huge) {
    ByteReader reader(bytes, sizeof bytes);
    reader.Skip(4);
    EXPECT_FALSE(reader.Has(n)) << n;
    EXPECT_EQ(reader.Raw(n), std::string()) << n;
    EXPECT_FALSE(reader.ok()) << n;
  }
}

TEST(ByteReader, NullDataHasNoBytesWhateverTheLength) {
  ByteReader reader(nullptr, 100);
  EXPECT_FALSE(reader.Has(1));
  EXPECT_EQ(reader.U8(), 0);
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReader, TextFieldsStopAtTheirZeroByteAndNeverReadPastTheField) {
  struct Case {
    std::vector<uint8_t> bytes;
    size_t field;
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {{'a', 'b', 0, 'x', 'T'}, 4, "ab", true},      // bytes after the zero are ignored
      {{'a', 'b', 'c', 'd', 'T'}, 4, "abcd", true},  // no zero: the whole field, not 'T'
      {{0, 'b', 'c', 'd'}, 4, "", true},             // empty text
      {{'a', 'b', 'c'}, 4, "", false},               // the field is cut short
  };
  for (const Case& c : cases) {
    ByteReader reader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(reader.Text(c.field), c.text);
    EXPECT_EQ(reader.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(reader.offset(), c.field);  // always past the whole field
    }
  }
}

TEST(ByteReader, TextIntoABufferIsCutAndTerminated) {
  const uint8_t bytes[] = {'h', 'e', 'l', 'l', 'o', 0, 0, 0};
  char out[4];
  std::memset(out, 'x', sizeof out);
  ByteReader reader(bytes, sizeof bytes);
  reader.Text(8, out, sizeof out);
  EXPECT_STREQ(out, "hel");
  EXPECT_EQ(reader.offset(), 8u);

  // A field that is not there leaves an empty, terminated text.
  std::memset(out, 'x', sizeof out);
  reader.Text(8, out, sizeof out);
  EXPECT_STREQ(out, "");
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReader, BytesThatDoNotFitAreZeroFilled) {
  const uint8_t bytes[] = {9, 9};
  uint8_t out[4] = {7, 7, 7, 7};
  ByteReader reader(bytes, sizeof bytes);
  EXPECT_FALSE(reader.Bytes(out, sizeof out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>(4, 0));
}

TEST(ByteWriter, WritesLittleEndianFieldsAndDropsWhatDoesNotFit) {
  uint8_t buffer[10];
  std::memset(buffer, 0xEE, sizeof buffer);
  ByteWriter writer(buffer, 9);
  writer.U16(0x0102);
  writer.Text("abcdef", 4);  // at most 3 bytes of text, zero-filled
  writer.U8(0x7F);
  EXPECT_TRUE(writer.ok());
  writer.U32(0x01020304);  // two bytes left: nothing is written
  EXPECT_FALSE(writer.ok());
  EXPECT_EQ(writer.size(), 7u);
  const std::vector<uint8_t> expected = {0x02, 0x01, 'a', 'b', 'c', 0, 0x7F, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10), expected);
}

}  // namespace
