// ClanController: the client's copy of the player's clan, and the hub between the server's clan
// messages and the windows.
//
// Map of the class (one class, several files):
//   ClanController.cpp       Init, Reset, the listener table and Notify, deferred blocks (posting
//                            and OnDeferred), the pending queue and DeliverPending, lookups
//   ClanMessageHandlers.cpp  Dispatch and one handler per server message id
//   PositionTitles.cpp       Title, GetPositionCode, GetPositionTitle
//   ClanData.*               the records; ClanRequestSink.* the windows' requests
//
// Flow: Kinhall::OnMessage -> Dispatch(id, code, payload) -> handler: parse with a ByteReader,
// store, then Notify(id, data, extra) -> OnNotify of every window listening to id.
//
// What Notify hands the windows, by message id (data / extra):
//   1033  const ClanRecord* / const MemberList* (as uintptr_t)
//   1035  const ClanRecord* / 0
//   516   null, or the a of Request(516, a, 0) / const FoundingList* (as uintptr_t)
//   1059  const BattleList* / 0          1071  const UnionList* / 0
//   514, 520, 1031, 1042, 2096           null / 0
//   528, 529, 1051, 1057, 1062, 2097, 2108   the payload / its length
//
// Listeners may add and remove listeners, and request (which may notify again), from inside
// OnNotify: removals during a Notify leave an empty slot that is swept once the outermost Notify
// ends, and a Notify calls only the listeners present when it started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanRequestSink.h"

class ByteReader;
class ClanWndMgr;
class IClanWnd;
class IClanModule;

class ClanController {
 public:
  enum : size_t {
    // A posted block, [id: u16][length: u32][payload]: at most what event 3 carries after its
    // own 8 bytes (host/HostEvents.h).
    kDeferredBlockSize = 512,
    kPendingPayloadSize = 127,
  };

  ClanController();
  ~ClanController();
  ClanController(const ClanController&) = delete;
  ClanController& operator=(const ClanController&) = delete;

  // Stores the module and its window manager, resets the data, registers the request handlers.
  void Init(IClanModule* module);
  // The windows are gone (Kinhall::DestroyWindows): forgets the window manager and every listener.
  void ForgetWindows();
  // Drops the clan data, the listeners and the pending messages; discards posted blocks.
  void Reset();

  // Listener table.
  int AddListener(uint16_t id, IClanWnd* window);  // 0 for a null window, else 1
  void RemoveListener(uint16_t id, IClanWnd* window);
  void RemoveAllListeners(uint16_t id);  // refused while a Notify runs
  // Calls OnNotify on every window listening to id, in the order added; 1 when one was called.
  int Notify(uint16_t id, const void* data, uintptr_t extra);

  // One server message (from the module's message sink).
  int Dispatch(uint16_t id, uint16_t code, const uint8_t* payload, size_t length);
  // Host event 3: a block posted earlier returns.
  void OnDeferred(const void* block, size_t length);
  // Shows the oldest deferred message that no window took.
  void DeliverPending();

  // Remembered for the 2112 answer (Kinhall::RequestUnionInfo).
  void SetUnionQuery(int a, int b);

  // Read-only lookups.
  const ClanRecord& GetRecord() const { return m_record; }
  const MemberList& GetMemberList() const { return m_members; }
  const FoundingList& GetFoundingList() const { return m_founding; }
  const BattleList& GetBattleList() const { return m_battles; }
  const UnionList& GetUnionList() const { return m_unions; }
  bool HasRecord() const { return m_haveRecord; }
  bool HasMemberList() const { return m_haveMemberList; }
  bool HasBattleList() const { return m_haveBattleList; }
  bool HasUnionList() const { return m_haveUnionList; }
  bool GetFoundingFlag() const { return m_foundingFlag; }
  uint32_t GetPlayerRights() const { return m_playerRights; }
  const std::string& GetPlayerSecondText() const { return m_playerSecondText; }
  size_t GetPendingCount() const { return m_pending.size(); }

  const ClanMember* FindMember(uint32_t id) const { return m_members.Find(id); }
  const char* GetMemberName(uint32_t id) const;  // null when not in the list
  // -1 without clan data; 0 when id is the leader; 1 otherwise. Only 0 means "the leader".
  int IsClanLeader(uint32_t id) const;
  // -1 without clan data; 0 for a vice leader (position 2); 1 otherwise or when not in the list.
  int IsViceLeader(uint32_t id) const;

  // Position titles. Title's text is overwritten by the next call: copy it before calling again.
  const char* Title(int code) const;
  int GetPositionCode(uint32_t memberId) const;  // 1 for the leader; -1 when not in the list
  const char* GetPositionTitle(uint32_t memberId) const;

  ClanRequestSink& GetRequestSink() { return m_requestSink; }
  IClanModule* GetModule() const { return m_module; }

 private:
  struct Listener {
    uint16_t id;
    IClanWnd* window;  // null: removed during a Notify, swept afterwards
  };
  struct PendingMessage {
    uint16_t id;
    uint8_t length;  // below 128
    uint8_t payload[kPendingPayloadSize];
  };

  // Empties the listener table; a Notify running on it stops before its next listener.
  void ClearListeners();
  void SweepListeners();
  // Posts the message for later delivery as event 3, or notifies it at once when the host has no
  // message service or the message does not fit a deferred block.
  void PostOrNotify(uint16_t id, const uint8_t* payload, size_t length);
  uint32_t PlayerId() const;

  // Handlers (ClanMessageHandlers.cpp). Each answers what Dispatch answers.
  int OnFoundingList(uint16_t code, const uint8_t* payload, size_t length);
  int OnInvitation(uint16_t code, const uint8_t* payload, size_t length);
  int OnMemberList(uint16_t code, const uint8_t* payload, size_t length);
  int OnClanRecord(uint16_t code, const uint8_t* payload, size_t length);
  int OnClanVoid(const uint8_t* payload, size_t length);
  int OnBattleList(uint16_t code, const uint8_t* payload, size_t length);
  int OnKeyData(uint16_t code, const uint8_t* payload, size_t length);
  int OnUnionList(uint16_t code, const uint8_t* payload, size_t length);
  int OnUnionInfo(const uint8_t* payload, size_t length);
  // A non-zero code for one of the player's actions the server may refuse: its notice and a log
  // line with id and code, and true; false for any other message.
  bool OnRefused(uint16_t id, uint16_t code);
  void CompleteMemberList();

  IClanModule* m_module = nullptr;
  ClanWndMgr* m_windowManager = nullptr;

  std::vector<Listener> m_listeners;  // in the order added
  int m_dispatchDepth = 0;            // Notify calls running (they nest through Request)
  unsigned m_resetCount = 0;          // a Notify that sees it change stops: the table was emptied
  bool m_listenerRemovedDuringDispatch = false;

  ClanRecord m_record;
  MemberList m_members;
  FoundingList m_founding;
  BattleList m_battles;
  UnionList m_unions;
  bool m_haveRecord = false;
  bool m_haveMemberList = false;
  bool m_haveBattleList = false;
  bool m_haveUnionList = false;
  bool m_foundingFlag = false;
  uint32_t m_playerRights = 0;
  std::string m_playerSecondText;

  std::deque<PendingMessage> m_pending;  // oldest first
  int m_unionQueryA = 0;
  int m_unionQueryB = 0;

  mutable std::string m_title;  // the text Title answers (a scratch buffer, not clan data)
  ClanRequestSink m_requestSink;
};
