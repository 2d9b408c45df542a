/*
 * Wraps the sandbox's codec so that a failed conversion fails the running test without stopping
 * it.
 */
#include "tests/support/Gbk.h"

#include <gtest/gtest.h>

#include "sandbox/host/GbkCodec.h"

std::string Gbk(const std::string& utf8) {
  std::string gbk;
  if (!sandbox::Utf8ToGbk(utf8, &gbk)) ADD_FAILURE() << "no GBK form for a UTF-8 text";
  return gbk;
}

std::string Utf8(const std::string& gbk) {
  std::string utf8;
  if (!sandbox::GbkToUtf8(gbk, &utf8)) ADD_FAILURE() << "no UTF-8 form for a GBK text";
  return utf8;
}
