// Bedrock.dll: the client's system log, kept beside the host's own log sink.
#pragma once

#include "host/CallingConvention.h"

#if defined(_WIN32) && defined(BEDROCK_BUILD)
#define KH_BEDROCK_API __declspec(dllexport)
#elif defined(_WIN32)
#define KH_BEDROCK_API __declspec(dllimport)
#else
#define KH_BEDROCK_API __attribute__((visibility("default")))
#endif

typedef void(KH_CDECL* SysLogSaveFn)(const char* text);
extern "C" KH_BEDROCK_API void KH_CDECL SysLogSave(const char* text);
