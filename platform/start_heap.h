// The small blocks a run allocates first come from one static block instead
// of the C library's heap: a typical run makes a few dozen of them and frees
// them at its end, and malloc and free cost more than the rest of the
// program's own work on them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// A block handed out front to back. A block given back is reused only when it
// was the last one handed out; any other stays taken until the process ends,
// which is fine for a run's few dozen blocks.
struct StartHeap {
  unsigned char* Begin = nullptr;
  std::size_t Size = 0;
  std::size_t Used = 0;
  std::size_t LastStart = 0;  // where the last block handed out starts
};

// Blocks of at least this many bytes go to the C library's heap: they are
// long lists that grow, and would use the static block up at once.
inline constexpr std::size_t kStartHeapLargest = 1024;

// What operator new promises for every block.
inline constexpr std::size_t kStartHeapAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// A block of `size` bytes aligned for any type, or nullptr when it is too
// large or the static block is used up. Inline, as are the two below: they
// run for every block the program allocates.
inline void* StartHeapTake(StartHeap& heap, std::size_t size) {
  if (size >= kStartHeapLargest) return nullptr;
  // A block of zero bytes must still differ from every other block.
  constexpr std::size_t kMask = kStartHeapAlignment - 1;
  const std::size_t rounded = size == 0 ? kStartHeapAlignment : (size + kMask) & ~kMask;
  if (heap.Size - heap.Used < rounded) return nullptr;
  heap.LastStart = heap.Used;
  heap.Used += rounded;
  return heap.Begin + heap.LastStart;
}

// Whether `block` came from `heap` (and so must not be given to free()).
inline bool StartHeapOwns(const StartHeap& heap, const void* block) {
  // Compared as integers: pointers into different objects have no order.
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  const auto begin = reinterpret_cast<std::uintptr_t>(heap.Begin);
  return at - begin < heap.Size;
}

// Gives back a block that StartHeapOwns.
inline void StartHeapGiveBack(StartHeap& heap, void* block) {
  if (static_cast<unsigned char*>(block) == heap.Begin + heap.LastStart &&
      heap.LastStart < heap.Used)
    heap.Used = heap.LastStart;
}

}  // namespace plat
