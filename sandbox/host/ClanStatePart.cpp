#include "sandbox/host/ClanStatePart.h"

namespace sandbox {

namespace {

// The value queries know no values: out is set to 0 and the query answers.
int AnswerZero(int* out) {
  if (out) *out = 0;
  return 1;
}

}  // namespace

int ClanStatePart::Create(IActor* owner) {
  if (!owner) return 0;
  m_owner = owner;
  return 1;
}

int ClanStatePart::QueryValue6(int, int* out) { return AnswerZero(out); }

int ClanStatePart::QueryValue7(int, int* out) { return AnswerZero(out); }

int ClanStatePart::QueryValue8(int, int* out) { return AnswerZero(out); }

int ClanStatePart::OnClanState(int a, int b) {
  m_calls.push_back(ClanStateCall{a, b});
  return 1;
}

}  // namespace sandbox
