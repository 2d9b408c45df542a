// Expectations about what the last action caused: messages sent and received, log lines, notices
// and what part 13 was told. Each reads from the run's expectation window and a match moves past
// the item it matched.
#include <algorithm>

#include "sandbox/scenario/RunnerText.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kExpectations;
constexpr StepRole kRole = StepRole::kExpectation;

// Three cases: no wanted payload accepts any, a prefix compares just the leading bytes, and
// otherwise length and content must both be equal.
bool PayloadMatches(const std::vector<uint8_t>& payload, const std::optional<Payload>& wanted) {
  if (!wanted) return true;
  if (wanted->prefixOnly) {
    // The size test must come first, as std::equal reads as many bytes from the payload as the
    // prefix has. An empty prefix matches every payload.
    return payload.size() >= wanted->bytes.size() &&
           std::equal(wanted->bytes.begin(), wanted->bytes.end(), payload.begin());
  }
  return payload == wanted->bytes;
}

// Both parts count: 11/2096 does not match a frame of class 10 with id 2096.
bool IsMessage(const Frame& frame, const MessageRef& message) {
  return frame.MessageClass() == message.messageClass && frame.MessageId() == message.id;
}

std::string DescribeSentSince(StepRun& run, size_t from) {
  const std::vector<Frame>& frames = run.Host().Connection().Frames();
  // Also covers a window that already stands at the end because the last frame was matched.
  if (from >= frames.size()) return "nothing was sent";
  std::string text = "sent: ";
  for (size_t i = from; i < frames.size(); ++i) {
    if (i > from) text += ", ";
    text += FrameText(frames[i]);
  }
  return text;
}

StepOutcome ExpectSent(StepRun& run, const SentStep& step) {
  const std::vector<Frame>& frames = run.Host().Connection().Frames();
  // A reference into the run's window, so assigning to it moves the start for the expectations
  // that follow.
  size_t& from = run.Window().sent;
  for (size_t i = from; i < frames.size(); ++i) {
    if (IsMessage(frames[i], step.message) && PayloadMatches(frames[i].Payload(), step.payload)) {
      // Everything up to the match is passed, not just the match. With frames A, B, C and the
      // window at 0, matching B sets it to 2, so a later "expect sent" for A fails while C is
      // still found. Expectations therefore have to follow the order of the events.
      from = i + 1;
      return {};
    }
  }
  // The window has not moved on this path, so the text lists every frame that was looked at and
  // the next expectation sees the same ones.
  return StepFailed("no such message; " + DescribeSentSince(run, from));
}

StepOutcome ExpectNotSent(StepRun& run, const SentStep& step) {
  const std::vector<Frame>& frames = run.Host().Connection().Frames();
  // Compares class and id but no payload, and leaves the window where it is. Placed after a
  // matching "expect sent" of the same message, it checks that the message was not sent again.
  for (size_t i = run.Window().sent; i < frames.size(); ++i) {
    if (IsMessage(frames[i], step.message))
      return StepFailed("it was sent: " + FrameText(frames[i]));
  }
  return {};
}

ReceivedStep ParseReceived(StepCursor& in) {
  ReceivedStep step;
  step.message = in.Message("a message id");
  // Without "code" the field stays unset and any result code matches. "code 0" is different: it
  // demands a code of zero.
  if (!in.AtEnd()) {
    if (in.Word("\"code\"") != "code")
      StepCursor::Fail("expected \"code <n>\" after the message id");
    step.code = static_cast<uint16_t>(in.Number("a result code", 0, 0xFFFF));
  }
  return step;
}

// The host delivers class 10 blocks only ([id][code][payload]): the class is not compared.
StepOutcome ExpectReceived(StepRun& run, const ReceivedStep& step) {
  const std::vector<Block>& blocks = run.Session().Delivered();
  size_t& from = run.Window().received;
  std::string seen;
  for (size_t i = from; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    // Too short to hold both the id and the code, so it can neither match nor be listed among the
    // answers seen.
    if (b.size() < 4) continue;
    // Both fields are little-endian 16-bit values: bytes 9 and 4 give 9 + 4 * 256 = 1033.
    const int id = b[0] | (b[1] << 8);
    const int code = b[2] | (b[3] << 8);
    if (id == step.message.id && (!step.code || code == *step.code)) {
      from = i + 1;
      return {};
    }
    // Collected while searching, so a failure names every complete block since the window start
    // with its code, which shows at once when the id was right and the code was not.
    seen += (seen.empty() ? "" : ", ") + std::to_string(id) + " code " + std::to_string(code);
  }
  return StepFailed("no such answer; received: " + (seen.empty() ? std::string("nothing") : seen));
}

enum class Presence { kPresent, kAbsent };

