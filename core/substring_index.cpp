#include "core/substring_index.h"

#include <algorithm>

#include "core/ascii.h"

namespace {

void AppendLower(std::string& to, std::string_view text) {
  const std::size_t at = to.size();
  to.append(text);
  for (std::size_t k = at; k < to.size(); ++k) to[k] = AsciiLower(to[k]);
}

}  // namespace

TSubstringIndex NewSubstringIndex(std::size_t bytes) {
  TSubstringIndex index;
  index.Text.reserve(bytes);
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
  if (query.find(' ') == std::string::npos) {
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
