// Bedrock.dll: the client's system log, kept beside the host's own log sink.
#pragma once

#if defined(_WIN32) && defined(BEDROCK_BUILD)
#define KH_BEDROCK_API __declspec(dllexport)
#elif defined(_WIN32)
#define KH_BEDROCK_API __declspec(dllimport)
#else
#define KH_BEDROCK_API __attribute__((visibility("default")))
#endif

// The C calling convention, spelled out: the game calls in and links against these names with it.
#ifndef KH_CDECL
#ifdef _WIN32
#define KH_CDECL __cdecl
#else
#define KH_CDECL
#endif
#endif

typedef void(KH_CDECL* SysLogSaveFn)(const char* text);
extern "C" KH_BEDROCK_API void KH_CDECL SysLogSave(const char* text);
