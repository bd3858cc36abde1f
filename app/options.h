// The program's options: one row per lookup, in the order the driver makes
// them. The order is part of the command-line contract: a value-claiming
// lookup whose value argument an earlier lookup matched as an option marks
// its own option incomplete.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "app/app_state.h"
#include "core/keyword_texts.h"
#include "core/params.h"
#include "core/records.h"
#include "core/state.h"

enum class LookupKind { Switch, BoolSwitch, ValueParam };

// Keywords, kind of lookup, the record that keeps the result (null: not
// kept) and the flag that a Boolean switch sets to whether it was found.
struct TOptionRow {
  std::string_view Keywords;
  LookupKind Kind;
  TFindParamRec* Result;
  bool* Flag;
};

inline constexpr std::array<TOptionRow, 12> kOptionTable{{
    {"  DEBUG DEBUG-MODE", LookupKind::Switch, &DebugModeParam, nullptr},
    {"  ERROR-DELAY", LookupKind::BoolSwitch, nullptr, &ErrorDelayEnabled},
    {"  AUDIBLE-ERROR", LookupKind::BoolSwitch, nullptr, &AudibleErrorEnabled},
    {"H HELP ? H2 HELP2 ??", LookupKind::Switch, &HelpParam, nullptr},
    {"V VERBOSE BUILD H2 HELP2 ??", LookupKind::Switch, &VerboseParam, nullptr},
    {"  VERSION-ONLY BUILD-ONLY", LookupKind::Switch, &VersionOnlyParam, nullptr},
    {"I INFO", LookupKind::Switch, &InfoParam, nullptr},
    {"B BANNER", LookupKind::Switch, &BannerParam, nullptr},
    {"P PROMPT", LookupKind::ValueParam, &PromptParam, nullptr},
    {"D DEFAULT", LookupKind::ValueParam, nullptr, nullptr},
    {"M MASK", LookupKind::ValueParam, nullptr, nullptr},
    {"Q QUIET HIDE", LookupKind::ValueParam, &QuietParam, nullptr},
}};

static_assert(std::ranges::all_of(kOptionTable, [](const TOptionRow& row) {
                return (row.Kind == LookupKind::BoolSwitch) == (row.Flag != nullptr);
              }),
              "a Boolean switch, and only a Boolean switch, sets a flag");

// What follows from the table alone, built when the program is built: the
// keywords that its lookups collect into an empty KnownKeywords, and the
// information switches that validation then finds among them.
inline constexpr auto kOptionKeywords = [] {
  TFixedText<256> text;
  for (const TOptionRow& row : kOptionTable) CollectKeywordsInto(text, row.Keywords);
  return text;
}();
inline constexpr auto kOptionInfoSwitches = [] {
  TFixedText<128> text;
  BuildInfoSwitchesInto(text, kOptionKeywords, kInfoKeywordList);
  return text;
}();

// Each row's keywords split, in the table's order.
inline constexpr auto kOptionKeywordLists = [] {
  std::array<TKeywordArray<8>, kOptionTable.size()> lists;
  for (std::size_t row = 0; row < kOptionTable.size(); ++row)
    lists[row] = SplitKeywordList<8>(kOptionTable[row].Keywords);
  return lists;
}();

// Each row's lookup filter for the driver's syntax (ParamSyntaxMode 2, and
// DoubleDashRequired as core start-up leaves it); the lookup makes its own
// under any other.
inline constexpr auto kOptionKeywordFilters = [] {
  std::array<TKeywordListFilter, kOptionTable.size()> filters;
  for (std::size_t row = 0; row < kOptionTable.size(); ++row)
    filters[row] = KeywordListFilterOf(kOptionKeywordLists[row].View(), 2, true);
  return filters;
}();

// The mandatory option of the validation, and its forms as validation
// writes them (form mode 0), with and without DoubleDashRequired.
inline constexpr std::string_view kMandatoryKeywords = "P PROMPT";
inline constexpr auto kMandatoryForms = [] {
  std::array<TFixedText<64>, 2> forms;
  ExpandSwitchFormsInto(forms[0], kMandatoryKeywords, 0, false);
  ExpandSwitchFormsInto(forms[1], kMandatoryKeywords, 0, true);
  return forms;
}();

// Makes the lookup of one row over the whole of ParamList into `result`, by
// the general lookup of its kind; a Boolean switch also sets its flag.
void LookUpOption(const TOptionRow& row, TFindParamRec& result);

// For the driver's lookups: KnownKeywords and InfoSwitchList (empty after
// core start-up) become at once what the table's lookups and validation
// collect into them, and a row's lookup then gives what LookUpOption gives
// without collecting again, on the row's split keywords, searching only the
// part of ParamList where an option can stand.
void PrepareOptionLookups();
void LookUpPreparedOption(std::size_t row, TFindParamRec& result);

// For the driver's validation after its lookups: the mandatory forms, and
// whether InfoSwitchList is still what the table's texts make it (then
// validation has nothing to add to it).
TPreparedValidation PreparedValidation();
