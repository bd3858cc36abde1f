#include "core/substring_index.h"

#include <algorithm>
#include <cstring>

#include "core/ascii.h"

namespace {

// Eight bytes at a time where it can: A to Z are the bytes below 0x80 whose
// low seven bits lie from 'A' to 'Z', and each gets its 0x20 bit.
void LowerInPlace(char* bytes, std::size_t size) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + k, 8);
    const std::uint64_t low7 = word & ~kHigh;
    const std::uint64_t fromA = low7 + kOnes * (0x80 - 'A');      // high bit: at least 'A'
    const std::uint64_t pastZ = low7 + kOnes * (0x80 - 'Z' - 1);  // high bit: above 'Z'
    word |= (fromA & ~pastZ & ~word & kHigh) >> 2;
    std::memcpy(bytes + k, &word, 8);
  }
  for (; k < size; ++k) bytes[k] = AsciiLower(bytes[k]);
}

void AppendLower(std::string& to, std::string_view text) {
  const std::size_t at = to.size();
  to.append(text);
  LowerInPlace(to.data() + at, text.size());
}

}  // namespace

TSubstringIndex NewSubstringIndex(std::size_t bytes, std::size_t runs) {
  TSubstringIndex index;
  index.Text.reserve(bytes);
  TextRunsReserve(index.Runs, runs);
  index.Capacity = bytes;
  return index;
}

void SubstringIndexAppend(TSubstringIndex& index, std::string_view text) {
  AppendLower(index.Text, text);
  TextRunsUpdate(index.Runs, index.Text);
}

bool SubstringIndexContains(TSubstringIndex& index, std::string_view text) {
  if (text.empty()) return true;
  std::string& query = index.Query;
  query.clear();
  AppendLower(query, text);
  if (std::memchr(query.data(), ' ', query.size()) == nullptr) {
    const TRunAnswer answer = TextRunsFind(index.Runs, index.Text, query, index.SearchBytes);
    if (answer != TRunAnswer::Unsettled) return answer == TRunAnswer::Present;
  }
  if (index.Text.size() <= index.SearchBytes) return index.Text.find(query) != std::string::npos;
  if (index.Automaton.States.empty())
    index.Automaton = NewSuffixAutomaton(std::max(index.Capacity, index.Text.size()));
  SuffixAutomatonAppend(index.Automaton, std::string_view(index.Text).substr(index.Automated));
  index.Automated = index.Text.size();
  return SuffixAutomatonContains(index.Automaton, query);
}

bool SubstringIndexContainsElseAppend(TSubstringIndex& index, std::string_view query,
                                      std::string_view item) {
  if (SubstringIndexContains(index, query)) return true;
  if (item.size() == query.size() + 1 && item.back() == ' ' && item.starts_with(query)) {
    // The item is the query, lower-cased already, and a space; the runs
    // still know where the query would go in their table.
    index.Text.append(index.Query) += ' ';
    TextRunsAddMissed(index.Runs, index.Text);
  } else {
    SubstringIndexAppend(index, item);
  }
  return false;
}
