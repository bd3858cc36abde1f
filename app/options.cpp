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

void StartOptionTexts() {
  KnownKeywords = std::string_view(kOptionKeywords);
  InfoSwitchList = std::string_view(kOptionInfoSwitches);
}

void LookUpPreparedOption(std::size_t row, TFindParamRec& result) {
  // FindSwitch, FindBoolSwitch or FindValueParam over the whole list, less
  // their first step (collecting the keywords).
  const TOptionRow& option = kOptionTable[row];
  const std::uint32_t valueCount = option.Kind == LookupKind::Switch ? 0 : 1;
  FindParamWithKeywords(result, ParamList, kOptionKeywordLists[row].View(), -1, -1, valueCount, 0);
  if (option.Flag != nullptr) *option.Flag = result.Found;
}
