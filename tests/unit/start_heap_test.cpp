// The start heap behind the program's operator new: blocks that are aligned,
// never overlap a live block, and only the last one is reused.
#include "platform/start_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Fixture {
  alignas(plat::kStartHeapAlignment) unsigned char Block[256];
  plat::StartHeap Heap{Block, sizeof Block};
};

bool Aligned(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % plat::kStartHeapAlignment == 0;
}

TEST(StartHeap, HandsOutAlignedBlocksThatDoNotOverlap) {
  Fixture f;
  // Sizes that round up, one exactly aligned, and zero (which still needs a
  // block of its own).
  const std::size_t sizes[] = {1, 16, 17, 0, 40};
  std::vector<unsigned char*> blocks;
  for (std::size_t size : sizes) {
    auto* block = static_cast<unsigned char*>(plat::StartHeapTake(f.Heap, size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_TRUE(Aligned(block)) << size;
    EXPECT_TRUE(plat::StartHeapOwns(f.Heap, block)) << size;
    for (unsigned char* before : blocks) EXPECT_GE(block, before + 16) << size;
    blocks.push_back(block);
  }
  // 16 + 16 + 32 + 16 + 48 bytes taken.
  EXPECT_EQ(f.Heap.Used, 128u);
}

TEST(StartHeap, RefusesLargeBlocksAndWhatNoLongerFits) {
  Fixture f;
  EXPECT_EQ(plat::StartHeapTake(f.Heap, plat::kStartHeapLargest), nullptr);
  ASSERT_NE(plat::StartHeapTake(f.Heap, 200), nullptr);
  EXPECT_EQ(plat::StartHeapTake(f.Heap, 64), nullptr);  // 48 bytes left
  EXPECT_NE(plat::StartHeapTake(f.Heap, 48), nullptr);
  EXPECT_EQ(plat::StartHeapTake(f.Heap, 0), nullptr);
}

TEST(StartHeap, ReusesOnlyTheLastBlockGivenBack) {
  Fixture f;
  void* first = plat::StartHeapTake(f.Heap, 32);
  void* second = plat::StartHeapTake(f.Heap, 32);
  // An earlier block stays taken: a new block must not overlap `second`.
  plat::StartHeapGiveBack(f.Heap, first);
  void* third = plat::StartHeapTake(f.Heap, 32);
  EXPECT_GT(third, second);
  // The last one is reused, once: giving it back again frees nothing more.
  plat::StartHeapGiveBack(f.Heap, third);
  plat::StartHeapGiveBack(f.Heap, third);
  EXPECT_EQ(plat::StartHeapTake(f.Heap, 32), third);
  EXPECT_EQ(f.Heap.Used, 96u);
}

TEST(StartHeap, OwnsOnlyItsOwnBytes) {
  Fixture f;
  unsigned char elsewhere = 0;
  EXPECT_TRUE(plat::StartHeapOwns(f.Heap, f.Block));
  EXPECT_TRUE(plat::StartHeapOwns(f.Heap, f.Block + sizeof f.Block - 1));
  EXPECT_FALSE(plat::StartHeapOwns(f.Heap, f.Block + sizeof f.Block));
  EXPECT_FALSE(plat::StartHeapOwns(f.Heap, &elsewhere));
  EXPECT_FALSE(plat::StartHeapOwns(f.Heap, nullptr));
}

}  // namespace
