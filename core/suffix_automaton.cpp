/*
 * Builds a suffix automaton online with the usual extension step, one case-folded byte at a time.
 * Edges sit in one shared vector, chained into a list per state, so Follow and Redirect scan that
 * state's list one edge at a time. AppendByte adds a state for the whole text and walks the suffix
 * links, adding edges to it. It clones a state when that state's length is more than the walker's
 * plus one. A query starts at root 0 and fails at the first missing edge.
 */
#include "core/suffix_automaton.h"

#include "platform/locale_ascii.h"

namespace {

using TState = TSuffixAutomaton::TState;

// The target of the state's edge on `byte`, or -1.
std::int32_t Follow(const TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte) {
  for (std::int32_t e = automaton.States[static_cast<std::size_t>(state)].FirstEdge; e >= 0;
       e = automaton.Edges[static_cast<std::size_t>(e)].Next)
    if (automaton.Edges[static_cast<std::size_t>(e)].Byte == byte)
      return automaton.Edges[static_cast<std::size_t>(e)].Target;
  return -1;
}

void AddEdge(TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte,
             std::int32_t target) {
  TState& s = automaton.States[static_cast<std::size_t>(state)];
  automaton.Edges.push_back({target, s.FirstEdge, byte});
  s.FirstEdge = static_cast<std::int32_t>(automaton.Edges.size() - 1);
}

void Redirect(TSuffixAutomaton& automaton, std::int32_t state, unsigned char byte,
              std::int32_t target) {
  for (std::int32_t e = automaton.States[static_cast<std::size_t>(state)].FirstEdge; e >= 0;
       e = automaton.Edges[static_cast<std::size_t>(e)].Next)
    if (automaton.Edges[static_cast<std::size_t>(e)].Byte == byte) {
      automaton.Edges[static_cast<std::size_t>(e)].Target = target;
      return;
    }
}

std::int32_t& LengthOf(TSuffixAutomaton& automaton, std::int32_t state) {
  return automaton.States[static_cast<std::size_t>(state)].Length;
}

std::int32_t& LinkOf(TSuffixAutomaton& automaton, std::int32_t state) {
  return automaton.States[static_cast<std::size_t>(state)].Link;
}

std::int32_t AddState(TSuffixAutomaton& automaton, std::int32_t length, std::int32_t link) {
  automaton.States.push_back({length, link, -1});
  return static_cast<std::int32_t>(automaton.States.size() - 1);
}

void AppendByte(TSuffixAutomaton& automaton, unsigned char byte) {
  // The link is set to the root for now, and the steps below replace it when a suffix state
  // already had an edge on this byte.
  const std::int32_t grown = AddState(automaton, LengthOf(automaton, automaton.Last) + 1, 0);
  std::int32_t p = automaton.Last;
  automaton.Last = grown;
  while (p >= 0 && Follow(automaton, p, byte) < 0) {
    AddEdge(automaton, p, byte, grown);
    p = LinkOf(automaton, p);
  }
  if (p < 0) return;  // the link stays the root
  const std::int32_t q = Follow(automaton, p, byte);
  // For the text "aa", the second 'a' gives p = 0 and q = 1 with length 1, which is p's length
  // plus one, so the new state links to 1 without a clone.
  if (LengthOf(automaton, p) + 1 == LengthOf(automaton, q)) {
    LinkOf(automaton, grown) = q;
    return;
  }
  // q also stands for longer texts than the one reached here: the shorter
  // ones move to a clone of q, with q's edges.
  const std::int32_t clone = AddState(automaton, LengthOf(automaton, p) + 1, LinkOf(automaton, q));
  for (std::int32_t e = automaton.States[static_cast<std::size_t>(q)].FirstEdge; e >= 0;
       e = automaton.Edges[static_cast<std::size_t>(e)].Next) {
    // The edge is copied by value because AddEdge's push_back may reallocate Edges.
    const TSuffixAutomaton::TEdge edge = automaton.Edges[static_cast<std::size_t>(e)];
    AddEdge(automaton, clone, edge.Byte, edge.Target);
  }
  // Only the states whose edge on this byte still reaches q are moved to the clone, and the walk
  // stops at the first one that does not.
  for (; p >= 0 && Follow(automaton, p, byte) == q; p = LinkOf(automaton, p))
    Redirect(automaton, p, byte, clone);
  LinkOf(automaton, q) = clone;
  LinkOf(automaton, grown) = clone;
}

// Appends and queries are both folded here, so letter case never decides a match.
unsigned char Folded(char c) { return static_cast<unsigned char>(plat::AsciiLower(c)); }

}  // namespace

void SuffixAutomatonAppend(TSuffixAutomaton& automaton, std::string_view text) {
  for (char c : text) AppendByte(automaton, Folded(c));
}

bool SuffixAutomatonContains(const TSuffixAutomaton& automaton, std::string_view text) {
  // An empty query ends at the root and counts as found.
  std::int32_t state = 0;
  for (char c : text) {
    state = Follow(automaton, state, Folded(c));
    if (state < 0) return false;
  }
  return true;
}
