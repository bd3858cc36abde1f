// Memory that holds typed bytes: a line buffer that is wiped whenever it lets
// go of a block, and a process that no other process may read while it holds
// a secret.
#pragma once

#include <cstddef>

namespace plat::posix {

// A growing byte buffer. Every block it gives back is wiped first; its
// blocks are locked in memory where the system allows it (best effort, so
// that the bytes are not written to swap).
struct SecretBuffer {
  char* Data = nullptr;
  std::size_t Size = 0;
  std::size_t Capacity = 0;
};

void SecretAppend(SecretBuffer& buffer, char byte);
void SecretAppend(SecretBuffer& buffer, const char* bytes, std::size_t count);
// Drops the bytes from `size` on, wiping them.
void SecretTruncate(SecretBuffer& buffer, std::size_t size);
// Wipes and frees the whole block.
void SecretFree(SecretBuffer& buffer);

// From now on the process cannot be attached to by a debugger of the same
// user, and it writes no core file: not dumpable, core size limit 0.
void KeepSecretsInProcess();

}  // namespace plat::posix
