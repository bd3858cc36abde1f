// The program's operator new and delete, which take small blocks from a
// static start heap before they turn to malloc. Linked into the program only:
// the tests keep the library's operators, and a sanitizer build its own.
#include <cstdlib>
#include <new>

#include "platform/start_heap.h"

namespace {

// A typical run takes about 1.5 KB in a few dozen blocks; what it frees in
// the middle of the block stays taken, hence the room.
alignas(__STDCPP_DEFAULT_NEW_ALIGNMENT__) unsigned char startBlock[8192];
plat::StartHeap startHeap{startBlock, sizeof startBlock};

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = plat::StartHeapTake(startHeap, size)) return block;
  while (true) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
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
