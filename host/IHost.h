// The game client's interface, handed to getKinhallInstance. Every service may be null; the
// module checks each one before use and skips the step without it.
#pragma once

#include "host/HostActors.h"
#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "host/HostScripts.h"
#include "host/HostUi.h"
#include "host/Slots.h"

class IHost {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  virtual IMessageService* GetMessageService() = 0;  // 3
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  KH_RESERVED_SLOT(6)
  KH_RESERVED_SLOT(7)
  virtual IPartyModule* GetPartyModule() = 0;  // 8
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  virtual ITextService* GetTextService() = 0;  // 14

  // Services without a slot, right after the table pointer in this order (host/GameBoundary.h
  // checks the offsets).
  INetConnection* connection = nullptr;
  IEventService* events = nullptr;
  ILogSink* logSink = nullptr;
  IScriptLoader* scriptLoader = nullptr;
  IResourceManager* resources = nullptr;
  IActor* player = nullptr;  // the player's own character
  ISceneService* scene = nullptr;
  IUiService* ui = nullptr;
  IGameData* gameData = nullptr;

 protected:
  ~IHost() = default;
};
