// A suffix automaton of a growing text: tells whether a query occurs anywhere
// in the text, in time linear in the query. Bytes are compared as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Extended one byte at a time (amortised constant time per byte).
//
// Its size is what costs time, so a state is 16 bytes: most states have a
// single edge, which lies in the state itself. Further edges lie side by side
// in a block of the edge arenas; a full block moves to one twice the size and
// the old block is reused. The root, which has the most edges, has a table.
struct TSuffixAutomaton {
  struct TState {
    std::int32_t Length;
    std::int32_t Link;
    std::int32_t FirstTarget;
    std::uint16_t EdgeCount;
    unsigned char FirstByte;
    unsigned char BlockClass;  // the block holds 1 << BlockClass edges; 0: none
  };
  std::vector<TState> States;
  std::vector<std::uint32_t> BlockOf;  // per state, where its block begins
  std::vector<unsigned char> EdgeBytes;
  std::vector<std::int32_t> EdgeTargets;
  std::array<std::vector<std::uint32_t>, 9> FreeBlocks;  // by class
  std::array<std::int32_t, 256> RootEdges{};
  std::int32_t Last = 0;
};

// An empty automaton with room for a text of `bytes` bytes (a bound that
// spares regrowth, not a limit).
TSuffixAutomaton NewSuffixAutomaton(std::size_t bytes);

// Appends the text to the text of the automaton.
void SuffixAutomatonAppend(TSuffixAutomaton& automaton, std::string_view text);

// Whether the text occurs in the text of the automaton.
bool SuffixAutomatonContains(const TSuffixAutomaton& automaton, std::string_view text);
