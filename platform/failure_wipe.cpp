/*
 * Holds one wipe routine for a failure exit; a later registration replaces an earlier one.
 */
#include "platform/failure_wipe.h"

#include "platform/console.h"

namespace plat {

namespace {
void (*failureWipe)() = nullptr;
}

void SetFailureWipe(void (*wipe)()) { failureWipe = wipe; }

void WipeBeforeFailureExit() {
  if (failureWipe != nullptr) failureWipe();
}

}  // namespace plat
