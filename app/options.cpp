#include "app/options.h"

#include <string>

#include "core/params.h"

void LookUpOption(const TOptionRow& row, TFindParamRec& result) {
  std::string ignoredText;  // the value is read from the result record
  switch (row.Kind) {
    case LookupKind::Switch:
      FindSwitch(result, ParamList, row.Keywords, 0, -1, 0);
      break;
    case LookupKind::BoolSwitch:
      FindBoolSwitch(result, ParamList, row.Keywords, *row.Flag, -1, 0);
      break;
    case LookupKind::ValueParam:
      FindValueParam(result, ParamList, row.Keywords, ignoredText, -1, 0);
      break;
  }
}

namespace {

// The arguments from the first to the last that may be an option: no lookup
// matches outside them, so the lookups search only there (on a long command
// line of words, nothing at all). Without any, first is the count of
// arguments and last the index before it, a range that FindParamWithKeywords
// finds empty (the last index -1 of an empty list means the end).
std::int32_t firstCandidate = 0;
std::int32_t lastCandidate = -1;

}  // namespace

void PrepareOptionLookups() {
  KnownKeywords = std::string_view(kOptionKeywords);
  InfoSwitchList = std::string_view(kOptionInfoSwitches);
  const auto count = static_cast<std::int32_t>(ParamList.size());
  auto mayBeOption = [](std::int32_t i) {
    return MayBeOption(ParamList[static_cast<std::size_t>(i)].Text, ParamSyntaxMode);
  };
  firstCandidate = 0;
  while (firstCandidate < count && !mayBeOption(firstCandidate)) ++firstCandidate;
  lastCandidate = count - 1;
  while (lastCandidate >= firstCandidate && !mayBeOption(lastCandidate)) --lastCandidate;
}

TPreparedValidation PreparedValidation() {
  return {.MandatoryForms = kMandatoryForms[DoubleDashRequired ? 1 : 0],
          .InfoSwitchesComplete = KnownKeywords == std::string_view(kOptionKeywords) &&
                                  InfoSwitchList == std::string_view(kOptionInfoSwitches)};
}

void LookUpPreparedOption(std::size_t row, TFindParamRec& result) {
  // FindSwitch, FindBoolSwitch or FindValueParam over the whole list, less
  // their first step (collecting the keywords). A value taken after an
  // option may lie past the searched part: the lookup takes it from the list.
  const TOptionRow& option = kOptionTable[row];
  const std::uint32_t valueCount = option.Kind == LookupKind::Switch ? 0 : 1;
  FindParamWithKeywords(result, ParamList, kOptionKeywordLists[row].View(), lastCandidate,
                        firstCandidate, valueCount, 0, {}, {}, &kOptionKeywordFilters[row]);
  if (option.Flag != nullptr) *option.Flag = result.Found;
}
