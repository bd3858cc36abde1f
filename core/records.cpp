#include "core/records.h"

#include "platform/console.h"

TParamStatusArray NewParamStatusArray(std::size_t n) { return TParamStatusArray(n); }

TParamRecArray NewParamRecArray(std::size_t n) { return TParamRecArray(n); }

TParamStatusArray LoadParamList() {
  const int n = plat::ArgCount();
  // Each entry is made once, in place, and its text copied once.
  TParamStatusArray list;
  list.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) list.emplace_back().Text.assign(plat::Arg(k));
  return list;
}

void InitStatisticsRec(TParamStatisticsRec& stats, std::optional<std::string_view> label) {
  // Field by field, in place: the texts are emptied, not freed, so a reset
  // neither frees nor allocates, and a record validated again reuses them.
  stats.SyntaxOK = true;
  stats.Validated = false;
  stats.MandatoryMissing = false;
  stats.FirstIndex = stats.LastIndex = 0;
  for (const TStatisticsList& list : kStatisticsLists) {
    stats.*list.Count = 0;
    (stats.*list.Items).clear();
  }
  stats.MandatoryFound.clear();
  stats.MandatoryForms.clear();
  // Made anew rather than assigned: an assignment here would be a second
  // call of the string's replace routine in this file, and the compiler
  // then stops inlining it into LoadParamList, whose loop runs per argument.
  if (label) stats.Label = std::string(*label);
}
