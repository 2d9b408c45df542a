// Writes docs/protocol.md: every clan message id with its direction, class, sizes and field
// offsets, and what the module does with a short or an oversized form.
//
// The ids and names come from ClanProtocol.h and every size from the constant the code itself
// uses (the entry sizes of the clan data, the payload sizes of the windows). Each field table is
// checked against its size here: a table that does not tile its payload, or a size that no longer
// matches the code, makes the tool fail, and the test ProtocolDoc.IsCurrent compares the output
// with the committed document.
//
//   protocol-doc > docs/protocol.md
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/dialogs/ClanIntroWnd.h"
#include "SrcClient/Kinhall/dialogs/CreateClanWnd.h"
#include "SrcClient/Kinhall/dialogs/CreateUnionWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/dialogs/MsgWnd_AR.h"
#include "SrcClient/Kinhall/dialogs/RecvInvWnd.h"
#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"
#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"
#include "SrcClient/Kinhall/panel/WarehousePage.h"
#include "host/HostEvents.h"
#include "host/HostMessages.h"

namespace {

// One row of a field table. The offset is written out although it could be summed from the sizes
// before it; that redundancy is what Tiles compares, so a mistyped offset or a changed size
// constant shows up instead of shifting the rows below it.
struct Field {
  // Counted from the start of the table's own part, not of the payload. In an entry table it
  // restarts at 0 for each entry: the item id of the third warehouse log entry lies at 2 + 2 * 61
  // + 32 = 156 in the payload.
  size_t offset;
  size_t size;  // 0: the rest of the payload
  // Empty for bytes that are not read, not used or sent as zero; PrintMessage then shows "-". It
  // is only a label: the number in "text[32]" is not compared with the size beside it, so both
  // must be changed together.
  const char* type;
  const char* meaning;
};

// A field table with the size the code gives it (0: open-ended, the last field runs on).
struct Layout {
  // Written in lower case, as Tiles prints it in its error lines; PrintMessage capitalises a copy
  // for the document.
  const char* title;
  // Where a window or entry type has a constant for this size, the table names the constant, so a
  // change there makes Tiles fail until the rows are adapted. Where it is a plain number (the clan
  // header's 42, the key data's 13), Tiles only proves that the rows add up to it, and a change in
  // the parsing code has to be carried over by hand.
  size_t size;
  std::vector<Field> fields;
};

// Seen from the module: kIn is received, kOut is sent, and kBoth is one id used for a request and
// its answer.
enum Direction { kIn, kOut, kBoth };

// Messages fills this by position, so the member order is part of the table's format. Several
// neighbours are plain strings: swapping two of them, or adding one between them, would still
// compile while the texts land in the wrong columns. The const char* members point at string
// literals; text built at run time needs a std::string member, or the pointer would outlive its
// buffer.
struct Message {
  // More than one id when messages share payload and rules, as kMsgExpel and kMsgHandOver do. The
  // index then gives each id a row, while the payload section describes them once.
  std::vector<ClanMsgId> ids;
  // With two ids it holds both names, joined by ", " and in the order of ids, because PrintIndex
  // cuts the string there to name each row.
  const char* name;  // the enumerator, as ClanProtocol.h spells it
  Direction direction;
  // A string because it is only printed. It is empty for messages that only come in, and the index
  // shows those as "-".
  const char* messageClass;  // of the outgoing frame
  // Printed in the index only, as a raw Markdown table cell: a "|" in it would start a new column.
  // The same holds for sizes and for the type and meaning of a field.
  const char* handledBy;
  // A std::string because the kMsgMemberRights entry builds its text from
  // MemberAccWnd::kMaxEntriesPerRequest. Numbers typed into this prose, such as "8 + 224 n", are
  // not checked against the layouts. It carries no final full stop, since PrintMessage adds one.
  std::string sizes;
  // One table for each part of the payload, in payload order: a header, then the entry that
  // repeats. Empty when the sizes text already says everything; Tiles then has nothing to check
  // for the message.
  std::vector<Layout> layouts;
  // Each string becomes one bullet and brings its own full stop. Adjacent literals join into one
  // string, so a comma lost between two rules merges their bullets without a compile error. Ids
  // quoted inside a rule, such as 520 or 2097, are plain text and do not follow the enumerators.
  std::vector<const char*> rules;  // short and oversized forms, and other edges
};

// The wording appears in the index and under each message heading, so changing it alters the
// output in both places and the committed document must be made again.
const char* DirectionText(Direction d) {
  switch (d) {
    case kIn:
      return "in";
    case kOut:
      return "out";
    case kBoth:
      return "out / in";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets
  // compilers that check enum switches point out a new enumerator without a case.
  return "";
}

// Shared by the size columns and by Ids, whose ClanMsgId values convert implicitly to size_t. It
// returns a temporary: a c_str() taken from it is valid only to the end of the full expression, so
// it may be used inside a printf call but not stored.
std::string Number(size_t n) { return std::to_string(n); }

// The hand-kept table behind the index and the payload sections; its order is the order of both,
// as nothing sorts it. A new message needs an entry here to appear at all, because the tool does
// not walk the enumeration itself.
std::vector<Message> Messages() {
  // How an entry adds up: the founding request runs 0 + 32 = 32 for the icon index, 32 + 2 = 34
  // for the introduction and 34 + 128 = 162 for the end, so kIntroductionOffset must be 34 and
  // kFoundPayloadSize 162. In the clan record six titles of 32 bytes take 48 to 240, where the
  // open-ended texts start. MsgWnd_AR::kMinPayloadLength closes two different tables, the alliance
  // application and the alliance invitation; both sum to 118, so a new value means revising both.
  return {
      {{kMsgFoundingAccepted},
       "kMsgFoundingAccepted",
       kIn,
       "",
       "controller: the armed create-clan dialog opens",
       "any; the payload is not read",
       {},
       {"A non-zero result code: nothing opens."}},
      {{kMsgFoundClan},
       "kMsgFoundClan",
       kOut,
       "10",
       "CreateClanWnd builds it; the controller sends it unchanged",
       "exactly 162 bytes, zero unless written",
       {{"request",
         CreateClanWnd::kFoundPayloadSize,
         {{0, CreateClanWnd::kNameFieldSize, "text[32]",
           "clan name: the first 31 bytes of the trimmed name; byte 31 is 0"},
          {CreateClanWnd::kNameFieldSize, 2, "u16", "icon index"},
          {CreateClanWnd::kIntroductionOffset, CreateClanWnd::kIntroductionFieldSize, "text[128]",
           "introduction, written by the host's text filter with a limit of 127 bytes; byte 161 "
           "is 0"}}}},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgFoundingList},
       "kMsgFoundingList",
       kBoth,
       "10",
       "controller (the founding list)",
       "out: 1 byte, the list mode (0 no clan, 100 founding); in: 8 + 224 n bytes",
       {{"answer header",
         8,
         {{0, 4, "u32", "key: the mode the request asked with"}, {4, 4, "u32", "entry count n"}}},
        {"entry",
         FoundingClan::kWireSize,
         {{0, 4, "u32", "clan id"},
          {4, 32, "text[32]", "clan name"},
          {36, 128, "text[128]", "introduction"},
          {164, 32, "text[32]", "founder's name"},
          {196, 4, "u32", "founder's member id"},
          {200, 20, "text[20]", "founding time, \"%d-%d-%d %d:%d:%d\""},
          {220, 2, "u16", "supporter count"},
          {222, 2, "u16", "icon index"}}}},
       {"A non-zero result code: ignored; the windows waiting for the list stop waiting.",
        "Fewer than 8 bytes: conversion error; the list is left empty.",
        "An entry with fewer than 224 bytes left: conversion error; the entries before it stay.",
        "Bytes after the n-th entry are ignored."}},
      {{kMsgSupport},
       "kMsgSupport",
       kOut,
       "10",
       "controller, for the non-clan panel",
       "4 bytes: the clan id",
       {},
       {"Sent only for a clan in the founding list the client holds."}},
      {{kMsgInvitationAnswer},
       "kMsgInvitationAnswer",
       kBoth,
       "10",
       "RecvInvWnd (and the controller's automatic refusal); in: acknowledged",
       "out: exactly 9 bytes; in: the payload is not read",
       {{"answer",
         RecvInvWnd::kAnswerSize,
         {{0, 1, "u8", "1 accept, 0 refuse"},
          {1, 4, "u32", "inviting clan id, from the invitation"},
          {5, 4, "u32", "echo value, from the invitation"}}}},
       {}},
      {{kMsgInvite},
       "kMsgInvite",
       kOut,
       "10",
       "SendInvWnd builds it; the controller sends it unchanged",
       "exactly 36 bytes",
       {{"request",
         SendInvWnd::kRequestSize,
         {{0, 4, "u32", "target player id; 0 when the name was typed"},
          {4, SendInvWnd::kNameFieldSize, "text[32]",
           "target name: at most 31 bytes, the rest zero"}}}},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgInvitation},
       "kMsgInvitation",
       kIn,
       "",
       "controller (held back as a deferred block), then RecvInvWnd",
       "exactly 72 bytes",
       {{"invitation",
         RecvInvWnd::kInvitationSize,
         {{0, 4, "u32", "inviting clan id"},
          {4, 4, "u32", "echo value, returned in the answer"},
          {8, 32, "text[32]", "clan name"},
          {40, 32, "text[32]", "inviter's name"}}}},
       {"Any other length, or a non-zero result code: ignored.",
        "When the host says the player refuses invitations, the 9-byte refusal 520 goes out at "
        "once "
        "and nothing is shown."}},
      {{kMsgClanIntro},
       "kMsgClanIntro",
       kBoth,
       "10",
       "ClanIntroWnd sends and reads it (the controller passes it on)",
       "out: 4 bytes, the clan id; in: at least 34 bytes",
       {{"introduction",
         0,
         {{0, 2, "u16", "icon index"},
          {2, 32, "text[32]", "clan name"},
          {ClanIntroWnd::kMinimumSize, 0, "text",
           "introduction, to its zero byte or the payload's "
           "end"}}}},
       {"Fewer than 34 bytes: conversion error; the window shows an empty introduction.",
        "The introduction passes the host's text filter with a limit of 511 bytes."}},
      {{kMsgFoundOwnClan},
       "kMsgFoundOwnClan",
       kOut,
       "10",
       "controller, for the founder",
       "1 byte: 0",
       {},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgFoundingEnded},
       "kMsgFoundingEnded",
       kIn,
       "",
       "controller: the founding flag is cleared",
       "any; the payload is not read",
       {},
       {}},
      {{kMsgMemberList},
       "kMsgMemberList",
       kBoth,
       "10",
       "controller (the record's header and the member list)",
       "out: 1 byte, held or not; in: 2 bytes, the clan header of 42 bytes when flag 2 is set, "
       "then 85 c bytes",
       {{"header",
         2,
         {{0, 1, "u8",
           "flags: 2 a clan header follows and the list starts anew, 4 the list is complete"},
          {1, 1, "u8", "entry count c"}}},
        {"clan header (flag 2)",
         42,
         {{0, 2, "u16", "icon index"},
          {2, 32, "text[32]", "clan name"},
          {34, 4, "u32", "leader's member id"},
          {38, 4, "", "not used"}}},
        {"member entry",
         ClanMember::kWireSize,
         {{0, 4, "u32", "member id"},
          {4, 32, "text[32]", "name"},
          {36, 32, "text[32]", "second text (kept, not shown)"},
          {68, 2, "i16", "level"},
          {70, 1, "i8", "profession code"},
          {71, 4, "u32", "rights mask"},
          {75, 4, "u32", "kept, not shown"},
          {79, 1, "u8", "online (nonzero)"},
          {80, 4, "i32", "activity"},
          {84, 1, "u8", "position code 0 to 21"}}}},
       {"Result code 1 with a first byte of 100: the player's clan is being founded (the "
        "non-clan panel opens in founding mode); a missing byte is a conversion error.",
        "A missing flags or count byte, a missing clan header or an entry cut short: conversion "
        "error, and the whole message changes nothing.",
        "A nonzero flags value with neither 2 nor 4: ignored.",
        "Without flag 2 the entries are appended to the list held; with flag 4 the counts are "
        "worked out from the whole list.",
        "Bytes after the c-th entry are ignored."}},
      {{kMsgMemberRights},
       "kMsgMemberRights",
       kOut,
       "10",
       "MemberAccWnd",
       "4 + 8 n bytes; n is at most " + Number(MemberAccWnd::kMaxEntriesPerRequest) +
           " (more changes go in further requests)",
       {{"request header", 4, {{0, 4, "u32", "entry count n"}}},
        {"entry, in ascending member id order",
         8,
         {{0, 4, "u32", "member id"},
          {4, 4, "u32", "new rights mask: bits 0 to 4 as edited, the others as last reported"}}}},
       {}},
      {{kMsgClanRecord},
       "kMsgClanRecord",
       kBoth,
       "10",
       "controller (the clan record)",
       "out: 1 byte, held or not; in: at least 240 bytes, then d + e bytes of texts",
       {{"record",
         0,
         {{0, 4, "u32", "leader's member id"},
          {4, 32, "text[32]", "leader's name"},
          {36, 2, "i16", "member count"},
          {38, 2, "i16", "online count"},
          {40, 2, "i16", "declaration length d"},
          {42, 2, "i16", "daily information length e"},
          {44, 4, "u32", "clan table key (the host's position rules)"},
          {48, 6 * 32, "text[32] x 6",
           "custom titles of positions 1 to 6 (leader, vice leader, leader's spouse, battle "
           "hall, logistics hall, guard); empty: the default title"},
          {240, 0, "bytes", "declaration (d bytes, no zero byte), then daily information (e)"}}}},
       {"A non-zero result code: ignored.",
        "Fewer than 240 bytes: conversion error; the record is left cleared.",
        "A d or e reaching past the payload: the texts are taken only within the payload."}},
      {{kMsgExpel, kMsgHandOver},
       "kMsgExpel, kMsgHandOver",
       kOut,
       "10",
       "controller",
       "4 bytes: the member id",
       {},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgQuit},
       "kMsgQuit",
       kOut,
       "10",
       "controller",
       "1 byte: 1 take the activity along, 2 leave it",
       {},
       {}},
      {{kMsgPermission},
       "kMsgPermission",
       kBoth,
       "10",
       "controller, before inviting or editing",
       "out: 1 byte, 0 before inviting, 2 before editing a text; in: the payload is not read",
       {},
       {"A non-zero result code: the notice \"权限不够\"."}},
      {{kMsgEditDeclaration, kMsgEditDaily},
       "kMsgEditDeclaration, kMsgEditDaily",
       kOut,
       "10",
       "TextEditWnd builds it; the controller sends it unchanged",
       "the filtered text without its zero byte, at most 511 bytes",
       {},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgCharacterClan},
       "kMsgCharacterClan",
       kIn,
       "",
       "a character's clan part, through host event 4186",
       "at least 75 bytes, then the city bytes",
       {{"clan data",
         0,
         {{0, 1, "u8", "has a clan"},
          {1, 32, "text[32]", "title text, at most 31 bytes kept"},
          {33, 32, "text[32]", "clan name, at most 31 bytes kept"},
          {65, 2, "u16", "icon index"},
          {67, 1, "u8", "clan byte"},
          {68, 1, "", "not read"},
          {69, 1, "u8", "in a union"},
          {70, 4, "u32", "union value"},
          {74, 1, "i8", "city count k"},
          {75, 0, "u8 x k", "the cities held"}}}},
       {"Fewer than 75 bytes, or a city list running past the data: conversion error; nothing "
        "changes."}},
      {{kMsgClanVoid},
       "kMsgClanVoid",
       kIn,
       "",
       "controller: the clan data is cleared and every window closes",
       "any; passed to the listeners as it came",
       {},
       {"Handled for every result code."}},
      {{kMsgWarehouseLog},
       "kMsgWarehouseLog",
       kBoth,
       "10",
       "WarehousePage (the controller passes it on)",
       "out: 1 byte 0; in: 2 + 61 n bytes",
       {{"log header", 2, {{0, 2, "i16", "entry count n"}}},
        {"entry",
         WarehousePage::kEntrySize,
         {{0, 32, "text[32]", "name"},
          {32, 4, "u32", "item id; 0 money"},
          {36, 4, "i32", "amount: copper for money, else items"},
          {40, 20, "text[20]", "time text, shown as received"},
          {60, 1, "u8", "operation: 1 deposit, 2 withdrawal, other an error"}}}},
       {"Handled for every result code.",
        "Fewer than 2 bytes, or an entry cut short: conversion error; the rows before it stay.",
        "Bytes after the n-th entry are ignored."}},
      {{kMsgBattleList},
       "kMsgBattleList",
       kBoth,
       "10",
       "controller (the battle list)",
       "out: 1 byte, held or not; in: 9 + 39 n bytes",
       {{"list header",
         9,
         {{0, 6, "", "not read"}, {6, 2, "i16", "entry count n"}, {8, 1, "", "not read"}}},
        {"entry",
         BattleEntry::kWireSize,
         {{0, 4, "", "not read"},
          {4, 2, "u16", "icon index"},
          {6, 32, "text[32]", "clan name"},
          {38, 1, "u8", "state: 0 not started, other started"}}}},
       {"A non-zero result code: ignored.",
        "Fewer than 9 bytes, or an entry cut short: conversion error; the list is not held.",
        "Bytes after the n-th entry are ignored."}},
      {{kMsgKeyData},
       "kMsgKeyData",
       kIn,
       "",
       "controller, to the clan part of the character it names",
       "at least 8 bytes of actor key, then at least 5 bytes for the part",
       {{"key data",
         13,
         {{0, 8, "u32 x 2", "actor key"},
          {8, 1, "u8", "flag: nonzero adds the key"},
          {9, 4, "u32", "key (0xFFFFFFFF with flag 0 empties the keys)"}}}},
       {"A non-zero result code: ignored.",
        "Fewer than 8 bytes, or fewer than 5 after the actor key: conversion error."}},
      {{kMsgBattleNotice},
       "kMsgBattleNotice",
       kBoth,
       "10",
       "LClanBattleWnd (the controller passes it on)",
       "in: at least 6 bytes, then n; out: 4 bytes, the token",
       {{"notice",
         0,
         {{0, 4, "u32", "token, returned in the answer"},
          {4, 2, "i16", "text length n"},
          {6, 0, "markup", "text, n bytes"}}}},
       {"A non-zero result code: ignored.",
        "Fewer than 6 bytes, or an n that is negative or reaches past the payload: conversion "
        "error; the dialog opens empty and does not answer that notice."}},
      {{kMsgUnionList},
       "kMsgUnionList",
       kBoth,
       "10",
       "controller (the union list)",
       "out: 1 byte, held or not; in: 2 + 40 n bytes",
       {{"list header", 2, {{0, 2, "i16", "entry count n"}}},
        {"entry",
         UnionEntry::kWireSize,
         {{0, 2, "i16", "city index"},
          {2, 4, "", "not read"},
          {6, 32, "text[32]", "union name"},
          {38, 2, "u16", "icon index"}}}},
       {"A non-zero result code: ignored.",
        "Fewer than 2 bytes, or an entry cut short: conversion error; the list is not held.",
        "Bytes after the n-th entry are ignored."}},
      {{kMsgAppoint},
       "kMsgAppoint",
       kOut,
       "10",
       "controller",
       "13 bytes",
       {{"request",
         13,
         {{0, 4, "u32", "member id"},
          {4, 4, "u32", "position code; 0 dismisses"},
          {8, 5, "", "zero"}}}},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgRenameTitle},
       "kMsgRenameTitle",
       kOut,
       "10",
       "TextInputWnd builds it; the controller sends it for the clan leader only",
       "exactly 36 bytes",
       {{"request",
         TextInputWnd::kRenamePayloadSize,
         {{0, 4, "u32", "action id: the position 1 to 6"},
          {4, TextInputWnd::kRenameTextSize, "text[32]",
           "new title, written by the host's text filter with a limit of 31 bytes"}}}},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgCharacterUnion},
       "kMsgCharacterUnion",
       kIn,
       "",
       "a character's clan part, through host event 4186",
       "at least 9 bytes",
       {{"union data",
         9,
         {{0, 4, "u32", "union id"}, {4, 1, "u8", "in a union"}, {5, 4, "u32", "union value"}}}},
       {"Fewer than 9 bytes: conversion error; nothing changes."}},
      {{kMsgFoundUnion},
       "kMsgFoundUnion",
       kBoth,
       "11",
       "CreateUnionWnd; in: acknowledged",
       "out: exactly 32 bytes; in: the payload is not read",
       {{"request",
         CreateUnionWnd::kFoundPayloadSize,
         {{0, 32, "text[32]",
           "union name: the first 31 bytes of the trimmed name; byte 31 is 0"}}}},
       {"A non-zero result code: the refusal notice, and a log line with the id and code."}},
      {{kMsgAllianceApplication},
       "kMsgAllianceApplication",
       kIn,
       "",
       "controller (held back as a deferred block), then MsgWnd_AR",
       "at least 118, at most 256 bytes",
       {{"application",
         MsgWnd_AR::kMinPayloadLength,
         {{0, 2, "i16", "city index of the union"},
          {2, 4, "u32", "echoed"},
          {6, 32, "text[32]", "union name"},
          {38, 4, "u32", "echoed"},
          {42, 4, "u32", "echoed"},
          {46, 4, "u32", "echoed"},
          {50, 32, "text[32]", "applying clan's name"},
          {82, 4, "u32", "echoed"},
          {86, 32, "text[32]", "applying player's name"}}}},
       {"A non-zero result code: ignored.", "More than 256 bytes: ignored.",
        "Fewer than 118 bytes: conversion error; the dialog opens empty and does not answer it.",
        "A city index outside 1 to 5: the dialog keeps the text it shows and still answers."}},
      {{kMsgAllianceApplicationAnswer},
       "kMsgAllianceApplicationAnswer",
       kOut,
       "10",
       "MsgWnd_AR",
       "exactly 55 bytes, zero-filled first",
       {{"answer",
         MsgWnd_AR::kApplicationAnswerSize,
         {{0, 2, "i16", "city index (from offset 0)"},
          {2, 4, "u32", "from offset 2"},
          {6, 32, "text[32]", "union name: the first 31 bytes from offset 6"},
          {38, 4, "u32", "from offset 38"},
          {42, 4, "u32", "from offset 42"},
          {46, 4, "u32", "from offset 46"},
          {50, 4, "u32", "from offset 82"},
          {54, 1, "u8", "1 yes, 0 no"}}}},
       {}},
      {{kMsgCharacterUnionByte},
       "kMsgCharacterUnionByte",
       kIn,
       "",
       "a character's clan part, through host event 4186",
       "at least 1 byte: the union byte",
       {},
       {"Empty: conversion error; nothing changes."}},
      {{kMsgAllianceInvitation},
       "kMsgAllianceInvitation",
       kIn,
       "",
       "controller (held back as a deferred block), then MsgWnd_AR",
       "at least 118, at most 256 bytes",
       {{"invitation",
         MsgWnd_AR::kMinPayloadLength,
         {{0, 2, "i16", "city index of the union"},
          {2, 4, "u32", "echoed"},
          {6, 32, "text[32]", "union name"},
          {38, 4, "u32", "echoed"},
          {42, 4, "u32", "echoed"},
          {46, 32, "text[32]", "inviting clan's name"},
          {78, 32, "text[32]", "inviting player's name"},
          {110, 4, "u32", "echoed"},
          {114, 4, "u32", "echoed"}}}},
       {"As 2097."}},
      {{kMsgAllianceInvitationAnswer},
       "kMsgAllianceInvitationAnswer",
       kOut,
       "10",
       "MsgWnd_AR",
       "exactly 138 bytes, zero-filled first",
       {{"answer",
         MsgWnd_AR::kInvitationAnswerSize,
         {{0, 2, "i16", "city index (from offset 0)"},
          {2, 4, "u32", "from offset 2"},
          {6, 4, "u32", "from offset 38"},
          {10, 4, "u32", "from offset 42"},
          {14, 4, "u32", "from offset 110"},
          {18, 32, "", "zero"},
          {50, 4, "u32", "from offset 114"},
          {54, 83, "", "zero"},
          {137, 1, "u8", "1 yes, 0 no"}}}},
       {}},
      {{kMsgUnionInfo},
       "kMsgUnionInfo",
       kBoth,
       "10",
       "controller: handed whole to the host for another game module",
       "out: 1 byte 0; in: any",
       {},
       {"Passed on only after the host asked for it (RequestUnionInfo)."}},
  };
}