// One search serves both "expect log" and "expect no log": the presence decides whether a hit is
// the success or the failure. Just a hit under kPresent moves the window, so several "expect no
// log" steps in a row all look at the same lines.
StepOutcome ExpectLog(StepRun& run, const TextMatchStep& step, Presence presence) {
  const std::vector<LogLine>& lines = run.Host().Log().Lines();
  size_t& from = run.Window().log;
  // Compared as GBK bytes, the encoding of the module's log lines; Readable converts them just for
  // the messages.
  const std::string& text = step.text->gbk;  // a log step always has its text
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i].text.find(text) == std::string::npos) continue;
    if (presence == Presence::kAbsent) {
      return StepFailed("it was logged: \"" + Readable(lines[i].text) + "\"");
    }
    // Lines skipped on the way to the match are passed too, so log expectations must come in the
    // order the lines were written.
    from = i + 1;
    return {};
  }
  if (presence == Presence::kAbsent) return {};
  std::string seen;
  // Reached under kPresent with nothing found; lists the lines since the window start, each on its
  // own line of the message.
  for (size_t i = from; i < lines.size(); ++i) seen += "\n    \"" + Readable(lines[i].text) + "\"";
  return StepFailed("no such log line; logged:" + (seen.empty() ? std::string(" nothing") : seen));
}

StepOutcome ExpectNotice(StepRun& run, const TextMatchStep& step, Presence presence) {
  const std::vector<Notice> notices = run.Host().Events().Notices();
  size_t& from = run.Window().notice;
  for (size_t i = from; i < notices.size(); ++i) {
    // Without a text every notice counts: "expect notice" takes the next one, and "expect no
    // notice" fails on the first one after the window start.
    if (step.text && notices[i].text.find(step.text->gbk) == std::string::npos) continue;
    if (presence == Presence::kAbsent) {
      return StepFailed("a notice was shown: \"" + Readable(notices[i].text) + "\"");
    }
    // Each match uses up its notice, so two "expect notice" steps in a row need two notices.
    from = i + 1;
    return {};
  }
  if (presence == Presence::kAbsent) return {};
  std::string seen;
  for (size_t i = from; i < notices.size(); ++i) {
    seen += (seen.empty() ? "\"" : ", \"") + Readable(notices[i].text) + "\"";
  }
  return StepFailed("no such notice; shown: " + (seen.empty() ? std::string("none") : seen));
}

// Leaves the text unset when the line ends after the keyword, which ExpectNotice takes as "any
// notice".
TextMatchStep OptionalText(StepCursor& in, const char* what) {
  TextMatchStep step;
  if (!in.AtEnd()) step.text = in.Text(what);
  return step;
}

// The calls part 13 of the character was told since the window started, and where they start.
const std::vector<ClanStateCall>& Part13Calls(StepRun& run, const Actor& actor, size_t* start) {
  const ClanStatePart& part = actor.ClanState();
  const std::vector<ClanStateCall>& calls = part.Calls();
  // A character without an entry joined the scene after the window started, so all its calls count
  // and the start is 0. The clamp to the number of calls keeps the start inside the list, should
  // it be shorter than when the position was stored.
  const auto from = run.Window().part13.find(&part);
  *start = from == run.Window().part13.end() ? 0 : std::min(from->second, calls.size());
  return calls;
}

std::string CallsText(const std::vector<ClanStateCall>& calls, size_t start) {
  std::string seen;
  // Yields an empty string exactly when there is no call from start on, which both part 13 checks
  // rely on. Two calls read as "(1, 1), (0, 5)".
  for (size_t i = start; i < calls.size(); ++i) {
    seen += (seen.empty() ? "" : ", ") + std::string("(") + std::to_string(calls[i].a) + ", " +
            std::to_string(calls[i].b) + ")";
  }
  return seen;
}

StepOutcome ExpectPart13(StepRun& run, const Part13Step& step) {
  std::string why;
  // An expectation must not change what it looks at, so a character outside the scene is a failure
  // here and is not brought in.
  const Actor* actor = run.Character(step.who, CharacterLookup::kInScene, &why);
  if (!actor) return StepFailed(why);
  size_t start = 0;
  const std::vector<ClanStateCall>& calls = Part13Calls(run, *actor, &start);
  const ClanStateCall wanted{step.a, step.b};
  for (size_t i = start; i < calls.size(); ++i) {
    // Both values have to be equal in the same call; a from one call and b from another do not
    // count.
    if (calls[i] != wanted) continue;
    // Moves this character's position alone, so the order of calls matters within one character
    // and not between two. The assignment also creates the entry for a character that had none.
    run.Window().part13[&actor->ClanState()] = i + 1;
    return {};
  }
  const std::string seen = CallsText(calls, start);
  return StepFailed("part 13 was told " + (seen.empty() ? std::string("nothing") : seen));
}

