// A suffix automaton of a growing text: tells whether a query occurs anywhere
// in the text, ASCII letters of either case alike, in time linear in the
// query. The text grows in amortised constant time per byte, and the
// automaton has at most two states and three edges per byte of text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TSuffixAutomaton {
  struct TState {
    std::int32_t Length;     // of the longest text that ends in this state
    std::int32_t Link;       // the suffix link; -1 at the root
    std::int32_t FirstEdge;  // index in Edges, -1: none
  };
  // The edges of a state form a list through Next.
  struct TEdge {
    std::int32_t Target;
    std::int32_t Next;
    unsigned char Byte;
  };
  std::vector<TState> States{{0, -1, -1}};  // the root
  std::vector<TEdge> Edges;
  std::int32_t Last = 0;  // the state of the whole text
};

// Appends the text to the text of the automaton.
void SuffixAutomatonAppend(TSuffixAutomaton& automaton, std::string_view text);

// Whether the text occurs in the text of the automaton.
bool SuffixAutomatonContains(const TSuffixAutomaton& automaton, std::string_view text);
