/*
 * Runs one option row's lookup over ParamList with the row's keywords, choosing the general lookup
 * by the row's kind; the value lookup's text output is discarded.
 */
#include "app/options.h"

#include <string>

#include "core/lookup.h"

void LookUpOption(const TOptionRow& row, TFindParamRec& result) {
  std::string ignoredText;  // the value is read from the result record
  switch (row.Kind) {
    case LookupKind::Switch:
      FindSwitch(result, ParamList, row.Keywords, 0, -1, 0);
      break;
    case LookupKind::BoolSwitch:
      // row.Flag is not null here, because the static_assert in options.h ties every Boolean
      // switch row to a flag.
      FindBoolSwitch(result, ParamList, row.Keywords, *row.Flag, -1, 0);
      break;
    case LookupKind::ValueParam:
      FindValueParam(result, ParamList, row.Keywords, ignoredText, -1, 0);
      break;
  }
}
