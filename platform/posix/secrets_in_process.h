// A process that no other process may read while it holds a secret.
#pragma once

namespace plat::posix {

// From now on the process cannot be attached to by a debugger of the same
// user, and it writes no core file: not dumpable, core size limit 0.
void KeepSecretsInProcess();

}  // namespace plat::posix
