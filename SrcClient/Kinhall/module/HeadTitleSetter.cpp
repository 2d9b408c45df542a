/*
 * Writes or blanks two text lines on a character's title element, once a null actor is resolved to
 * the player.
 */
#include "SrcClient/Kinhall/module/HeadTitleSetter.h"

#include "host/HostActors.h"
#include "host/IHost.h"

namespace {

bool IsEmpty(const char* text) { return !text || !text[0]; }

// A null actor stands for the player's own character.
IActor* ActorOrPlayer(IHost* host, IActor* actor) {
  if (actor) return actor;
  return host ? host->player : nullptr;
}

}  // namespace

int HeadTitleSetter::SetHeadTitle(IHost* host, const char* name, const char* title,
                                  const char* extra, int16_t iconIndex, IActor* actor) const {
  actor = ActorOrPlayer(host, actor);
  if (!actor) return 0;
  // extra is not tested: with only city text and iconIndex -1, the old lines stay.
  if (IsEmpty(name) && IsEmpty(title) && iconIndex == -1) return 0;
  ITitleElement* element = actor->GetTitleElement();
  if (!element) return 0;
  // name can still be null here, when title or iconIndex alone passed the test.
  element->SetText(kTitleTextClanName, name ? name : "", 0);
  element->SetText(kTitleTextCities, IsEmpty(extra) ? "" : extra, 0);
  return 1;
}

int HeadTitleSetter::ClearHeadTitle(IHost* host, IActor* actor) const {
  actor = ActorOrPlayer(host, actor);
  // A null host matters only when actor is null too.
  ITitleElement* element = actor ? actor->GetTitleElement() : nullptr;
  if (!element) return 0;
  element->SetText(kTitleTextClanName, "", 0);
  element->SetText(kTitleTextCities, "", 0);
  return 1;
}
