// Keyword lists as texts: the written forms of a list, and the collections of
// keywords that lookups were asked for.
#include "core/params.h"

#include <array>

#include "core/keyword_texts.h"
#include "core/state.h"

void CollectKeywords(std::string& collection, std::string_view keywords) {
  CollectKeywordsInto(collection, keywords);
}

std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode) {
  std::string forms;
  ExpandSwitchFormsInto(forms, keywords, formMode, DoubleDashRequired);
  return forms;
}

void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords) {
  BuildInfoSwitchesInto(infoSwitchList, source, keywords);
}
