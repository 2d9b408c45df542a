// Head titles: the two lines of text the game shows over a character (the clan name and the
// cities the clan holds).
//
// The setter keeps no state: it is built with no arguments and every operation takes the host it
// works with. A null actor means the player's own character (the host's player object).
#pragma once

#include <cstdint>

class IActor;
class IHost;

class HeadTitleSetter {
 public:
  HeadTitleSetter() = default;

  // Sets the clan-name line to name and the city line to extra (empty when extra is null or
  // empty). title and iconIndex only decide whether there is anything to show: nothing is set
  // when name and title are both empty and iconIndex is -1. Answers 1 when the lines were set,
  // 0 when there was no character, no title element or nothing to show.
  int SetHeadTitle(IHost* host, const char* name, const char* title, const char* extra,
                   int16_t iconIndex, IActor* actor) const;
  // Empties both lines. Answers 1 when they were set, 0 without a character or title element.
  int ClearHeadTitle(IHost* host, IActor* actor) const;
};
