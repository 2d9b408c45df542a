/*
 * Turns a message class and id into a fixed English phrase by searching a static table from the
 * front, with id 2096 settled before the search because its meaning depends on the class. The
 * results are string literals, so the pointer stays valid and is not null.
 */
#include "sandbox/session/MessageNames.h"

namespace sandbox {

const char* MessageMeaning(uint16_t messageClass, uint16_t messageId) {
  struct Name {
    uint16_t id;
    const char* meaning;
  };
  static const Name kClanMessages[] = {
      {514, "founding accepted"},
      {515, "found a clan"},
      {516, "clans being founded"},
      {518, "support a clan being founded"},
      {520, "answer to an invitation"},
      {527, "invite a player"},
      {528, "invitation for the player"},
      {529, "clan introduction"},
      {536, "found the clan after its supporters"},
      {1031, "founding ended"},
      {1033, "member list"},
      {1034, "member rights changes"},
      {1035, "clan record"},
      {1036, "expel a member"},
      {1037, "quit the clan"},
      {1038, "hand over the leadership"},
      {1042, "permission query"},
      {1043, "new declaration"},
      {1044, "new daily information"},
      {1047, "a character's clan data"},
      {1051, "the player's clan data is void"},
      {1057, "warehouse log"},
      {1059, "clan battle list"},
      {1061, "data for a character's clan part"},
      {1062, "clan battle notice"},
      {1071, "union list"},
      {1087, "appoint or dismiss"},
      {1094, "rename a position title"},
      {2092, "a character's union data"},
      {2097, "alliance application"},
      {2098, "answer to an alliance application"},
      {2104, "a character's union byte"},
      {2108, "alliance invitation"},
      {2109, "answer to an alliance invitation"},
      {2112, "union information"},
  };
  // Class 11 does not reach the table: 11/2096 is "found a union", while 11/1033 is "unknown union
  // message" although 1033 is listed for the other classes.
  if (messageClass == 11) return messageId == 2096 ? "found a union" : "unknown union message";
  // The same id under another class, such as the 10 used for received blocks, reports the outcome
  // instead of the request.
  if (messageId == 2096) return "union founded";
  for (const Name& name : kClanMessages) {
    if (name.id == messageId) return name.meaning;
  }
  return "unknown message";
}

}  // namespace sandbox
