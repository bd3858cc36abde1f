// Option lookup by keyword lists, and validation of the whole command line
// from the marks that the lookups left in the argument list.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/ascii.h"
#include "core/records.h"
#include "platform/console.h"

// One-character keywords that ParamSyntaxMode 1 and 3 accept without prefix.
inline constexpr std::string_view kSymbolKeyChars = "!#$%*+-.@_~";
// What separates the keywords of a keyword list.
inline constexpr std::string_view kWordDelimiters = " ,;";
// The core's information keywords; validation lists those a program used.
inline constexpr std::string_view kInfoKeywordList =
    "H HELP ? H2 HELP2 ?? VERSION-ONLY BUILD-ONLY INFO";

namespace keyword_forms {
inline constexpr std::array<std::string_view, 3> kBarePrefixes{"", "/", "-"};
inline constexpr std::array<std::string_view, 2> kShortPrefixes{"/", "-"};
inline constexpr std::array<std::string_view, 2> kLongPrefixes{"/", "--"};
inline constexpr std::array<std::string_view, 3> kAnyLongPrefixes{"/", "-", "--"};
inline constexpr std::array<std::string_view, 3> kValueSuffixes{"", ":", "="};
}  // namespace keyword_forms

// The prefixes of a keyword's written forms, in the order they are tried;
// formMode as ParamSyntaxMode (1 and 3 let a symbol keyword stand bare), and
// doubleDashRequired as DoubleDashRequired. An empty keyword has none.
constexpr std::span<const std::string_view> KeywordPrefixesOf(std::string_view keyword,
                                                              std::int32_t formMode,
                                                              bool doubleDashRequired) {
  using namespace keyword_forms;
  if (keyword.size() >= 2) {
    if (doubleDashRequired) return kLongPrefixes;
    return kAnyLongPrefixes;
  }
  if (keyword.empty()) return {};
  if ((formMode == 1 || formMode == 3) &&
      kSymbolKeyChars.find(keyword[0]) != std::string_view::npos)
    return kBarePrefixes;
  return kShortPrefixes;
}

// Calls visit(piece) for each piece of a text split at runs of any of the
// delimiters; empty pieces are dropped.
template <typename Visit>
constexpr void ForEachPiece(std::string_view text, std::string_view delimiters, Visit visit) {
  // The delimiters are a few bytes: tested in place, not searched for.
  auto isDelimiter = [delimiters](char c) {
    for (char d : delimiters)
      if (c == d) return true;
    return false;
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (isDelimiter(text[pos])) {
      ++pos;
      continue;
    }
    const std::size_t begin = pos;
    while (pos < text.size() && !isDelimiter(text[pos])) ++pos;
    visit(text.substr(begin, pos - begin));
  }
}

// Calls visit(word) for each keyword of a list split at kWordDelimiters.
template <typename Visit>
constexpr void ForEachKeyword(std::string_view keywords, Visit visit) {
  ForEachPiece(keywords, kWordDelimiters, visit);
}

// The keywords of a list split at kWordDelimiters, at most N of them, kept
// in place: made at compile time for a list fixed when the program is built.
template <std::size_t N>
struct TKeywordArray {
  std::array<std::string_view, N> Items{};
  std::size_t Count = 0;
  constexpr std::span<const std::string_view> View() const {
    return std::span<const std::string_view>(Items).first(Count);
  }
};

template <std::size_t N>
constexpr TKeywordArray<N> SplitKeywordList(std::string_view keywords) {
  TKeywordArray<N> split;
  // Past N keywords the index is out of bounds, which stops a compile-time build.
  ForEachKeyword(keywords, [&split](std::string_view keyword) { split.Items.at(split.Count++) = keyword; });
  return split;
}

// Appends every written form of the keywords to `forms`, each followed by
// one space, in the order of ExpandSwitchForms: for each keyword, each suffix
// (none, and ":" and "=" in form modes 2 and 3), each prefix. A form that the
// text already holds, even inside a longer form, is left out. Works on a
// std::string at run time and on a TFixedText when the program is built.
template <typename Text>
constexpr void ExpandSwitchFormsInto(Text& forms, std::string_view keywords,
                                     std::int32_t formMode, bool doubleDashRequired) {
  const std::size_t suffixCount = formMode == 2 || formMode == 3 ? 3 : 1;
  ForEachKeyword(keywords, [&](std::string_view keyword) {
    for (std::size_t s = 0; s < suffixCount; ++s) {
      const std::string_view suffix = keyword_forms::kValueSuffixes[s];
      for (std::string_view prefix : KeywordPrefixesOf(keyword, formMode, doubleDashRequired)) {
        // Written at the end, and taken back when the text before it holds
        // it already (a plain substring test).
        const std::size_t before = forms.size();
        forms += prefix;
        forms += keyword;
        forms += suffix;
        forms += ' ';
        const std::string_view text = forms;
        if (text.substr(0, before).find(text.substr(before)) != std::string_view::npos)
          forms.erase(before);
      }
    }
  });
}

// The text comparison of option matching. Where the platform compares ASCII,
// texts of different lengths or with different first or last bytes (letters
// folded) are ruled out without the call, which gives the same results.
inline bool OptionTextEqual(std::string_view a, std::string_view b) {
  if (plat::kTextEqualIsAscii) {
    if (a.size() != b.size()) return false;
    if (!a.empty() && (AsciiLower(a.front()) != AsciiLower(b.front()) ||
                       AsciiLower(a.back()) != AsciiLower(b.back())))
      return false;
  }
  return plat::TextEqualNoCase(a, b);
}

// SearchFlags of FindParam.
inline constexpr std::uint32_t kBothValuesRequired = 1;
inline constexpr std::uint32_t kFirstValueRequired = 2;
inline constexpr std::uint32_t kSearchAll = 4;

