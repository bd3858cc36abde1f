#include "core/substring_index.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/ascii.h"

namespace {

// Every byte lower-cased, for the few bytes after the last whole word.
constexpr std::array<unsigned char, 256> kLower = [] {
  std::array<unsigned char, 256> lower{};
  for (std::size_t b = 0; b < lower.size(); ++b)
    lower[b] = static_cast<unsigned char>(AsciiLower(static_cast<char>(b)));
  return lower;
}();

// Eight bytes at a time where it can.
void LowerInPlace(char* bytes, std::size_t size) {
  std::size_t k = 0;
  for (; k + 8 <= size; k += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + k, 8);
    word = AsciiLowerWord(word);
    std::memcpy(bytes + k, &word, 8);
  }
  for (; k < size; ++k) bytes[k] = static_cast<char>(kLower[static_cast<unsigned char>(bytes[k])]);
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
bool ContainsLowered(TSubstringIndex& index, std::string_view text, std::string_view query) {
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
  if (ContainsLowered(index, text, std::string_view(index.Text).substr(before, query.size()))) {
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