// A field table must tile its payload: fields in order, no gap, no overlap, ending at the size
// the code gives it (an open-ended table ends with a field of the rest).
bool Tiles(const Message& m, const Layout& layout) {
  // The offset at which the next field has to start, which is also the number of bytes covered so
  // far.
  size_t next = 0;
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    // Only the final row may run to the end of the payload; after an open field there would be no
    // known offset for another one.
    const Field& f = layout.fields[i];
    const bool last = i + 1 == layout.fields.size();
    // Two faults are caught here: an offset that leaves a gap or overlaps, and a size of 0 where
    // it is not allowed, that is, before the last row or in a table of fixed size. For the second
    // the message shows two equal numbers, such as 34 and 34. In the clan introduction the open
    // text starts at ClanIntroWnd::kMinimumSize, which must equal 2 + 32 = 34, so even an
    // open-ended table ties that constant to its rows.
    if (f.offset != next || (f.size == 0 && !(last && layout.size == 0))) {
      std::fprintf(stderr, "protocol-doc: %s, %s: field at %zu does not follow %zu\n", m.name,
                   layout.title, f.offset, next);
      return false;
    }
    // An open last field adds 0, which does no harm because the loop ends there.
    next += f.size;
  }
  // Catches rows that agree with each other but not with the code. The member entry's last row is
  // 84 + 1 = 85; if ClanMember::kWireSize became 89, the loop would still pass and this line would
  // report 85 against 89. Open-ended tables have no end to compare.
  if (layout.size != 0 && next != layout.size) {
    std::fprintf(stderr, "protocol-doc: %s, %s: the fields end at %zu, the code's size is %zu\n",
                 m.name, layout.title, next, layout.size);
    return false;
  }
  return true;
}

