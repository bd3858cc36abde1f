/*
 * Splits keyword lists into words and builds texts from them: the prefixes and written forms of a
 * keyword, the upper-cased collection of keywords asked for, and the list of information switches.
 * NextWord is the one splitter behind every loop here. CollectKeywords and BuildInfoSwitches
 * upper-case their input first and compare it byte for byte against texts they built themselves,
 * and ExpandSwitchForms reads the shared DoubleDashRequired.
 */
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
  // The end is cut before the start, since erasing the front first would shift the bytes that
  // `end` counts; a text of only blanks ends up empty.
  text.erase(end);
  text.erase(0, begin);
}

// Whether `word` stands in `text` with a space or the text's end after it.
bool HoldsBeforeSpace(std::string_view text, std::string_view word) {
  // Searching again from at + 1 lets a later match count when an earlier one is followed by other
  // bytes; only the byte after is checked, so a "--" before the word in the list does not stop a
  // match.
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if (end == text.size() || text[end] == ' ') return true;
  }
  return false;
}

// Whether `word` stands in `text` between spaces or the text's ends.
bool HoldsWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    // Both sides are checked, so "H" is not known just because "HELP" is.
    if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ')) return true;
  }
  return false;
}

// A delimiter set holds a few bytes: a loop over them, not a library search
// per byte of the text.
bool IsDelimiter(char c, std::string_view delimiters) {
  for (char d : delimiters)
    if (c == d) return true;
  return false;
}

}  // namespace

std::string_view NextWord(std::string_view text, std::size_t& pos, std::string_view delimiters,
                          bool quotesJoin) {
  while (pos < text.size() && IsDelimiter(text[pos], delimiters)) ++pos;
  const std::size_t begin = pos;
  bool quoted = false;
  for (; pos < text.size() && (quoted || !IsDelimiter(text[pos], delimiters)); ++pos)
    if (quotesJoin && text[pos] == '"') quoted = !quoted;
  return text.substr(begin, pos - begin);
}

std::vector<std::string_view> SplitWords(std::string_view text, std::string_view delimiters,
                                         bool quotesJoin) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  // NextWord skips delimiters before each word, so an empty view comes only at the end.
  for (std::string_view word; !(word = NextWord(text, pos, delimiters, quotesJoin)).empty();)
    words.push_back(word);
  return words;
}

std::span<const std::string_view> KeywordPrefixesOf(std::string_view keyword,
                                                    std::int32_t formMode,
                                                    bool doubleDashRequired) {
  // Static arrays, so the returned span stays valid after the call. E.g. "+" in mode 1 gives "+",
  // "/+" and "-+".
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
  // Upper-cased once, then split at spaces only, with quotation marks joining.
  const std::string upper = UpperCased(keywords);
  std::size_t pos = 0;
  for (std::string_view word; !(word = NextWord(upper, pos, " ", true)).empty();) {
    if (HoldsWord(collection, word)) continue;
    collection += ' ';
    collection += word;
  }
  // Removes the space put before the first word of an empty collection: "" with "p prompt" becomes
  // "P PROMPT".
  TrimBlanksAndControls(collection);
}

std::string ExpandSwitchForms(std::string_view keywords, std::int32_t formMode) {
  static constexpr std::array<std::string_view, 3> kSuffixes{"", ":", "="};
  // E.g. keyword "X" in mode 2 gives "/X -X /X: -X: /X= -X= ", each suffix with every prefix.
  const std::size_t suffixCount = formMode == 2 || formMode == 3 ? 3 : 1;
  std::string forms;
  std::string form;
  std::size_t pos = 0;
  for (std::string_view keyword; !(keyword = NextWord(keywords, pos, kWordDelimiters)).empty();) {
    for (std::size_t s = 0; s < suffixCount; ++s) {
      for (std::string_view prefix : KeywordPrefixesOf(keyword, formMode, DoubleDashRequired)) {
        form.assign(prefix).append(keyword).append(kSuffixes[s]) += ' ';
        if (forms.find(form) == std::string::npos) forms += form;
      }
    }
  }
  return forms;
}

void BuildInfoSwitches(std::string& infoSwitchList, std::string_view source,
                       std::string_view keywords) {
  const std::string upper = UpperCased(keywords);
  std::size_t pos = 0;
  for (std::string_view word; !(word = NextWord(upper, pos, " ", true)).empty();) {
    // E.g. source "P HELP" and keywords "h help" add only "--HELP", because the "H" of "HELP" is
    // followed by "E", not by a space.
    if (!HoldsBeforeSpace(infoSwitchList, word) && HoldsBeforeSpace(source, word)) {
      infoSwitchList += word.size() == 1 ? " -" : " --";
      infoSwitchList += word;
    }
  }
  TrimBlanksAndControls(infoSwitchList);
}
