#include "core/keywords.h"

#include <array>

#include "core/state.h"
#include "platform/locale_ascii.h"

namespace {

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = plat::AsciiUpper(c);
  return upper;
}

bool IsBlankOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7f;
}

void TrimBlanksAndControls(std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  text = text.substr(begin, end - begin);
}

}  // namespace

std::vector<std::string_view> SplitWords(std::string_view text, std::string_view delimiters,
                                         bool quotesJoin) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (delimiters.find(text[pos]) != std::string_view::npos) {
      ++pos;
      continue;
    }
    const std::size_t begin = pos;
    bool quoted = false;
    for (; pos < text.size() && (quoted || delimiters.find(text[pos]) == std::string_view::npos);
         ++pos)
      if (quotesJoin && text[pos] == '"') quoted = !quoted;
    words.push_back(text.substr(begin, pos - begin));
  }
  return words;
}

std::span<const std::string_view> KeywordPrefixesOf(std::string_view keyword,
                                                    std::int32_t formMode,
                                                    bool doubleDashRequired) {
  static constexpr std::array<std::string_view, 3> kBare{"", "/", "-"};
  static constexpr std::array<std::string_view, 2> kShort{"/", "-"};
  static constexpr std::array<std::string_view, 2> kLong{"/", "--"};
  static constexpr std::array<std::string_view, 3> kAnyLong{"/", "-", "--"};
  if (keyword.size() >= 2) {
    if (doubleDashRequired) return kLong;
    return kAnyLong;
  }
  if (keyword.empty()) return {};
  if ((formMode == 1 || formMode == 3) &&
      kSymbolKeyChars.find(keyword[0]) != std::string_view::npos)
    return kBare;
  return kShort;
}

void CollectKeywords(std::string& collection, std::string_view keywords) {
  const std::string upper = UpperCased(keywords);
  for (std::string_view word : SplitWords(upper, " ", true)) {
    // Known when the word stands in the collection between spaces or its ends.
    const std::string padded = ' ' + collection + ' ';
    if (padded.find(' ' + std::string(word) + ' ') != std::string::npos) continue;
    collection += ' ';
    collection += word;
  }
  TrimBlanksAndControls(collection);
}

std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode) {
  static constexpr std::array<std::string_view, 3> kSuffixes{"", ":", "="};
  const std::size_t suffixCount = formMode == 2 || formMode == 3 ? 3 : 1;
  std::string forms;
  for (std::string_view keyword : SplitWords(keywords, kWordDelimiters)) {
    for (std::size_t s = 0; s < suffixCount; ++s) {
      for (std::string_view prefix : KeywordPrefixesOf(keyword, formMode, DoubleDashRequired)) {
        std::string form(prefix);
        form.append(keyword).append(kSuffixes[s]) += ' ';
        if (forms.find(form) == std::string::npos) forms += form;
      }
    }
  }
  return forms;
}

void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords) {
  const std::string upper = UpperCased(keywords);
  const std::string sourceSpaced = std::string(source) + ' ';
  for (std::string_view word : SplitWords(upper, " ", true)) {
    const std::string wordSpaced = std::string(word) + ' ';
    if ((infoSwitchList + ' ').find(wordSpaced) == std::string::npos &&
        sourceSpaced.find(wordSpaced) != std::string::npos) {
      infoSwitchList += word.size() == 1 ? " -" : " --";
      infoSwitchList += word;
    }
  }
  TrimBlanksAndControls(infoSwitchList);
}