StepOutcome ExpectNoPart13(StepRun& run, const CharacterStep& step) {
  std::string why;
  const Actor* actor = run.Character(step.who, CharacterLookup::kInScene, &why);
  if (!actor) return StepFailed(why);
  size_t start = 0;
  const std::vector<ClanStateCall>& calls = Part13Calls(run, *actor, &start);
  // Any call at all fails the check, whatever its values, and the window does not move. After an
  // "expect part13" it tests that nothing followed the matched call.
  const std::string seen = CallsText(calls, start);
  return seen.empty() ? StepOutcome{} : StepFailed("part 13 was told " + seen);
}

}  // namespace

// Each row pairs a parser with its check. The rows that share ExpectLog or ExpectNotice differ in
// the presence their lambda passes on.
std::vector<StepKind> EventExpectationSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<SentStep>(
      "expect sent", kSection, kRole,
      {{"expect sent 1036 u32=10035", "expect sent 1033 ...", "expect sent 11/2096"},
       "the module sent that message of class 10 (`11/2096` for class 11) with exactly that "
       "payload (see *Payloads*; `...` at the end: starting with it; no payload: any)"},
      [](StepCursor& in) {
        SentStep step;
        step.message = in.Message("a message id");
        // No further words leave the payload unset, which accepts any. The argument allows the
        // closing "..." that sets prefixOnly.
        if (!in.AtEnd()) step.payload = in.RestAsPayload(true);
        return step;
      },
      ExpectSent));
  rows.push_back(StepRow<SentStep>(
      "expect not sent", kSection, kRole, {{"expect not sent 1036"}, "it did not"},
      [](StepCursor& in) {
        SentStep step;
        // Reads the id alone, as ExpectNotSent compares no payload.
        step.message = in.Message("a message id");
        return step;
      },
      ExpectNotSent));
  rows.push_back(StepRow<ReceivedStep>(
      "expect received", kSection, kRole,
      {{"expect received 1033", "expect received 1033 code 0"},
       "the host delivered that message (with that result code) to the module"},
      ParseReceived, ExpectReceived));
  rows.push_back(StepRow<TextMatchStep>(
      "expect log", kSection, kRole,
      {{"expect log \"消息转换错误\""}, "a log line of the module holds the text"},
      [](StepCursor& in) { return TextMatchStep{in.Text("the text")}; },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectLog(run, step, Presence::kPresent);
      }));
  rows.push_back(StepRow<TextMatchStep>(
      "expect no log", kSection, kRole,
      {{"expect no log \"消息转换错误\""}, "no log line of the module holds the text"},
      [](StepCursor& in) {
        // Unlike "expect no notice", this kind has no form without a text: ExpectLog reads the
        // text without testing that it is there.
        if (in.AtEnd()) StepCursor::Fail("expect no log needs the text that must not appear");
        return TextMatchStep{in.Text("a text")};
      },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectLog(run, step, Presence::kAbsent);
      }));
  rows.push_back(StepRow<TextMatchStep>(
      "expect notice", kSection, kRole,
      {{"expect notice", "expect notice \"权限不够\""},
       "a game notice (event 4158) was shown (holding the text)"},
      [](StepCursor& in) { return OptionalText(in, "the text"); },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectNotice(run, step, Presence::kPresent);
      }));
  rows.push_back(StepRow<TextMatchStep>(
      "expect no notice", kSection, kRole,
      {{"expect no notice", "expect no notice \"权限不够\""},
       "no game notice (holding the text) was shown"},
      [](StepCursor& in) { return OptionalText(in, "a text"); },
      [](StepRun& run, const TextMatchStep& step) {
        return ExpectNotice(run, step, Presence::kAbsent);
      }));
  rows.push_back(StepRow<Part13Step>(
      "expect part13", kSection, kRole,
      {{"expect part13 \"龙啸天\" 1 2097153", "expect part13 player 1 1"},
       "the character's part 13 was told `OnClanState(a, b)` with these two values"},
      [](StepCursor& in) {
        Part13Step step;
        step.who = in.Character();
        // The range covers signed and unsigned spellings of the same 32 bits: -1 and 4294967295
        // both end up as -1 after the cast.
        step.a = static_cast<int32_t>(in.Number("the first value", INT32_MIN, 0xFFFFFFFFLL));
        step.b = static_cast<int32_t>(in.Number("the second value", INT32_MIN, 0xFFFFFFFFLL));
        return step;
      },
      ExpectPart13));
  rows.push_back(StepRow<CharacterStep>(
      "expect no part13", kSection, kRole,
      {{"expect no part13 player", "expect no part13 12001"},
       "the character's part 13 was told nothing"},
      [](StepCursor& in) { return CharacterStep{in.Character()}; }, ExpectNoPart13));
  return rows;
}

}  // namespace sandbox
