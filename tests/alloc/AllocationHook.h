// The test program's own operator new: from a chosen non-throwing allocation on, every
// non-throwing allocation answers null, as when memory has run out. The throwing form cannot fail
// this way (the game's runtime ends the process there), so it is counted instead: a path that
// reports a failed allocation must not reach it once memory is gone.
#pragma once

namespace allochook {

// The n-th non-throwing allocation from now (0 = the next) and every later one answer null.
void FailFrom(int n);
// Only the n-th non-throwing allocation from now answers null.
void FailOnly(int n);
// Memory is back; the counts below are kept until the next FailFrom or FailOnly.
void Stop();

// Non-throwing allocations answered null since the last FailFrom or FailOnly.
int Failures();
// Throwing allocations made after the first null answer.
int ThrowingAfterFailure();

}  // namespace allochook
