// The simulated server's session with a host.
#include "fuzz/script_loading/ServerSession.h"

#include "host/HostEvents.h"

namespace script_fuzz {

// The handlers and sinks capture this, so the session must stay at the address it was built at
// while the host can call them.
Session::Session(sandbox::SandboxHost& h, const sandbox::ClanWorld& world)
    : host(h), server(sandbox::ClanWorld(world)) {
  host.Connection().SetRecording(false);
  host.Connection().SetFrameHandler([this](const sandbox::Frame& frame) {
    heard = true;
    server.OnFrame(frame.bytes.data(), frame.bytes.size());
  });
  host.AddTickHandler([this] { server.DeliverQueued(); });
  ConnectServer();
}

void Session::Restart(const sandbox::ClanWorld& world, sandbox::Role role) {
  // heard starts true, so the first restart rebuilds the server whatever the role.
  if (heard || role != acting) {
    server = sandbox::ClanServer(sandbox::ClanWorld(world));
    // The new server has no sinks and no queued delivery yet, so it is joined before ActAs uses
    // it.
    ConnectServer();
  }
  server.ClearTranscript();
  heard = false;
  ActAs(role);
}

void Session::Push(uint16_t messageId) {
  heard = true;
  server.Push(messageId);
}

void Session::ConnectServer() {
  // Answers wait for a tick, as a network would make them.
  server.SetQueuedDelivery(true);
  server.SetBlockSink([this](sandbox::Block block) {
    host.Messages().Deliver(block.data(), static_cast<int>(block.size()));
  });
  server.SetCharacterSink([this](sandbox::ActorKey key, sandbox::Block block) {
    // Data for a character the host has not registered is dropped.
    if (IActor* actor = host.Actors().Find(key.a, key.b)) {
      host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                              kSourceTypeActor, actor);
    }
  });
  server.SetIdentitySink([this](const sandbox::Identity& identity) { Follow(identity); });
}

void Session::Follow(const sandbox::Identity& identity) {
  sandbox::Actor& player = host.Player();
  // The registry files the player under its id, so it leaves before the id changes and returns
  // under the new one.
  host.Actors().Unregister(&player);
  player.SetId(identity.playerId);
  player.SetName(identity.name);
  player.SetClanId(identity.clanId);
  host.Actors().Register(identity.playerId, sandbox::SandboxHost::kPlayerKeyB, &player);
}

void Session::ActAs(sandbox::Role role) {
  server.ActAs(role);
  acting = role;
  Follow(server.Acting());
}

sandbox::Role RoleOf(FuzzedDataProvider& fdp) {
  // Draws 1 to 3 give the leader; 0 draws again among six roles. A used-up input yields 0 twice,
  // hence the role of value 0.
  return fdp.ConsumeIntegralInRange(0, 3)
             ? sandbox::Role::kLeader
             : static_cast<sandbox::Role>(fdp.ConsumeIntegralInRange(0, 5));
}

}  // namespace script_fuzz
