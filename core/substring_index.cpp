#include "core/substring_index.h"

#include <algorithm>
#include <cstring>

#include "core/ascii.h"

namespace {

using TState = TSubstringIndex::TState;

std::int32_t AddState(TSubstringIndex& index, TState state) {
  index.States.push_back(state);
  index.BlockOf.push_back(0);
  return static_cast<std::int32_t>(index.States.size() - 1);
}

TState& StateAt(TSubstringIndex& index, std::int32_t state) {
  return index.States[static_cast<std::size_t>(state)];
}

// Where the target of the state's edge on `byte` is kept, or null.
const std::int32_t* EdgeSlot(const TSubstringIndex& index, std::int32_t state,
                             unsigned char byte) {
  if (state == 0) return index.RootEdges[byte] < 0 ? nullptr : &index.RootEdges[byte];
  const TState& s = index.States[static_cast<std::size_t>(state)];
  if (s.EdgeCount == 0) return nullptr;
  if (s.FirstByte == byte) return &s.FirstTarget;
  const std::uint32_t block = index.BlockOf[static_cast<std::size_t>(state)];
  const unsigned char* bytes = index.EdgeBytes.data() + block;
  const std::size_t further = s.EdgeCount - 1u;
  std::size_t k = 0;
  if (further <= 8) {
    while (k < further && bytes[k] != byte) ++k;
    if (k == further) return nullptr;
  } else {
    const void* at = std::memchr(bytes, byte, further);
    if (at == nullptr) return nullptr;
    k = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - bytes);
  }
  return &index.EdgeTargets[block + k];
}

std::int32_t* EdgeSlot(TSubstringIndex& index, std::int32_t state, unsigned char byte) {
  return const_cast<std::int32_t*>(
      EdgeSlot(static_cast<const TSubstringIndex&>(index), state, byte));
}

std::int32_t Follow(const TSubstringIndex& index, std::int32_t state, unsigned char byte) {
  const std::int32_t* slot = EdgeSlot(index, state, byte);
  return slot == nullptr ? -1 : *slot;
}

std::uint32_t NewBlock(TSubstringIndex& index, unsigned char blockClass) {
  std::vector<std::uint32_t>& free = index.FreeBlocks[blockClass];
  if (!free.empty()) {
    const std::uint32_t block = free.back();
    free.pop_back();
    return block;
  }
  const auto block = static_cast<std::uint32_t>(index.EdgeBytes.size());
  index.EdgeBytes.resize(index.EdgeBytes.size() + (std::size_t{1} << blockClass));
  index.EdgeTargets.resize(index.EdgeTargets.size() + (std::size_t{1} << blockClass));
  return block;
}

// Gives `to` a block of class `blockClass` holding the further edges of `from`
// (the same state when a block grows) and frees the block `to` had.
void MoveBlock(TSubstringIndex& index, std::int32_t from, std::int32_t to,
               unsigned char blockClass) {
  const std::uint32_t block = NewBlock(index, blockClass);
  const auto further = static_cast<std::size_t>(StateAt(index, from).EdgeCount - 1);
  const std::uint32_t old = index.BlockOf[static_cast<std::size_t>(from)];
  std::copy_n(index.EdgeBytes.begin() + old, further, index.EdgeBytes.begin() + block);
  std::copy_n(index.EdgeTargets.begin() + old, further, index.EdgeTargets.begin() + block);
  TState& target = StateAt(index, to);
  if (target.BlockClass != 0)
    index.FreeBlocks[target.BlockClass].push_back(index.BlockOf[static_cast<std::size_t>(to)]);
  index.BlockOf[static_cast<std::size_t>(to)] = block;
  target.BlockClass = blockClass;
}

void AddEdge(TSubstringIndex& index, std::int32_t state, unsigned char byte, std::int32_t target) {
  if (state == 0) {
    index.RootEdges[byte] = target;
    return;
  }
  TState& s = StateAt(index, state);
  if (s.EdgeCount == 0) {
    s.FirstByte = byte;
    s.FirstTarget = target;
    s.EdgeCount = 1;
    return;
  }
  const std::size_t further = s.EdgeCount - 1u;
  if (s.BlockClass == 0 || further == (std::size_t{1} << s.BlockClass))
    MoveBlock(index, state, state, static_cast<unsigned char>(s.BlockClass + 1));
  const std::uint32_t block = index.BlockOf[static_cast<std::size_t>(state)];
  index.EdgeBytes[block + further] = byte;
  index.EdgeTargets[block + further] = target;
  ++StateAt(index, state).EdgeCount;
}

void AppendByte(TSubstringIndex& index, unsigned char byte) {
  const std::int32_t grown =
      AddState(index, {StateAt(index, index.Last).Length + 1, -1, -1, 0, 0, 0});
  std::int32_t p = index.Last;
  index.Last = grown;
  std::int32_t q = -1;
  for (; p >= 0; p = StateAt(index, p).Link) {
    q = Follow(index, p, byte);
    if (q >= 0) break;
    AddEdge(index, p, byte, grown);
  }
  if (p < 0) {
    StateAt(index, grown).Link = 0;
    return;
  }
  if (StateAt(index, p).Length + 1 == StateAt(index, q).Length) {
    StateAt(index, grown).Link = q;
    return;
  }
  // q also stands for longer texts than the one reached here: the shorter
  // ones move to a clone of q.
  TState copy = StateAt(index, q);
  copy.Length = StateAt(index, p).Length + 1;
  copy.BlockClass = 0;
  const std::int32_t clone = AddState(index, copy);
  if (copy.EdgeCount > 1) MoveBlock(index, q, clone, StateAt(index, q).BlockClass);
  for (; p >= 0; p = StateAt(index, p).Link) {
    std::int32_t* slot = EdgeSlot(index, p, byte);
    if (slot == nullptr || *slot != q) break;
    *slot = clone;
  }
  StateAt(index, q).Link = clone;
  StateAt(index, grown).Link = clone;
}

}  // namespace

TSubstringIndex NewSubstringIndex(std::size_t bytes) {
  TSubstringIndex index;
  index.States.reserve(2 * bytes + 1);
  index.BlockOf.reserve(2 * bytes + 1);
  index.States.push_back({0, -1, -1, 0, 0, 0});
  index.BlockOf.push_back(0);
  index.RootEdges.fill(-1);
  return index;
}

void SubstringIndexAppend(TSubstringIndex& index, std::string_view text) {
  for (char c : text) AppendByte(index, static_cast<unsigned char>(AsciiLower(c)));
}

bool SubstringIndexContains(const TSubstringIndex& index, std::string_view text) {
  std::int32_t state = 0;
  for (char c : text) {
    state = Follow(index, state, static_cast<unsigned char>(AsciiLower(c)));
    if (state < 0) return false;
  }
  return true;
}
