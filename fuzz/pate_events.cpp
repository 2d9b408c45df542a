// Feeds the clan part of a character arbitrary character data, as the host delivers it (event
// 4186), and then asks the part everything the game's other modules may ask.
//
// Input: a series of chunks [target: u8][length: u8][block: length bytes]; bit 0 of target picks
// the player or another character, bit 1 hands the block to OnKeyData directly (the controller's
// path) instead of firing it. A last chunk shorter than its length fires what is left.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/module/KinhallPate.h"
#include "host/IKinhall.h"
#include "sandbox/host/SandboxHost.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

IKinhallPart* NewPart(sandbox::SandboxHost& host, sandbox::Actor& actor) {
  IKinhallPart* part = new KinhallPate(&host);
  Require(part->Create(&actor) == 1);
  actor.AdoptPart(kPartKinhall, part);
  return part;
}

void CheckQueries(IKinhallPart* part, sandbox::Actor& actor) {
  Require(std::strlen(part->GetClanName()) < 32);
  Require(actor.Title().Text(kTitleTextClanName).size() < 32);
  Require(actor.Title().Text(kTitleTextCities).size() < 128);
  for (int city = 0; city < 256; ++city) part->HoldsCity(static_cast<uint8_t>(city));
  part->HasKey(0xFFFFFFFFu);
  part->GetUnionId();
  part->GetUnionByte();
  for (uint32_t keyA = 1; keyA <= 3; ++keyA) {
    part->IsHostileTo(keyA, 1);
    const int camp = part->GetCamp(keyA, 1);
    Require(camp >= 0 && camp <= 3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  ModuleLog::Detach();
  ModuleLog::Attach(&host.Log());

  sandbox::Actor& player = host.Player();
  sandbox::Actor& other = host.Actors().AddActor(1, 1, 20001, "other", 777);
  host.Actors().AddActor(2, 1, 20002, "no part", 778);  // a character without a clan part
  IKinhallPart* parts[2] = {NewPart(host, player), NewPart(host, other)};
  sandbox::Actor* actors[2] = {&player, &other};

  size_t pos = 0;
  while (pos + 2 <= size) {
    const uint8_t target = data[pos];
    size_t length = data[pos + 1];
    pos += 2;
    if (length > size - pos) length = size - pos;
    const int who = target & 1;
    const uint8_t* block = length ? data + pos : nullptr;
    if (target & 2) {
      parts[who]->OnKeyData(block, static_cast<int>(length));
    } else {
      host.Events().FireEvent(block, static_cast<int>(length), kEventCharacterData,
                              kSourceTypeActor, static_cast<IActor*>(actors[who]));
    }
    pos += length;
    CheckQueries(parts[who], *actors[who]);
  }

  ModuleLog::Detach();
  return 0;
}
