// The texts that lookups and validation collect from keyword lists: the
// keywords a program asked for and the information switches among them. The
// same code builds them at run time into a std::string and, for a list fixed
// when the program is built, at compile time into a TFixedText.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/ascii.h"

// A text of at most N bytes kept in place; it offers the few operations of
// std::string that the builders below use.
template <std::size_t N>
struct TFixedText {
  std::array<char, N> Bytes{};
  std::size_t Length = 0;

  constexpr std::size_t size() const { return Length; }
  constexpr char& operator[](std::size_t k) { return Bytes[k]; }
  constexpr char operator[](std::size_t k) const { return Bytes[k]; }
  constexpr operator std::string_view() const { return {Bytes.data(), Length}; }
  // Past N bytes the index is out of bounds, which stops a compile-time build.
  constexpr TFixedText& operator+=(char c) {
    Bytes.at(Length++) = c;
    return *this;
  }
  constexpr TFixedText& operator+=(std::string_view text) {
    for (char c : text) *this += c;
    return *this;
  }
  constexpr void erase(std::size_t at, std::size_t count = std::string_view::npos) {
    const std::size_t end = count >= Length - at ? Length : at + count;
    for (std::size_t k = end; k < Length; ++k) Bytes[at + k - end] = Bytes[k];
    Length -= end - at;
  }
};

namespace keyword_texts {

constexpr bool IsBlankOrControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' || byte == 0x7f;
}

template <typename Text>
constexpr void TrimBlanksAndControls(Text& text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlankOrControl(text[end - 1])) --end;
  std::size_t begin = 0;
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  text.erase(end);
  text.erase(0, begin);
}

// Where the upper-cased word begins in the text, from `from` on (npos:
// nowhere). The word is not empty.
constexpr std::size_t FindUpperCased(std::string_view text, std::string_view word,
                                     std::size_t from) {
  const char first = AsciiUpper(word.front());
  while (from + word.size() <= text.size()) {
    const std::size_t at = text.find(first, from);
    if (at == std::string_view::npos || at + word.size() > text.size()) break;
    std::size_t k = 1;
    while (k < word.size() && text[at + k] == AsciiUpper(word[k])) ++k;
    if (k == word.size()) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

template <typename Text>
constexpr void AppendUpperCased(Text& text, std::string_view word) {
  const std::size_t at = text.size();
  text += word;
  for (std::size_t k = at; k < text.size(); ++k) text[k] = AsciiUpper(text[k]);
}

// Splits at spaces; a space between double quotation marks does not split,
// and the quotation marks stay part of the word.
template <typename Visit>
constexpr void ForEachSpacedWord(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    const std::size_t begin = pos;
    bool quoted = false;
    for (; pos < text.size() && (quoted || text[pos] != ' '); ++pos)
      if (text[pos] == '"') quoted = !quoted;
    visit(text.substr(begin, pos - begin));
  }
}

}  // namespace keyword_texts

// Adds the upper-cased words of `keywords` (split at spaces) that it lacks
// to `collection`, each after a space, then trims the collection.
template <typename Text>
constexpr void CollectKeywordsInto(Text& collection, std::string_view keywords) {
  using namespace keyword_texts;
  ForEachSpacedWord(keywords, [&collection](std::string_view word) {
    // Known when the upper-cased word stands in the collection between
    // spaces or its ends.
    const std::string_view known = collection;
    for (std::size_t at = FindUpperCased(known, word, 0); at != std::string_view::npos;
         at = FindUpperCased(known, word, at + 1)) {
      const std::size_t end = at + word.size();
      if ((at == 0 || known[at - 1] == ' ') && (end == known.size() || known[end] == ' ')) return;
    }
    collection += ' ';
    AppendUpperCased(collection, word);
  });
  TrimBlanksAndControls(collection);
}

// Appends to infoSwitchList the switch forms ("-" for one letter, "--" for
// more) of the upper-cased words of `keywords` that `source` holds and the
// list lacks, each word tested followed by a space, then trims the list.
template <typename Text>
constexpr void BuildInfoSwitchesInto(Text& infoSwitchList, std::string_view source,
                                     std::string_view keywords) {
  using namespace keyword_texts;
  // The upper-cased word followed by a space, or by the end of the text
  // (which stands for the space appended to it).
  auto followedBySpace = [](std::string_view text, std::string_view word) {
    for (std::size_t at = FindUpperCased(text, word, 0); at != std::string_view::npos;
         at = FindUpperCased(text, word, at + 1)) {
      const std::size_t end = at + word.size();
      if (end == text.size() || text[end] == ' ') return true;
    }
    return false;
  };
  ForEachSpacedWord(keywords, [&](std::string_view word) {
    if (!followedBySpace(infoSwitchList, word) && followedBySpace(source, word)) {
      infoSwitchList += word.size() == 1 ? " -" : " --";
      AppendUpperCased(infoSwitchList, word);
    }
  });
  TrimBlanksAndControls(infoSwitchList);
}
