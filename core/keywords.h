// Keyword lists as texts: their words, the written forms of a keyword, and
// the collections of keywords that lookups and validation build.
//
// A keyword list is a text of keywords separated by runs of spaces, commas or
// semicolons, written without prefix, such as "P PROMPT" or "  ERROR-DELAY".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// NextWord gives them one at a time from `pos`, which it moves past the
// piece, and an empty view after the last.
std::string_view NextWord(std::string_view text, std::size_t& pos, std::string_view delimiters,
                          bool quotesJoin = false);
std::vector<std::string_view> SplitWords(std::string_view text, std::string_view delimiters,
                                         bool quotesJoin = false);

// The prefixes of a keyword's written forms, in the order they are tried;
// formMode as ParamSyntaxMode (1 and 3 let a symbol keyword stand bare).
// An empty keyword has none.
std::span<const std::string_view> KeywordPrefixesOf(std::string_view keyword,
                                                    std::int32_t formMode,
                                                    bool doubleDashRequired);

// Every written form of the keywords, each followed by one space: for each
// keyword, each suffix (none, and ":" and "=" in form modes 2 and 3), each
// prefix (as DoubleDashRequired says); a form that the text already holds,
// even inside a longer form, is left out.
std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode);

// Adds the upper-cased words of `keywords` (split at spaces, quotation marks
// joining) that it lacks to `collection`, then trims blanks and control
// characters from its ends.
void CollectKeywords(std::string& collection, std::string_view keywords);

// Appends to infoSwitchList the switch forms ("-" for one letter, "--" for
// more) of the upper-cased words of `keywords` that `source` holds and the
// list lacks, then trims the list.
void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords);
