// The runner's expectations: what the module sent, what it was given, what the player sees.
#include <algorithm>

#include "host/trellis/XWindow.h"
#include "sandbox/scenario/RunnerText.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

// A step without bytes accepts whatever payload came. With prefixOnly the payload may run on past
// the step's bytes; otherwise length and content must both agree. The size test has to come before
// std::equal, which reads as many payload bytes as the step has and would run off the end of a
// shorter payload.
bool PayloadMatches(const std::vector<uint8_t>& payload, const Step& step) {
  if (!step.hasBytes) return true;
  if (step.prefixOnly) {
    return payload.size() >= step.bytes.size() &&
           std::equal(step.bytes.begin(), step.bytes.end(), payload.begin());
  }
  return payload == step.bytes;
}

}  // namespace

// Present and absent forms of an expectation share one method and differ in the flag passed. A
// default Outcome is a pass; Failed carries the reason. A kind without a case here is reported as
// a failure, so a new expectation needs its own case.
ScenarioRunner::Outcome ScenarioRunner::Check(const Step& step) {
  switch (step.kind) {
    case StepKind::kExpectSent:
      return ExpectSent(step);
    case StepKind::kExpectNotSent:
      return ExpectNotSent(step);
    case StepKind::kExpectReceived:
      return ExpectReceived(step);
    case StepKind::kExpectWindow:
      return ExpectWindow(step);
    case StepKind::kExpectText:
      return ExpectText(step);
    case StepKind::kExpectLog:
      return ExpectLog(step, true);
    case StepKind::kExpectNoLog:
      return ExpectLog(step, false);
    case StepKind::kExpectNotice:
      return ExpectNotice(step, true);
    case StepKind::kExpectNoNotice:
      return ExpectNotice(step, false);
    case StepKind::kExpectBox:
      return ExpectBox(step, true);
    case StepKind::kExpectNoBox:
      return ExpectBox(step, false);
    case StepKind::kExpectMember:
      return ExpectMember(step);
    case StepKind::kExpectTitle:
      return ExpectTitle(step, true);
    case StepKind::kExpectNoTitle:
      return ExpectTitle(step, false);
    case StepKind::kExpectPart13:
      return ExpectPart13(step, true);
    case StepKind::kExpectNoPart13:
      return ExpectPart13(step, false);
    default:
      return Failed(std::string("not an expectation: ") + StepKindName(step.kind));
  }
}

// Serves the failure message of ExpectSent. The index may equal the number of frames, which
// happens once the last frame has been matched, and then nothing is left to describe.
std::string ScenarioRunner::DescribeSentSince(size_t from) const {
  const std::vector<Frame>& frames = m_session.Host().Connection().Frames();
  if (from >= frames.size()) return "nothing was sent";
  std::string text = "sent: ";
  for (size_t i = from; i < frames.size(); ++i) {
    if (i > from) text += ", ";
    text += FrameText(frames[i]);
  }
  return text;
}

// Searches from m_sentFrom and, on a match, moves that mark just behind the frame found. Frames
// skipped on the way are passed for good, so steps must follow the order of sending: with frames
// A, B, C, expecting B sets the mark to 2, and expecting A afterwards fails and describes only C.
// A failure leaves the mark where it was.
ScenarioRunner::Outcome ScenarioRunner::ExpectSent(const Step& step) {
  const std::vector<Frame>& frames = m_session.Host().Connection().Frames();
  for (size_t i = m_sentFrom; i < frames.size(); ++i) {
    if (frames[i].MessageClass() == step.messageClass && frames[i].MessageId() == step.number &&
        PayloadMatches(frames[i].Payload(), step)) {
      m_sentFrom = i + 1;
      return {};
    }
  }
  return Failed("no such message; " + DescribeSentSince(m_sentFrom));
}

// Looks only at frames behind the last one ExpectSent matched, and leaves the mark alone, so a
// later ExpectSent still sees them all.
ScenarioRunner::Outcome ScenarioRunner::ExpectNotSent(const Step& step) {
  const std::vector<Frame>& frames = m_session.Host().Connection().Frames();
  for (size_t i = m_sentFrom; i < frames.size(); ++i) {
    if (frames[i].MessageClass() == step.messageClass && frames[i].MessageId() == step.number) {
      return Failed("it was sent: " + FrameText(frames[i]));
    }
  }
  return {};
}

