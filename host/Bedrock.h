// Bedrock.dll: the client's system log, kept beside the host's own log sink.
#pragma once

#if defined(_WIN32) && defined(BEDROCK_BUILD)
#define KH_BEDROCK_API __declspec(dllexport)
#elif defined(_WIN32)
#define KH_BEDROCK_API __declspec(dllimport)
#else
#define KH_BEDROCK_API __attribute__((visibility("default")))
#endif

extern "C" KH_BEDROCK_API void SysLogSave(const char* text);
