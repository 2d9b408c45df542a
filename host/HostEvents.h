// Host events: game state changes the module listens to, and notices it raises.
#pragma once

#include "host/Slots.h"

enum : unsigned {
  kEventLeaveWorld = 1,        // source type 13: the player leaves the game world
  kEventChangeWorld = 2,       // source type 13: the player changes world or character
  kEventDeferred = 3,          // source type 13: a block posted with IMessageService::Post returns
  kEventNotice = 4158,         // source type 3: a game notice [type: u32][length + 1: u32][text\0]
  kEventCharacterData = 4186,  // source type 3, source = the character: its clan data
};

enum : int {
  kSourceTypeActor = 3,
  kSourceTypeGame = 13,
};

// Layout of the event 3 block: [kind: u32 = 3][4 bytes][the posted block], 520 bytes in all.
// The posted clan block is [message id: u16][length: u32][payload], so the id stands at 8, the
// length at 10 and the payload at 14.
enum : int {
  kDeferredEventSize = 520,
  kDeferredEventHeader = 8,
};

class IEvent {
 public:
  KH_RESERVED_SLOT(0)
  virtual unsigned GetId() = 0;  // 1
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  // 4: the event's data block and its length in bytes (null and 0 when it has none).
  virtual const void* GetData(int* length) = 0;

 protected:
  ~IEvent() = default;
};

class IEventSink {
 public:
  virtual void OnEvent(IEvent* event) = 0;  // 0

 protected:
  ~IEventSink() = default;
};

class IEventService {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  // 3: delivers the event to every sink subscribed to (id, sourceType, source) at once.
  virtual int FireEvent(const void* data, int length, unsigned id, int sourceType,
                        const void* source) = 0;
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  // 8: nonzero: subscribed. The description names the subscriber in the host's diagnostics.
  virtual int Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                        const char* description) = 0;
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  // 11
  virtual int Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) = 0;

 protected:
  ~IEventService() = default;
};
