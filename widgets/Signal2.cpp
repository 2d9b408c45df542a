/*
 * Carries two arguments through BasicSignal's Raise, which hands its callback one untyped pointer:
 * they are packed into a local struct and unpacked for each connection.
 */
#include "widgets/Signal2.h"

namespace {

struct Signal2Args {
  uint32_t first;
  uint32_t second;
};

void InvokeSignal2(BasicConnection* connection, void* context) {
  // Only connect(BasicConnection2*) adds connections to a Signal2.
  const Signal2Args* args = static_cast<const Signal2Args*>(context);
  static_cast<BasicConnection2*>(connection)->Invoke(args->first, args->second);
}

}  // namespace

void Signal2::operator()(uint32_t first, uint32_t second) {
  Signal2Args args{first, second};
  Raise(&InvokeSignal2, &args);
}
