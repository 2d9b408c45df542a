/*
 * Connects a step's action or check to the running session. It finds the characters and controls a
 * step names, saves pictures, and writes to the console and the transcript. StartExpectationWindow
 * stores how long each record is at that moment, and the expectations that follow read on from
 * those places. Failures go back to the caller as a StepOutcome or as null with a reason, so the
 * decision to end the run is taken elsewhere. The session, options and result are held by
 * reference and must outlive this object.
 */
#include "sandbox/scenario/StepRun.h"

#include <cstdio>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

StepRun::StepRun(SandboxSession& session, const RunOptions& options, RunResult& result)
    : m_session(session), m_options(options), m_result(result) {}

SandboxHost& StepRun::Host() { return m_session.Host(); }

XDesktop* StepRun::Desktop() { return m_session.Desktop(); }

// Each stored length is also the index of the first later item: with 7 frames recorded, sent
// becomes 7 and the next frame is the first one in view.
void StepRun::StartExpectationWindow() {
  m_window.sent = m_session.Host().Connection().Count();
  m_window.received = m_session.Delivered().size();
  m_window.log = m_session.Host().Log().Count();
  m_window.notice = m_session.Host().Events().Notices().size();
  // Cleared first, since the keys are addresses of parts and a character may have left since the
  // last window.
  m_window.part13.clear();
  std::vector<Actor*> characters = m_session.SceneCharacters();
  characters.push_back(&m_session.Host().Player());
  for (const Actor* actor : characters) {
    m_window.part13[&actor->ClanState()] = actor->ClanState().Calls().size();
  }
}

XWindow* StepRun::Resolve(const ControlPath& path) {
  return ResolvePath(m_session.Desktop(), path);
}

// On failure *why is written without a test, so it must not be null; on success it is left as it
// was.
Actor* StepRun::Character(const CharacterRef& who, CharacterLookup lookup, std::string* why) {
  const bool bring = lookup == CharacterLookup::kBringIntoScene;
  Actor* actor = nullptr;
  switch (who.kind) {
    case CharacterRef::Kind::kPlayer:
      return &m_session.Host().Player();
    case CharacterRef::Kind::kId:
      actor = bring ? m_session.CharacterOf(who.id) : m_session.FindCharacter(who.id);
      if (!actor) {
        *why = bring ? "the server knows no player " + std::to_string(who.id)
                     : "no character " + std::to_string(who.id) + " is in the scene";
      }
      return actor;
    case CharacterRef::Kind::kName: {
      actor = m_session.FindCharacterByName(who.name);
      if (!actor && bring) {
        // The world is asked only when the scene has no such name, and it yields just an id;
        // CharacterOf then makes the character join.
        const Player* player = m_session.Server().MutableWorld().FindPlayerByName(who.name);
        if (player) actor = m_session.CharacterOf(player->id);
      }
      if (!actor) {
        *why = (bring ? "the server knows no player \"" : "no character \"") + who.nameUtf8 +
               (bring ? "\"" : "\" is in the scene");
      }
      return actor;
    }
  }
  return nullptr;
}

StepOutcome StepRun::Screenshot(const std::string& name) {
  if (m_options.outDir.empty()) return {};
  char number[16];
  // The count rises before saving, so a failed picture still uses up its number. The first is 01;
  // from 100 on the number simply gets wider.
  std::snprintf(number, sizeof number, "%02d", ++m_pictureCount);
  const std::string path = m_options.outDir + "/" + number + "-" + name + ".png";
  if (!m_session.Screen().SavePicture(path)) return StepFailed("cannot write the picture " + path);
  m_result.pictures.push_back(path);
  Note("picture " + path);
  Say("  picture written: " + path);
  return {};
}

void StepRun::Say(const std::string& line) {
  if (m_options.progress) *m_options.progress << line << '\n' << std::flush;
}

void StepRun::Note(const std::string& line) { m_session.Record().Add(line); }

}  // namespace sandbox
