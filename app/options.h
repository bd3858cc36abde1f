// The program's options: one row per lookup, in the order the driver makes
// them. The order is part of the command-line contract: a value-claiming
// lookup whose value argument an earlier lookup matched as an option marks
// its own option incomplete.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "app/app_state.h"
#include "core/lookup.h"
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

// The mandatory option of the validation.
inline constexpr std::string_view kMandatoryKeywords = "P PROMPT";

// Makes the lookup of one row over the whole of ParamList into `result`, by
// the general lookup of its kind; a Boolean switch also sets its flag.
void LookUpOption(const TOptionRow& row, TFindParamRec& result);
