// Keyword lists as texts: the prefixes of a keyword's forms, the written forms
// of a list, and the collections of keywords that lookups were asked for.
#include "core/params.h"

#include <array>

#include "core/keyword_texts.h"
#include "core/state.h"

namespace {

constexpr std::array<std::string_view, 3> kBarePrefixes{"", "/", "-"};
constexpr std::array<std::string_view, 2> kShortPrefixes{"/", "-"};
constexpr std::array<std::string_view, 2> kLongPrefixes{"/", "--"};
constexpr std::array<std::string_view, 3> kAnyLongPrefixes{"/", "-", "--"};

constexpr std::array<std::string_view, 3> kValueSuffixes{"", ":", "="};

bool AttachesValues(std::int32_t formMode) { return formMode == 2 || formMode == 3; }

}  // namespace

std::span<const std::string_view> KeywordPrefixes(std::string_view keyword,
                                                  std::int32_t formMode) {
  if (keyword.size() >= 2) {
    if (DoubleDashRequired) return kLongPrefixes;
    return kAnyLongPrefixes;
  }
  if (keyword.empty()) return {};
  if ((formMode == 1 || formMode == 3) && kSymbolKeyChars.find(keyword[0]) != std::string_view::npos)
    return kBarePrefixes;
  return kShortPrefixes;
}

void CollectKeywords(std::string& collection, std::string_view keywords) {
  CollectKeywordsInto(collection, keywords);
}

std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode) {
  const std::span<const std::string_view> suffixes =
      AttachesValues(formMode) ? std::span<const std::string_view>(kValueSuffixes)
                               : std::span<const std::string_view>(kValueSuffixes).first(1);
  std::string forms;
  ForEachKeyword(keywords, [&](std::string_view keyword) {
    for (std::string_view suffix : suffixes) {
      for (std::string_view prefix : KeywordPrefixes(keyword, formMode)) {
        // Written at the end, and taken back when the text before it holds
        // it already, even inside a longer form (a plain substring test).
        const std::size_t before = forms.size();
        forms.append(prefix).append(keyword).append(suffix) += ' ';
        const std::string_view text = forms;
        if (text.substr(0, before).find(text.substr(before)) != std::string_view::npos)
          forms.resize(before);
      }
    }
  });
  return forms;
}

void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords) {
  BuildInfoSwitchesInto(infoSwitchList, source, keywords);
}
