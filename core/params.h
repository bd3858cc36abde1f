// Option lookup by keyword lists, and validation of the whole command line
// from the marks that the lookups left in the argument list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.h"

// One-character keywords that ParamSyntaxMode 1 and 3 accept without prefix.
inline constexpr std::string_view kSymbolKeyChars = "!#$%*+-.@_~";
// What separates the keywords of a keyword list.
inline constexpr std::string_view kWordDelimiters = " ,;";
// The core's information keywords; validation lists those a program used.
inline constexpr std::string_view kInfoKeywordList =
    "H HELP ? H2 HELP2 ?? VERSION-ONLY BUILD-ONLY INFO";

// The pieces of a text split at runs of any of the delimiters, empty pieces
// dropped; with quotesJoin, a delimiter between double quotation marks does
// not split, and the quotation marks stay in the piece. Views into `text`.
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view delimiters,
                                         bool quotesJoin = false);

// The prefixes of a keyword's written forms, in the order they are tried;
// formMode as ParamSyntaxMode (1 and 3 let a symbol keyword stand bare).
// An empty keyword has none.
std::span<const std::string_view> KeywordPrefixesOf(std::string_view keyword,
                                                    std::int32_t formMode,
                                                    bool doubleDashRequired);

// SearchFlags of FindParam.
inline constexpr std::uint32_t kBothValuesRequired = 1;
inline constexpr std::uint32_t kFirstValueRequired = 2;
inline constexpr std::uint32_t kSearchAll = 4;

// Whether `argument` is one of the written forms of `keyword`; `match` gets
// the option as typed and an attached value.
bool MatchKeyword(std::string_view keyword, std::string_view argument, TFindParamRec& match);

// The general lookup. stopIndex -1 (or beyond the end) means the last entry;
// a negative startIndex means 0. valueCount: 0 none, 2 two, else one.
void FindParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
               std::int32_t stopIndex, std::int32_t startIndex, std::uint32_t valueCount,
               std::uint32_t searchFlags, std::string_view defaultValue = {},
               std::string_view defaultValue2 = {});

// rangeMode 0 searches from index to the end, 1 from the start through index.
void FindSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                std::uint32_t searchFlags, std::int32_t index, std::int32_t rangeMode);
void FindBoolSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    bool& flag, std::int32_t index, std::int32_t rangeMode);
void FindValueParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    std::string& text, std::int32_t index, std::int32_t rangeMode);

// Adds the upper-cased words of `keywords` (split at spaces, quotation marks
// joining) that it lacks to `collection`, then trims blanks and control
// characters from its ends.
void CollectKeywords(std::string& collection, std::string_view keywords);

// Sorts the arguments from first to last (-1: whole list) into the lists of
// `stats` and gives the verdict; the first call of a run also fills
// DefaultValidation.
void ValidateSyntax(TParamStatisticsRec& stats, const TParamStatusArray& list,
                    std::string_view mandatoryKeywords, bool requireMandatory,
                    std::int32_t first, std::int32_t last);

// Every written form of the keywords, each followed by one space: for each
// keyword, each suffix (none, and ":" and "=" in form modes 2 and 3), each
// prefix; a form that the text already holds, even inside a longer form, is
// left out.
std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode);

// Appends to infoSwitchList the switch forms ("-" for one letter, "--" for
// more) of the upper-cased words of `keywords` that `source` holds and the
// list lacks, then trims the list.
void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords);

// Appends the item (quoted when empty or spaced) and one space; counts it,
// stopping at the largest count.
void AddListItem(std::uint16_t& count, std::string& list, std::string_view item);
