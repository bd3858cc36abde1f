/*
 * Splits a raw command line into words with one template shared by bytes and UTF-16 units.
 */
#include "platform/cmdline.h"

namespace plat {

namespace {

// The character's code: bytes unsigned, so 128 to 255 are ordinary.
unsigned Code(char c) { return static_cast<unsigned char>(c); }
unsigned Code(wchar_t c) { return static_cast<unsigned>(c); }

template <typename Char>
bool IsSeparator(Char c) {
  return Code(c) >= 1 && Code(c) <= 32;
}

template <typename Char>
std::vector<std::basic_string<Char>> Split(std::basic_string_view<Char> raw) {
  const std::size_t nul = raw.find(Char(0));
  if (nul != raw.npos) raw = raw.substr(0, nul);

  std::vector<std::basic_string<Char>> words;
  std::size_t i = 0;
  const std::size_t n = raw.size();
  bool first = true;
  while (true) {
    while (i < n && IsSeparator(raw[i])) ++i;
    if (i == n) break;
    std::basic_string<Char> word;
    // Quoting restarts with each word, and a word can be empty: a lone "" is skipped as a pair and
    // leaves an empty word.
    bool quoted = false;
    while (i < n) {
      const Char c = raw[i];
      if (!quoted && IsSeparator(c)) break;
      if (c == Char('"')) {
        if (i + 1 < n && raw[i + 1] == Char('"')) {
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      word += c;
      ++i;
    }
    // The program name is still scanned, so that its quotes are consumed, and is then dropped. A
    // line holding only separators gives no words.
    if (!first) words.push_back(std::move(word));
    first = false;
  }
  return words;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view raw) { return Split(raw); }

std::vector<std::wstring> SplitCommandLine(std::wstring_view raw) { return Split(raw); }

}  // namespace plat
