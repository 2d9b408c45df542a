// Payloads of the messages the simulated server sends, built from its world.
#pragma once

#include <cstddef>
#include <vector>

#include "sandbox/server/ClanWorld.h"
#include "sandbox/server/Wire.h"

namespace sandbox {

// Entries a member list message may carry: its count is one byte.
constexpr size_t kMemberEntriesPerMessage = 255;

// 1033: the clan's members in messages of at most perMessage entries; the first carries the clan
// header (flag 2), the last the completion flag (4). A clan without members still gets one.
std::vector<Block> EncodeMemberList(const ClanWorld& world, const Clan& clan,
                                    size_t perMessage = kMemberEntriesPerMessage);
Block EncodeClanRecord(const ClanWorld& world, const Clan& clan);              // 1035
Block EncodeFoundingList(const ClanWorld& world, uint32_t key);                // 516
Block EncodeInvitation(const ClanWorld& world, const Invitation& invitation);  // 528
Block EncodeIntroduction(uint16_t iconIndex, const std::string& name,
                         const std::string& introduction);  // 529
Block EncodeWarehouseLog(const Clan& clan);                 // 1057
// 1059 for the battle the clan takes part in (an empty list without one).
Block EncodeBattleList(const ClanWorld& world, const Battle* battle, uint32_t ownClanId);
Block EncodeBattleNotice(uint32_t token, const std::string& text);             // 1062
Block EncodeUnionList(const ClanWorld& world);                                 // 1071
Block EncodeAlliance(const ClanWorld& world, const AllianceMessage& message);  // 2097, 2108
Block EncodeUnionInfo(const ClanWorld& world, const Union& u);                 // 2112
// Character data: 1047 (clan, title, icon, cities), 2092 (union), 2104 (union byte).
Block EncodeCharacterClan(const ClanWorld& world, const Player& player);
Block EncodeCharacterUnion(const ClanWorld& world, const Player& player);
Block EncodeCharacterUnionByte(const ClanWorld& world, const Player& player);
// The value an alliance answer must echo beside the serial.
uint32_t AllianceCheck(uint32_t serial);

}  // namespace sandbox