ScenarioRunner::Outcome ScenarioRunner::ExpectReceived(const Step& step) {
  const std::vector<Block>& blocks = m_session.Delivered();
  std::string seen;
  for (size_t i = m_receivedFrom; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    // The id and code take four bytes; a shorter block has neither, so it is passed over and does
    // not appear in the failure text.
    if (b.size() < 4) continue;
    // Both numbers are 16 bits, low byte first: bytes 0x0C 0x04 give 12 + 4 * 256 = 1036.
    const int id = b[0] | (b[1] << 8);
    const int code = b[2] | (b[3] << 8);
    // A negative step code stands for no demand on the code, so the id alone decides.
    if (id == step.number && (step.code < 0 || code == step.code)) {
      m_receivedFrom = i + 1;
      return {};
    }
    seen += (seen.empty() ? "" : ", ") + std::to_string(id) + " code " + std::to_string(code);
  }
  return Failed("no such answer; received: " + (seen.empty() ? std::string("nothing") : seen));
}

ScenarioRunner::Outcome ScenarioRunner::ExpectWindow(const Step& step) {
  XWindow* window = Resolve(step.path);
  if (!window) return Failed("there is no window " + PathText(step.path));
  const bool wanted = step.word == "visible";
  if (window->IsShown() == wanted) return {};
  std::string why = "it is " + std::string(window->IsShown() ? "visible" : "hidden");
  // IsShown takes the parents into account while IsVisible is the window's own flag. When they
  // differ, the window itself is switched on and the cause lies further up, which the message
  // tells the tester.
  if (!window->IsShown() && window->IsVisible()) why += " (one of its parents is hidden)";
  return Failed(why);
}

// The whole text must be equal byte for byte, unlike the log, notice and box checks, which look
// for a part. Readable is applied for the message only, never before comparing.
ScenarioRunner::Outcome ScenarioRunner::ExpectText(const Step& step) {
  XWindow* window = Resolve(step.path);
  if (!window) return Failed("there is no control " + PathText(step.path));
  const std::string text = window->GetWindowTextA();
  if (text == step.text) return {};
  return Failed("its text is \"" + Readable(text) + "\"");
}

// One search serves both forms: the first line holding the text ends it, as a failure when it
// should be absent, as a pass when it should be present. Only the pass moves m_logFrom, so an
// absence check covers the lines since the last match and uses up none of them.
ScenarioRunner::Outcome ScenarioRunner::ExpectLog(const Step& step, bool present) {
  const std::vector<LogLine>& lines = m_session.Host().Log().Lines();
  for (size_t i = m_logFrom; i < lines.size(); ++i) {
    if (lines[i].text.find(step.text) == std::string::npos) continue;
    if (!present) return Failed("it was logged: \"" + Readable(lines[i].text) + "\"");
    m_logFrom = i + 1;
    return {};
  }
  if (!present) return {};
  std::string seen;
  for (size_t i = m_logFrom; i < lines.size(); ++i)
    seen += "\n    \"" + Readable(lines[i].text) + "\"";
  return Failed("no such log line; logged:" + (seen.empty() ? std::string(" nothing") : seen));
}

ScenarioRunner::Outcome ScenarioRunner::ExpectNotice(const Step& step, bool present) {
  const std::vector<Notice> notices = m_session.Host().Events().Notices();
  for (size_t i = m_noticeFrom; i < notices.size(); ++i) {
    // Without a text, the first notice behind the mark counts as a match, whatever it says.
    if (step.hasText && notices[i].text.find(step.text) == std::string::npos) continue;
    if (!present) return Failed("a notice was shown: \"" + Readable(notices[i].text) + "\"");
    m_noticeFrom = i + 1;
    return {};
  }
  if (!present) return {};
  std::string seen;
  for (size_t i = m_noticeFrom; i < notices.size(); ++i) {
    seen += (seen.empty() ? "\"" : ", \"") + Readable(notices[i].text) + "\"";
  }
  return Failed("no such notice; shown: " + (seen.empty() ? std::string("none") : seen));
}