// Joins the ids for a section heading, in the order of m.ids and with the same ", " that separates
// the names, so numbers and names line up.
std::string Ids(const Message& m) {
  std::string text;
  // The separator goes in front of every id but the first, recognised by the text still being
  // empty; a single id therefore comes out without a comma.
  for (ClanMsgId id : m.ids) text += (text.empty() ? "" : ", ") + Number(id);
  return text;
}

// Prints the part that does not depend on the message table: the general rules and the framing.
// Most of its numbers, such as the 4096 data bytes and the frame offsets, are literal prose to be
// kept in step by hand; only the eight values passed as arguments follow the code.
void PrintHeader() {
  // The document text is itself the format string, so a literal percent sign in it must be
  // doubled, and the arguments must keep the order and types of the conversions. The casts give
  // %zu the size_t it requires, whatever type the constants have. The last argument adds 1 because
  // the sentence says "shorter than": a limit of 100 bytes that still fit would print as shorter
  // than 101.
  std::printf(
      "# The clan protocol\n"
      "\n"
      "Made by `protocol-doc` (tools/protocol_doc.cpp) from the message ids of\n"
      "`SrcClient/Kinhall/clan/ClanProtocol.h` and the sizes the code uses; the test\n"
      "`ProtocolDoc.IsCurrent` fails when this file and the tool's output differ. Re-make it with\n"
      "`build/default/bin/protocol-doc > docs/protocol.md`.\n"
      "\n"
      "All numbers are little-endian. Texts are GBK. A text field of n bytes holds at most n - 1\n"
      "bytes and a zero byte; the module reads it up to its first zero byte and never past the\n"
      "field. Every payload is untrusted: a payload too short for its message is logged as\n"
      "\"消息转换错误 <line>,<source>\" (colour 0x7B0092) and dropped, as each message says.\n"
      "\n"
      "## Framing\n"
      "\n"
      "Out, through the host's network connection (`INetConnection::Send`), built in a send "
      "buffer\n"
      "of 4096 data bytes (a payload that does not fit is cut, logged and still sent):\n"
      "\n"
      "| Offset | Size | Field |\n"
      "|---|---|---|\n"
      "| 0 | 2 | message class: 10 clan, 11 union |\n"
      "| 2 | 2 | message id |\n"
      "| 4 | n | payload |\n"
      "\n"
      "In, through the host's message service (`IMessageSink::OnMessage`, class 10); a block of\n"
      "fewer than 4 bytes is dropped:\n"
      "\n"
      "| Offset | Size | Field |\n"
      "|---|---|---|\n"
      "| 0 | 2 | message id |\n"
      "| 2 | 2 | result code: 0 success |\n"
      "| 4 | length - 4 | payload |\n"
      "\n"
      "A non-zero result code first withdraws every window waiting for that id.\n"
      "\n"
      "Deferred messages (%u, %u, %u) are posted back to the host's message service with kind %d "
      "as\n"
      "[id: u16][length: u32][payload], at most %zu bytes, and return as host event 3, whose "
      "block\n"
      "is at least %d bytes: the value 3 (u32), then from offset %d the id, the length and the\n"
      "payload. A length that reaches past the block is a conversion error. A message no window\n"
      "takes waits in the pending queue when it is shorter than %zu bytes.\n"
      "\n",
      kMsgInvitation, kMsgAllianceApplication, kMsgAllianceInvitation, kPostKindDeferred,
      static_cast<size_t>(ClanController::kDeferredBlockSize), kDeferredEventSize,
      kDeferredEventHeader, static_cast<size_t>(ClanController::kPendingPayloadSize) + 1);
}