// Whether `argument` may be a written form of some keyword in the syntax
// mode (as ParamSyntaxMode): forms begin with "/", "-" or a bare symbol
// keyword. Where option matching is not ASCII, any argument may.
inline bool MayBeOption(std::string_view argument, std::int32_t syntaxMode) {
  if (!plat::kTextEqualIsAscii) return true;
  if (argument.empty()) return false;
  const char first = argument.front();
  return first == '/' || first == '-' ||
         ((syntaxMode == 1 || syntaxMode == 3) &&
          kSymbolKeyChars.find(first) != std::string_view::npos);
}

// Whether `argument` is one of the written forms of `keyword`; `match` gets
// the option as typed and an attached value.
bool MatchKeyword(std::string_view keyword, std::string_view argument, TFindParamRec& match);

// What rules an argument out of a keyword list before any form is tried,
// where option matching compares ASCII. A form of n bytes matches only an
// argument of n bytes, or one with ":" or "=" right after n bytes; and its
// keyword's first letter stands right after its prefix of at most two bytes.
// It depends on the list and on the syntax mode and DoubleDashRequired that
// it was made for, so a list fixed when the program is built has it made then.
struct TKeywordListFilter {
  std::uint64_t Lengths = 0;  // bit n: a form of n bytes
  // Bit c % 128: a keyword begins with the byte c, lower-cased (a byte
  // above 127 shares its bit with one below, which only lets more through).
  std::array<std::uint64_t, 2> FirstLetters{};
  std::int32_t FormMode = 0;
  std::uint8_t Longest = 0;  // bytes of the longest form, when Usable
  bool DoubleDashRequired = true;
  bool Usable = true;  // false: a form of 64 bytes or more; lengths rule nothing out
  friend constexpr bool operator==(const TKeywordListFilter&, const TKeywordListFilter&) = default;
};

constexpr TKeywordListFilter KeywordListFilterOf(std::span<const std::string_view> keywords,
                                                 std::int32_t formMode,
                                                 bool doubleDashRequired) {
  TKeywordListFilter filter{.FormMode = formMode, .DoubleDashRequired = doubleDashRequired};
  for (std::string_view keyword : keywords) {
    if (keyword.empty()) continue;  // it has no forms
    const auto bit = static_cast<unsigned char>(AsciiLower(keyword.front())) % 128u;
    filter.FirstLetters[bit / 64] |= std::uint64_t{1} << (bit % 64);
    for (std::string_view prefix : KeywordPrefixesOf(keyword, formMode, doubleDashRequired)) {
      const std::size_t n = prefix.size() + keyword.size();
      if (n >= 64) {
        filter.Usable = false;
      } else {
        filter.Lengths |= std::uint64_t{1} << n;
        filter.Longest = std::max(filter.Longest, static_cast<std::uint8_t>(n));
      }
    }
  }
  return filter;
}

// The general lookup. stopIndex -1 (or beyond the end) means the last entry;
// a negative startIndex means 0. valueCount: 0 none, 2 two, else one.
void FindParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
               std::int32_t stopIndex, std::int32_t startIndex, std::uint32_t valueCount,
               std::uint32_t searchFlags, std::string_view defaultValue = {},
               std::string_view defaultValue2 = {});

// FindParam after its first step, for a list whose words need not be added
// to KnownKeywords (they are there already): `keywords` is the list split at
// kWordDelimiters. `filter`, when given, is the list's KeywordListFilterOf,
// used when the current ParamSyntaxMode and DoubleDashRequired are those it
// was made for; otherwise the lookup makes its own.
void FindParamWithKeywords(TFindParamRec& result, TParamStatusArray& list,
                           std::span<const std::string_view> keywords, std::int32_t stopIndex,
                           std::int32_t startIndex, std::uint32_t valueCount,
                           std::uint32_t searchFlags, std::string_view defaultValue = {},
                           std::string_view defaultValue2 = {},
                           const TKeywordListFilter* filter = nullptr);

// rangeMode 0 searches from index to the end, 1 from the start through index.
void FindSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                std::uint32_t searchFlags, std::int32_t index, std::int32_t rangeMode);
void FindBoolSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    bool& flag, std::int32_t index, std::int32_t rangeMode);
void FindValueParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    std::string& text, std::int32_t index, std::int32_t rangeMode);

// Adds the upper-cased words of `keywords` that it lacks to `collection`.
void CollectKeywords(std::string& collection, std::string_view keywords);

// What validation otherwise works out itself from the mandatory keywords and
// the collected keywords, made beforehand by a caller whose keyword lists are
// fixed when the program is built.
struct TPreparedValidation {
  std::string_view MandatoryForms;    // ExpandSwitchForms(mandatoryKeywords, 0) as it would be now
  bool InfoSwitchesComplete = false;  // BuildInfoSwitches would add nothing to InfoSwitchList
};

// Sorts the arguments from first to last (-1: whole list) into the lists of
// `stats` and gives the verdict; the first call of a run also fills
// DefaultValidation. With `prepared`, its texts stand for the steps they
// spare, with the same results.
void ValidateSyntax(TParamStatisticsRec& stats, const TParamStatusArray& list,
                    std::string_view mandatoryKeywords, bool requireMandatory,
                    std::int32_t first, std::int32_t last,
                    const TPreparedValidation* prepared = nullptr);

// Every written form of the keywords, each followed by one space.
std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode);

// Appends to infoSwitchList the switch forms of the keywords that also occur
// in `source`.
void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords);

// Appends the item (quoted when empty or spaced) and one space; counts it.
void AddListItem(std::uint16_t& count, std::string& list, std::string_view item);
