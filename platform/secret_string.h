// Memory for typed secrets, for the program and the platform layer alike. A
// TSecretString locks every block it takes from the heap (so that the line is
// not written to swap) and wipes every block it gives back, so growing the
// line while it is read leaves no copy of it in freed memory.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string>

#include "platform/console.h"

template <typename T>
struct TWipingAllocator {
  using value_type = T;
  TWipingAllocator() = default;
  template <typename U>
  TWipingAllocator(const TWipingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    T* p = std::allocator<T>{}.allocate(n);
    plat::LockMemory(p, n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    plat::WipeMemory(p, n * sizeof(T));
    std::allocator<T>{}.deallocate(p, n);
  }
  friend bool operator==(const TWipingAllocator&, const TWipingAllocator&) { return true; }
};

using TSecretString = std::basic_string<char, std::char_traits<char>, TWipingAllocator<char>>;

// Overwrites the whole storage of the string, also the part past its length,
// and empties it. capacity() covers the inline buffer of a short string as
// well as a heap block; the terminating NUL slot is part of the storage too.
// Once the heap block is given back the string is short again, and its inline
// buffer, which may still hold the first bytes of a line that outgrew it, is
// wiped as well.
inline void WipeSecret(TSecretString& text) {
  plat::WipeMemory(text.data(), text.capacity() + 1);
  text.clear();
  text.shrink_to_fit();
  plat::WipeMemory(text.data(), text.capacity() + 1);
}

// Drops the bytes from `size` on, wiping them.
inline void TruncateSecret(TSecretString& text, std::size_t size) {
  if (size >= text.size()) return;
  plat::WipeMemory(text.data() + size, text.size() - size);
  text.resize(size);
}