// Writes one row per id, so that each number can be looked up on its own even where two ids share
// an entry. The heading, the rule below it and the row format must keep the same six columns.
void PrintIndex(const std::vector<Message>& messages) {
  std::printf(
      "## Message ids\n"
      "\n"
      "| Id | Name | Direction | Class | Payload | Handled by |\n"
      "|---|---|---|---|---|---|\n");
  for (const Message& m : messages) {
    for (size_t i = 0; i < m.ids.size(); ++i) {
      std::string name = m.name;
      // A single name is used whole; only a shared entry has to be taken apart.
      if (m.ids.size() > 1) {
        // Serves entries of exactly two ids. For "kMsgExpel, kMsgHandOver" the separator is found
        // at 9: row 0 takes the first 9 characters and row 1 everything from 9 + 2 = 11. With a
        // third id, rows 1 and 2 would both show the whole remainder, so such an entry needs a
        // different split here.
        const size_t comma = name.find(", ");
        name = i == 0 ? name.substr(0, comma) : name.substr(comma + 2);
      }
      // The class is tested by its first character, so it must be an empty string and not a null
      // pointer when there is none.
      std::printf("| %u | `%s` | %s | %s | %s | %s |\n", m.ids[i], name.c_str(),
                  DirectionText(m.direction), m.messageClass[0] ? m.messageClass : "-",
                  m.sizes.c_str(), m.handledBy);
    }
  }
  // The empty line ends the Markdown table; without it the following text could be taken as
  // another row.
  std::printf("\n");
}

