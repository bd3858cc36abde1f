// The wipe that the program registers through SetFailureWipe(), for every
// implementation's FailStream() to call before the process ends.
#pragma once

namespace plat {

// Calls the registered wipe, if any.
void WipeBeforeFailureExit();

}  // namespace plat
