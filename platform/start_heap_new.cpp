// The program's operator new and delete, which take small blocks from a
// static start heap before they turn to malloc. Linked into the program only:
// the tests keep the library's operators, and a sanitizer build its own.
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/start_heap.h"

namespace {

// A typical run takes about 1.5 KB in a few dozen blocks; what it frees in
// the middle of the block stays taken, hence the room.
alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) unsigned char startBlock[8192];
plat::StartHeap startHeap{startBlock, sizeof startBlock};

// A large block is filled soon after it is allocated: the lists of a long
// command line are made at their final size. The system maps its pages in
// one call instead of one page fault each, which saved about a microsecond
// a page on the machine this was measured on.
void Populate(void* block, std::size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::size_t kLarge = 128 * 1024;
  if (size < kLarge) return;
  const std::uintptr_t page = 4096;
  const auto start = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
  // Only a hint: an older kernel refuses it, and the pages then fault in.
  (void)::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = plat::StartHeapTake(startHeap, size)) return block;
  while (true) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
      Populate(block, size);
      return block;
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* block) noexcept {
  if (plat::StartHeapOwns(startHeap, block))
    plat::StartHeapGiveBack(startHeap, block);
  else
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
