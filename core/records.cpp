/*
 * Builds the argument status list from the command line, and resets a validation record while
 * keeping or replacing its label.
 */
#include "core/records.h"

#include "platform/console.h"

TParamStatusArray NewParamStatusArray(std::size_t n) { return TParamStatusArray(n); }

TParamRecArray NewParamRecArray(std::size_t n) { return TParamRecArray(n); }

TParamStatusArray LoadParamList() {
  const int n = plat::ArgCount();
  TParamStatusArray list;
  list.reserve(static_cast<std::size_t>(n));
  // Arguments 1 through ArgCount are taken, so argument 0 is left out, and each record starts
  // empty except for its Text.
  for (int k = 1; k <= n; ++k) list.emplace_back().Text.assign(plat::Arg(k));
  return list;
}

void InitStatisticsRec(TParamStatisticsRec& stats, std::optional<std::string_view> label) {
  // The old label is moved out before the reset below would clear it, so passing no label keeps
  // the label the record already had.
  std::string kept = label ? std::string(*label) : std::move(stats.Label);
  stats = TParamStatisticsRec{};
  stats.SyntaxOK = true;
  stats.Label = std::move(kept);
}
