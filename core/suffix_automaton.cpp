#include "core/suffix_automaton.h"

#include <algorithm>
#include <cstring>

namespace {

using TState = TSuffixAutomaton::TState;

std::int32_t AddState(TSuffixAutomaton& automaton, TState state) {
  automaton.States.push_back(state);
  automaton.BlockOf.push_back(0);
  return static_cast<std::int32_t>(automaton.States.size() - 1);
}

TState& StateAt(TSuffixAutomaton& automaton, std::int32_t state) {
  return automaton.States[static_cast<std::size_t>(state)];
}

// Where the target of the state's edge on `byte` is kept, or null.
const std::int32_t* EdgeSlot(const TSuffixAutomaton& automaton, std::int32_t state,
                             unsigned char byte) {
  if (state == 0) return automaton.RootEdges[byte] < 0 ? nullptr : &automaton.RootEdges[byte];
  const TState& s = automaton.States[static_cast<std::size_t>(state)];
  if (s.EdgeCount == 0) return nullptr;
  if (s.FirstByte == byte) return &s.FirstTarget;
  const std::uint32_t block = automaton.BlockOf[static_cast<std::size_t>(state)];
  const unsigned char* bytes = automaton.EdgeBytes.data() + block;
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
  return &automaton.EdgeTargets[block + k];
}

std::int32_t* EdgeSlot(TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte) {
  return const_cast<std::int32_t*>(
      EdgeSlot(static_cast<const TSuffixAutomaton&>(automaton), state, byte));
}

std::int32_t Follow(const TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte) {
  const std::int32_t* slot = EdgeSlot(automaton, state, byte);
  return slot == nullptr ? -1 : *slot;
}

std::uint32_t NewBlock(TSuffixAutomaton& automaton, unsigned char blockClass) {
  std::vector<std::uint32_t>& free = automaton.FreeBlocks[blockClass];
  if (!free.empty()) {
    const std::uint32_t block = free.back();
    free.pop_back();
    return block;
  }
  const auto block = static_cast<std::uint32_t>(automaton.EdgeBytes.size());
  automaton.EdgeBytes.resize(automaton.EdgeBytes.size() + (std::size_t{1} << blockClass));
  automaton.EdgeTargets.resize(automaton.EdgeTargets.size() + (std::size_t{1} << blockClass));
  return block;
}

// Gives `to` a block of class `blockClass` holding the further edges of `from`
// (the same state when a block grows) and frees the block `to` had.
void MoveBlock(TSuffixAutomaton& automaton, std::int32_t from, std::int32_t to,
               unsigned char blockClass) {
  const std::uint32_t block = NewBlock(automaton, blockClass);
  const auto further = static_cast<std::size_t>(StateAt(automaton, from).EdgeCount - 1);
  const std::uint32_t old = automaton.BlockOf[static_cast<std::size_t>(from)];
  std::copy_n(automaton.EdgeBytes.begin() + old, further, automaton.EdgeBytes.begin() + block);
  std::copy_n(automaton.EdgeTargets.begin() + old, further, automaton.EdgeTargets.begin() + block);
  TState& target = StateAt(automaton, to);
  if (target.BlockClass != 0)
    automaton.FreeBlocks[target.BlockClass].push_back(
        automaton.BlockOf[static_cast<std::size_t>(to)]);
  automaton.BlockOf[static_cast<std::size_t>(to)] = block;
  target.BlockClass = blockClass;
}

void AddEdge(TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte,
             std::int32_t target) {
  if (state == 0) {
    automaton.RootEdges[byte] = target;
    return;
  }
  TState& s = StateAt(automaton, state);
  if (s.EdgeCount == 0) {
    s.FirstByte = byte;
    s.FirstTarget = target;
    s.EdgeCount = 1;
    return;
  }
  const std::size_t further = s.EdgeCount - 1u;
  if (s.BlockClass == 0 || further == (std::size_t{1} << s.BlockClass))
    MoveBlock(automaton, state, state, static_cast<unsigned char>(s.BlockClass + 1));
  const std::uint32_t block = automaton.BlockOf[static_cast<std::size_t>(state)];
  automaton.EdgeBytes[block + further] = byte;
  automaton.EdgeTargets[block + further] = target;
  ++StateAt(automaton, state).EdgeCount;
}

void AppendByte(TSuffixAutomaton& automaton, unsigned char byte) {
  const std::int32_t grown =
      AddState(automaton, {StateAt(automaton, automaton.Last).Length + 1, -1, -1, 0, 0, 0});
  std::int32_t p = automaton.Last;
  automaton.Last = grown;
  std::int32_t q = -1;
  for (; p >= 0; p = StateAt(automaton, p).Link) {
    q = Follow(automaton, p, byte);
    if (q >= 0) break;
    AddEdge(automaton, p, byte, grown);
  }
  if (p < 0) {
    StateAt(automaton, grown).Link = 0;
    return;
  }
  if (StateAt(automaton, p).Length + 1 == StateAt(automaton, q).Length) {
    StateAt(automaton, grown).Link = q;
    return;
  }
  // q also stands for longer texts than the one reached here: the shorter
  // ones move to a clone of q.
  TState copy = StateAt(automaton, q);
  copy.Length = StateAt(automaton, p).Length + 1;
  copy.BlockClass = 0;
  const std::int32_t clone = AddState(automaton, copy);
  if (copy.EdgeCount > 1) MoveBlock(automaton, q, clone, StateAt(automaton, q).BlockClass);
  for (; p >= 0; p = StateAt(automaton, p).Link) {
    std::int32_t* slot = EdgeSlot(automaton, p, byte);
    if (slot == nullptr || *slot != q) break;
    *slot = clone;
  }
  StateAt(automaton, q).Link = clone;
  StateAt(automaton, grown).Link = clone;
}

}  // namespace

TSuffixAutomaton NewSuffixAutomaton(std::size_t bytes) {
  TSuffixAutomaton automaton;
  automaton.States.reserve(2 * bytes + 1);
  automaton.BlockOf.reserve(2 * bytes + 1);
  automaton.States.push_back({0, -1, -1, 0, 0, 0});
  automaton.BlockOf.push_back(0);
  automaton.RootEdges.fill(-1);
  return automaton;
}

void SuffixAutomatonAppend(TSuffixAutomaton& automaton, std::string_view text) {
  for (char c : text) AppendByte(automaton, static_cast<unsigned char>(c));
}

bool SuffixAutomatonContains(const TSuffixAutomaton& automaton, std::string_view text) {
  std::int32_t state = 0;
  for (char c : text) {
    state = Follow(automaton, state, static_cast<unsigned char>(c));
    if (state < 0) return false;
  }
  return true;
}
