// The simulated clan server joined to a sandbox host for the script target: the host's frames
// reach the server, its answers come back at the host's ticks as a network would bring them, and
// the host's player is the character the server acts as. A whole start makes one per input; the
// module kept beside the one-window inputs keeps one and restarts it for each.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "sandbox/host/SandboxHost.h"
#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ClanWorld.h"

namespace script_fuzz {

struct Session {
  Session(sandbox::SandboxHost& h, const sandbox::ClanWorld& world);

  // The server as a fresh copy of the world makes it, acting in the role, with nothing queued.
  // Only requests and pushes change a server: one that heard none since it last acted in the same
  // role is that already, and is kept (copying the world costs more than most inputs' actions).
  void Restart(const sandbox::ClanWorld& world, sandbox::Role role);

  // The server sends the message unasked.
  void Push(uint16_t messageId);

  // The server's blocks, characters' data and identities reach the host.
  void ConnectServer();

  // The host's player becomes the one the server serves.
  void Follow(const sandbox::Identity& identity);

  // The server acts as the role's character, and the host's player follows.
  void ActAs(sandbox::Role role);

  sandbox::SandboxHost& host;
  sandbox::ClanServer server;
  bool heard = true;  // a request or a push reached the server
  sandbox::Role acting = sandbox::Role::kLeader;
};

// The role the server acts in, from the input: mostly the leader.
sandbox::Role RoleOf(FuzzedDataProvider& fdp);

}  // namespace script_fuzz
