// The player, the characters of the scene and their parts.
#pragma once

#include <cstdint>

#include "host/Slots.h"

class IActor;

enum : int {
  kActorKindPlayer = 1,  // IActorType::GetKind of a player character
};

enum : int {
  kPartClanState = 13,  // the host's part told about union and key changes (operation 25)
  kPartKinhall = 21,    // the clan part, KinhallPate
};

enum : int {
  kTitleTextClanName = 29,  // head title line with the clan name
  kTitleTextCities = 30,    // head title line with the cities
};

class IActorType {
 public:
  virtual int GetKind() = 0;  // 0

 protected:
  ~IActorType() = default;
};

class ITitleElement {
 public:
  virtual int SetText(int line, const char* text, int flags) = 0;  // 0

 protected:
  ~ITitleElement() = default;
};

// A part of a character. The host calls slots 0 to 10 on every part; slots from 11 on belong to
// the part's own interface (IKinhallPart, IClanStatePart).
class IActorPart {
 public:
  virtual int Create(IActor* owner) = 0;             // 0
  virtual void Release() = 0;                        // 1: unsubscribes and destroys the part
  virtual int GetPartId() = 0;                       // 2
  virtual IActor* GetOwner() = 0;                    // 3
  virtual int OnAttach(int a, int b) = 0;            // 4
  virtual int OnRestore() = 0;                       // 5
  virtual int QueryValue6(int value, int* out) = 0;  // 6
  virtual int QueryValue7(int value, int* out) = 0;  // 7
  virtual int QueryValue8(int value, int* out) = 0;  // 8
  virtual int OnCommand(int a, int b, int c) = 0;    // 9
  virtual int OnDetach(int a, int b) = 0;            // 10

 protected:
  ~IActorPart() = default;
};

// Part 13 of a character: told when the character's union or keys change.
class IClanStatePart : public IActorPart {
 public:
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  KH_RESERVED_SLOT(13)
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  KH_RESERVED_SLOT(17)
  KH_RESERVED_SLOT(18)
  KH_RESERVED_SLOT(19)
  KH_RESERVED_SLOT(20)
  KH_RESERVED_SLOT(21)
  KH_RESERVED_SLOT(22)
  KH_RESERVED_SLOT(23)
  KH_RESERVED_SLOT(24)
  virtual int OnClanState(int a, int b) = 0;  // 25

 protected:
  ~IClanStatePart() = default;
};

// A character of the scene; the host's player object is the player's own character.
class IActor {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  KH_RESERVED_SLOT(2)
  KH_RESERVED_SLOT(3)
  KH_RESERVED_SLOT(4)
  KH_RESERVED_SLOT(5)
  virtual IActorType* GetType() = 0;  // 6
  KH_RESERVED_SLOT(7)
  KH_RESERVED_SLOT(8)
  KH_RESERVED_SLOT(9)
  KH_RESERVED_SLOT(10)
  KH_RESERVED_SLOT(11)
  KH_RESERVED_SLOT(12)
  // 13: raises an event of this character for the game's other modules.
  virtual int PostEvent(unsigned id, const void* data, int mode) = 0;
  KH_RESERVED_SLOT(14)
  KH_RESERVED_SLOT(15)
  KH_RESERVED_SLOT(16)
  KH_RESERVED_SLOT(17)
  KH_RESERVED_SLOT(18)
  KH_RESERVED_SLOT(19)
  KH_RESERVED_SLOT(20)
  virtual ITitleElement* GetTitleElement() = 0;  // 21: the head title, null when none
  KH_RESERVED_SLOT(22)
  virtual const char* GetName() = 0;  // 23
  KH_RESERVED_SLOT(24)
  KH_RESERVED_SLOT(25)
  KH_RESERVED_SLOT(26)
  KH_RESERVED_SLOT(27)
  KH_RESERVED_SLOT(28)
  KH_RESERVED_SLOT(29)
  virtual IActorPart* GetPart(int partId) = 0;  // 30: null when the character has none
  KH_RESERVED_SLOT(31)
  KH_RESERVED_SLOT(32)
  KH_RESERVED_SLOT(33)
  KH_RESERVED_SLOT(34)
  KH_RESERVED_SLOT(35)
  virtual int IsDead() = 0;  // 36
  KH_RESERVED_SLOT(37)
  KH_RESERVED_SLOT(38)
  virtual uint32_t GetId() = 0;      // 39: the member id of a player character
  virtual uint32_t GetClanId() = 0;  // 40: 0 = no clan

 protected:
  ~IActor() = default;
};

class IActorTable {
 public:
  KH_RESERVED_SLOT(0)
  // 1: the character with the two keys the server names it by, or null.
  virtual IActor* Find(uint32_t keyA, uint32_t keyB) = 0;

 protected:
  ~IActorTable() = default;
};

class ISceneService {
 public:
  KH_RESERVED_SLOT(0)
  KH_RESERVED_SLOT(1)
  virtual IActorTable* GetActors() = 0;  // 2

 protected:
  ~ISceneService() = default;
};
