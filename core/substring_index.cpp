#include "core/substring_index.h"

#include <algorithm>
#include <cstring>

#include "core/ascii.h"

namespace {

// Lower-cases `width` bytes (at most eight) at `at` as one word.
template <std::size_t width>
void LowerWordAt(char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, width);
  word = AsciiLowerWord(word);
  std::memcpy(at, &word, width);
}

// Eight bytes at a time, without a byte loop: lower-casing a byte twice
// changes nothing, so the last word may overlap the one before it, and a
// text of four to seven bytes is two overlapping words of four.
void LowerInPlace(char* bytes, std::size_t size) {
  if (size >= 8) {
    for (std::size_t k = 0; k + 8 <= size; k += 8) LowerWordAt<8>(bytes + k);
    if (size % 8 != 0) LowerWordAt<8>(bytes + size - 8);
  } else if (size >= 4) {
    LowerWordAt<4>(bytes);
    LowerWordAt<4>(bytes + size - 4);
  } else {
    for (std::size_t k = 0; k < size; ++k) bytes[k] = AsciiLower(bytes[k]);
  }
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

namespace {

// Whether the lower-cased query occurs in `text`, the indexed text or a
// beginning of it that holds every byte the runs and the automaton have
// taken in.
[[gnu::always_inline]] inline bool ContainsLowered(TSubstringIndex& index, std::string_view text,
                                                   std::string_view query) {
  if (query.empty()) return true;
  if (std::memchr(query.data(), ' ', query.size()) == nullptr) {
    const TRunAnswer answer = TextRunsFind(index.Runs, text, query, index.SearchBytes);
    if (answer != TRunAnswer::Unsettled) return answer == TRunAnswer::Present;
  }
  if (text.size() <= index.SearchBytes) return text.find(query) != std::string_view::npos;
  if (index.Automaton.States.empty())
    index.Automaton = NewSuffixAutomaton(std::max(index.Capacity, text.size()));
  SuffixAutomatonAppend(index.Automaton, text.substr(index.Automated));
  index.Automated = text.size();
  return SuffixAutomatonContains(index.Automaton, query);
}

}  // namespace

bool SubstringIndexContains(TSubstringIndex& index, std::string_view text) {
  index.Query.clear();
  AppendLower(index.Query, text);
  return ContainsLowered(index, index.Text, index.Query);
}

bool SubstringIndexContainsElseAppend(TSubstringIndex& index, std::string_view query,
                                      std::string_view item) {
  if (query.empty() || item.size() != query.size() + 1 || item.back() != ' ' ||
      !item.starts_with(query)) {
    if (SubstringIndexContains(index, query)) return true;
    SubstringIndexAppend(index, item);
    return false;
  }
  // The item is the query and a space: it goes into the text at once, and
  // its lower-cased first part is the query looked for in the text before it.
  const std::size_t before = index.Text.size();
  AppendLower(index.Text, item);
  const std::string_view text(index.Text.data(), before);
  if (ContainsLowered(index, text, std::string_view(index.Text.data() + before, query.size()))) {
    index.Text.resize(before);
    return true;
  }
  // The runs still know where the query would go in their table.
  TextRunsAddMissed(index.Runs, index.Text);
  return false;
}

void SubstringIndexPrefetch(const TSubstringIndex& index, std::string_view query) {
  TextRunsPrefetch(index.Runs, query);
}
