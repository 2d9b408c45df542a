// Server messages, deferred blocks and the connection to the game server.
//
// Message blocks are little-endian. Inbound blocks of class 10 reach a subscribed sink as
// [message id: u16][result code: u16][payload]; outbound frames are
// [message class: u16 (10 clan, 11 union)][message id: u16][payload].
#pragma once

#include "host/Slots.h"

enum : int {
  kMessageClassClan = 10,
  kMessageClassUnion = 11,
};

// Kind of the blocks the clan module posts for later: they return as host event 3.
enum : int { kPostKindDeferred = 3 };

class IMessageSink {
 public:
  // 0: one inbound block; answers what its handler answered (0 when it was dropped).
  virtual int OnMessage(const void* data, int length) = 0;

 protected:
  ~IMessageSink() = default;
};

class IMessageService {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  KH_RESERVED_SLOT(8)
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  // 12: blocks of the class reach the sink until it unsubscribes. Nonzero: subscribed.
  virtual int Subscribe(IMessageSink* sink, int messageClass, int param) = 0;
  // 13
  virtual int Unsubscribe(IMessageSink* sink, int messageClass, int param) = 0;
  // 14: hands the block back later, as host event 3 carrying the block (see HostEvents.h).
  virtual int Post(int kind, const void* block, int length) = 0;
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  // 17: drops every posted block of that kind not yet handed back.
  virtual void Discard(int kind) = 0;

 protected:
  ~IMessageService() = default;
};

class INetConnection {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  // 4: one outbound frame. A count above 0 means it was sent.
  virtual int Send(const void* data, int length) = 0;

 protected:
  ~INetConnection() = default;
};
