// GetTickCount with its test seam, and Bedrock's system log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/Bedrock.h"
#include "platform/bedrock/SysLog.h"
#include "platform/win32/TestClock.h"

namespace {

TEST(TickCount, TheSeamFixesTheClockUntilReleased) {
  SetTickCountForTesting(1234);
  EXPECT_EQ(GetTickCount(), 1234u);
  EXPECT_EQ(GetTickCount(), 1234u);  // a fixed clock does not move
  SetTickCountForTesting(0xFFFFFFFFu);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);

  UseRealTickCount();
  const DWORD first = GetTickCount();
  const DWORD second = GetTickCount();
  EXPECT_LE(first, second);  // the real clock never runs backwards (no wrap within a test run)

#ifndef _WIN32
  // Like the real counter it counts from the machine's start, not from the program's. (On
  // Windows GetTickCount is the real counter itself.)
  double uptimeSeconds = 0;
  FILE* uptime = std::fopen("/proc/uptime", "r");
  ASSERT_NE(uptime, nullptr);
  ASSERT_EQ(std::fscanf(uptime, "%lf", &uptimeSeconds), 1);
  std::fclose(uptime);
  const DWORD expected = static_cast<DWORD>(static_cast<unsigned long long>(uptimeSeconds * 1000));
  const DWORD ticks = GetTickCount();
  EXPECT_LT(static_cast<DWORD>(ticks - expected), 2000u) << ticks << " against " << expected;
#endif
}

TEST(SysLog, KeepsEverySavedTextInOrder) {
  ClearSysLog();
  SysLogSave("first");
  SysLogSave(nullptr);  // ignored
  SysLogSave("");
  SysLogSave("third\nwith a line break");
  ASSERT_EQ(SysLogTexts().size(), 3u);
  EXPECT_EQ(SysLogTexts()[0], "first");
  EXPECT_EQ(SysLogTexts()[1], "");
  EXPECT_EQ(SysLogTexts()[2], "third\nwith a line break");
  ClearSysLog();
  EXPECT_TRUE(SysLogTexts().empty());
}

}  // namespace
