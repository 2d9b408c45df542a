// The clan part of a character, as the module finds it: part 21, taken only when the part at 21
// names itself a clan part. The host's entity system hands out parts by number; a part of another
// kind there must not be called through the clan part's operations.
#pragma once

#include "host/IKinhall.h"

// The character's clan part; null without a character, without part 21, or when the part there
// answers another id.
inline IKinhallPart* ClanPartOf(IActor* actor) {
  IActorPart* part = actor ? actor->GetPart(kPartKinhall) : nullptr;
  if (!part || part->GetPartId() != kPartKinhall) return nullptr;
  return static_cast<IKinhallPart*>(part);
}
