// The clan module's face to the game client: the export, the module interface, and the clan part
// (part 21) that every player character carries.
#pragma once

#include <cstdint>

#include "host/CallingConvention.h"
#include "host/HostActors.h"
#include "host/IHost.h"

class IKinhallPart;

class IKinhall {
 public:
  virtual void Release() = 0;          // 0: unsubscribes, destroys the module, clears the singleton
  virtual int ToggleClanWindow() = 0;  // 1: the clan panel, or the panel for players without clan
  virtual IKinhallPart*
  CreatePart() = 0;                   // 2: a new clan part for a character; null without memory
  virtual void DestroyWindows() = 0;  // 3: every clan window goes; the module stays
  // 4: a member of the player's clan by id, or null (the member list is requested when missing).
  virtual const char* GetMemberName(uint32_t memberId) = 0;
  // 5: asks the server for union information on behalf of another module; the answer goes to
  // IUiService::UiCommand(a, b, payload, length). Answers 1 when the request was sent.
  virtual int RequestUnionInfo(int a, int b) = 0;

 protected:
  ~IKinhall() = default;
};

// Part 21 of a character. Other game modules ask it about the character's clan and union.
class IKinhallPart : public IActorPart {
 public:
  virtual const char* GetClanName() = 0;                      // 11
  virtual uint8_t GetClanByte() = 0;                          // 12
  virtual uint8_t HasClan() = 0;                              // 13
  virtual int HasKey(uint32_t key) = 0;                       // 14
  virtual int OnKeyData(const void* data, int length) = 0;    // 15: the server's key changes
  virtual int IsHostileTo(uint32_t keyA, uint32_t keyB) = 0;  // 16
  virtual uint32_t GetUnionId() = 0;                          // 17: 0 outside a union
  virtual uint8_t GetUnionByte() = 0;                         // 18
  virtual int HoldsCity(uint8_t cityIndex) = 0;               // 19
  virtual int GetCamp(uint32_t keyA, uint32_t keyB) = 0;      // 20

 protected:
  ~IKinhallPart() = default;
};

enum : int { kKinhallInterfaceVersion = 1 };

#ifdef _WIN32
#define KH_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define KH_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The module's only export. version must be 1; on success *out receives the started module and
// the answer is 1. On 0 the host must not use *out.
typedef int(KH_CDECL* GetKinhallInstanceFn)(int version, IHost* host, IKinhall** out);
KH_MODULE_EXPORT int KH_CDECL getKinhallInstance(int version, IHost* host, IKinhall** out);