// Writes one section: heading, direction and sizes, the field tables, then the rules. It relies on
// main having passed every layout through Tiles and checks nothing itself. The handler and the
// class are left to the index.
void PrintMessage(const Message& m) {
  // The temporary string from Ids lives until the printf call is complete, so its c_str() is valid
  // here.
  std::printf("### %s `%s`\n\n%s; %s.\n", Ids(m).c_str(), m.name, DirectionText(m.direction),
              m.sizes.c_str());
  for (const Layout& layout : m.layouts) {
    // A copy, because the next line changes a character and layout.title points at a literal,
    // which must not be written to.
    std::string title = layout.title;
    // toupper is defined only for unsigned char values and EOF; without the inner cast a byte
    // above 127 could arrive as a negative number.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    // An open-ended table has no total to state. "request" with 162 becomes "Request, 162 bytes",
    // while the clan introduction's table is headed by "Introduction" alone.
    if (layout.size) title += ", " + Number(layout.size) + " bytes";
    // The leading line break sets the title apart from the sentence or table before it, and the
    // empty line after the title lets Markdown recognise the table.
    std::printf("\n%s:\n\n| Offset | Size | Type | Field |\n|---|---|---|---|\n", title.c_str());
    for (const Field& f : layout.fields) {
      // The texts are passed as arguments, not as the format, so the "%d-%d-%d %d:%d:%d" in the
      // founding time's description is printed as it stands. The string made by Number survives
      // until the call ends, although it is created inside the conditional.
      std::printf("| %zu | %s | %s | %s |\n", f.offset, f.size ? Number(f.size).c_str() : "rest",
                  f.type[0] ? f.type : "-", f.meaning);
    }
  }
  // Skipped as a whole when there are no rules, so that such a section does not end in two empty
  // lines. The line break before the bullets separates the list from the table or sentence above.
  if (!m.rules.empty()) {
    std::printf("\n");
    for (const char* rule : m.rules) std::printf("- %s\n", rule);
  }
  std::printf("\n");
}

}  // namespace

// Checks the complete table before printing a single line, so a failing run writes nothing to
// standard output. The reason goes to standard error, where it stays visible when the output is
// redirected into the document, and the exit code is 1.
int main() {
  // Built once and used for the check, the index and the sections, so what is printed is exactly
  // what was checked.
  const std::vector<Message> messages = Messages();
  for (const Message& m : messages) {
    for (const Layout& layout : m.layouts) {
      // Stops at the first table that does not fit; after correcting it, run the tool again to see
      // whether another follows.
      if (!Tiles(m, layout)) return 1;
    }
  }
  PrintHeader();
  PrintIndex(messages);
  // Printed here and not in PrintMessage, which runs once per message and writes the third-level
  // headings below this one.
  std::printf("## Payloads\n\n");
  for (const Message& m : messages) PrintMessage(m);
  return 0;
}