// Judges the boxes open at this moment and keeps no mark, so the same open box can satisfy several
// steps in a row. Closed boxes stay in the list and must be skipped.
ScenarioRunner::Outcome ScenarioRunner::ExpectBox(const Step& step, bool present) {
  std::string open;
  for (const MessageBox& box : m_session.Host().Ui().Boxes()) {
    if (!box.open) continue;
    const bool matches = !step.hasText || box.text.find(step.text) != std::string::npos;
    if (matches && present) return {};
    if (matches && !present) return Failed("a box is open: \"" + Readable(box.text) + "\"");
    open += (open.empty() ? "\"" : ", \"") + Readable(box.text) + "\"";
  }
  if (!present) return {};
  return Failed("no such box is open; open: " + (open.empty() ? std::string("none") : open));
}

ScenarioRunner::Outcome ScenarioRunner::ExpectMember(const Step& step) {
  IKinhall* module = m_session.Module();
  if (!module) return Failed("the module is not started");
  const char* name = module->GetMemberName(static_cast<uint32_t>(step.number));
  // A step without a text expects the module not to know the member, so a null name is the pass
  // here.
  if (!step.hasText) {
    if (!name) return {};
    return Failed("the module knows member " + std::to_string(step.number) + " as \"" +
                  Readable(name) + "\"");
  }
  // Null must be ruled out before the comparison below, since a std::string cannot be compared
  // with a null pointer.
  if (!name) return Failed("the module knows no member " + std::to_string(step.number));
  if (step.text == name) return {};
  return Failed("the module's name for member " + std::to_string(step.number) + " is \"" +
                Readable(name) + "\"");
}

// A character that cannot be found fails both forms, so the absent form does not pass merely
// because nobody is there.
ScenarioRunner::Outcome ScenarioRunner::ExpectTitle(const Step& step, bool present) {
  std::string why;
  const Actor* actor = CharacterFor(step, false, &why);
  if (!actor) return Failed(why);
  const std::string clan = actor->Title().Text(kTitleTextClanName);
  const std::string cities = actor->Title().Text(kTitleTextCities);
  // With a text, finding it in either the clan name or the cities is enough; without one, either
  // of them being non-empty counts as a title.
  const bool shown = step.hasText ? clan.find(step.text) != std::string::npos ||
                                        cities.find(step.text) != std::string::npos
                                  : !clan.empty() || !cities.empty();
  if (shown == present) return {};
  return Failed("the head title reads \"" + Readable(clan) + "\" / \"" + Readable(cities) + "\"");
}

// Each character's part has its own mark in m_part13From, keyed by the part's address, so matching
// a call for one character does not use up another's.
ScenarioRunner::Outcome ScenarioRunner::ExpectPart13(const Step& step, bool told) {
  std::string why;
  const Actor* actor = CharacterFor(step, false, &why);
  if (!actor) return Failed(why);
  const ClanStatePart& part = actor->ClanState();
  const std::vector<ClanStateCall>& calls = part.Calls();
  const auto from = m_part13From.find(&part);
  // A part without a mark is read from its first call. The clamp keeps the start within the list
  // should it be shorter than the mark.
  const size_t start = from == m_part13From.end() ? 0 : std::min(from->second, calls.size());
  std::string seen;
  for (size_t i = start; i < calls.size(); ++i) {
    seen += (seen.empty() ? "" : ", ") + std::string("(") + std::to_string(calls[i].a) + ", " +
            std::to_string(calls[i].b) + ")";
  }
  // The absent form ignores the step's numbers: a single call since the mark fails it.
  if (!told) {
    return seen.empty() ? Outcome{} : Failed("part 13 was told " + seen);
  }
  // Going through int32_t makes large unsigned values compare as the signed ones the part holds:
  // 4294967295 becomes -1.
  const ClanStateCall wanted{static_cast<int>(static_cast<int32_t>(step.number)),
                             static_cast<int>(static_cast<int32_t>(step.value))};
  for (size_t i = start; i < calls.size(); ++i) {
    if (calls[i] != wanted) continue;
    m_part13From[&part] = i + 1;
    return {};
  }
  return Failed("part 13 was told " + (seen.empty() ? std::string("nothing") : seen));
}

}  // namespace sandbox
