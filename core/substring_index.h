// An index of a growing text that tells whether a query occurs anywhere in
// it, without regard to ASCII letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/suffix_automaton.h"
#include "core/text_runs.h"

// Most queries are settled by the text's runs (a hash table and a search of
// the few longer runs). The others go to a suffix automaton, which takes
// memory and time in proportion to the text: it is made only for such a
// query, and then takes in only the text appended since the last one.
struct TSubstringIndex {
  std::string Text;  // lower-cased
  TTextRuns Runs;
  TSuffixAutomaton Automaton;
  std::size_t Automated = 0;  // bytes of Text in the automaton
  std::size_t Capacity = 0;   // what the text is expected to grow to
  // Up to this many bytes, the runs or the whole text are searched directly.
  std::size_t SearchBytes = 256;
  std::string Query;  // the lower-cased query
};

// An empty index with room for a text of `bytes` bytes in `runs` runs
// between spaces (bounds that spare regrowth, not limits). Texts stay below
// 1 GiB, the most the automaton's 32-bit states can index.
TSubstringIndex NewSubstringIndex(std::size_t bytes, std::size_t runs = 0);

// Appends the text to the indexed text.
void SubstringIndexAppend(TSubstringIndex& index, std::string_view text);

// Whether the text occurs in the indexed text, ASCII letters of either
// case alike.
bool SubstringIndexContains(TSubstringIndex& index, std::string_view text);

// Whether `query` occurs in the indexed text, as SubstringIndexContains; when
// it does not, `item` is appended. An item that is the query and a space is
// appended without a second search.
bool SubstringIndexContainsElseAppend(TSubstringIndex& index, std::string_view query,
                                      std::string_view item);

// A hint: `query` will be asked for next. Where it is looked for is fetched
// into the cache meanwhile, which spares a wait on memory when the run table
// is larger than the cache.
void SubstringIndexPrefetch(const TSubstringIndex& index, std::string_view query);
