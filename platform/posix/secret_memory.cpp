#include "platform/posix/secret_memory.h"

#include <sys/resource.h>
#include <string.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/console.h"

namespace plat::posix {

namespace {

constexpr std::size_t kFirstCapacity = 256;  // a password fits; longer lines double it

void Grow(SecretBuffer& buffer) {
  const std::size_t capacity = buffer.Capacity == 0 ? kFirstCapacity : buffer.Capacity * 2;
  char* data = static_cast<char*>(std::calloc(capacity, 1));
  if (data == nullptr) throw std::bad_alloc();
  plat::LockMemory(data, capacity);
  if (buffer.Size != 0) std::memcpy(data, buffer.Data, buffer.Size);
  SecretFree(buffer);
  buffer.Data = data;
  buffer.Capacity = capacity;
}

}  // namespace

void SecretAppend(SecretBuffer& buffer, char byte) { SecretAppend(buffer, &byte, 1); }

void SecretAppend(SecretBuffer& buffer, const char* bytes, std::size_t count) {
  const std::size_t size = buffer.Size;
  while (buffer.Capacity - size < count) {
    Grow(buffer);  // which leaves Size at 0
    buffer.Size = size;
  }
  std::memcpy(buffer.Data + size, bytes, count);
  buffer.Size = size + count;
}

void SecretTruncate(SecretBuffer& buffer, std::size_t size) {
  if (size >= buffer.Size) return;
  ::explicit_bzero(buffer.Data + size, buffer.Size - size);
  buffer.Size = size;
}

void SecretFree(SecretBuffer& buffer) {
  if (buffer.Data != nullptr) {
    // Wiped, but left locked (see LockMemory): the page may also hold the
    // block of another copy of the line.
    ::explicit_bzero(buffer.Data, buffer.Capacity);
    std::free(buffer.Data);
  }
  buffer = {};
}

void KeepSecretsInProcess() {
#if defined(__linux__)
  (void)::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);  // cannot fail with these arguments
#endif
  rlimit core{};
  if (::getrlimit(RLIMIT_CORE, &core) == 0) {
    core.rlim_cur = 0;
    (void)::setrlimit(RLIMIT_CORE, &core);  // lowering the soft limit always works
  }
}

}  // namespace plat::posix
