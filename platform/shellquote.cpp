#include "platform/shellquote.h"

#include <array>
#include <cstring>

namespace plat {

namespace {

// The bytes that a shell takes as themselves in a word: ASCII letters and
// digits and @%+=:,./-_ (a table: a long command line is checked byte by byte).
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int c = 'a'; c <= 'z'; ++c) plain[static_cast<unsigned char>(c)] = true;
  for (int c = 'A'; c <= 'Z'; ++c) plain[static_cast<unsigned char>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) plain[static_cast<unsigned char>(c)] = true;
  for (char c : std::string_view("@%+=:,./-_")) plain[static_cast<unsigned char>(c)] = true;
  return plain;
}();

bool IsPlain(std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && kPlainBytes[static_cast<unsigned char>(c)];
  return plain;
}

void AppendShellQuoted(std::string& out, std::string_view word) {
  if (IsPlain(word)) {
    out += word;
    return;
  }
  out += '\'';
  for (char c : word) {
    if (c == '\'')
      out += "'\"'\"'";  // close the quotes, a quoted quote, open again
    else
      out += c;
  }
  out += '\'';
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  std::string quoted;
  AppendShellQuoted(quoted, word);
  return quoted;
}

std::string ShellCommandLine(std::span<const char* const> words) {
  // The usual line needs no quotes at all: it is then the words copied into
  // a line of spaces made at its final size (a long one is written once).
  std::size_t room = 0;
  bool plain = true;
  for (const char* word : words) {
    const std::string_view text(word);
    room += text.size() + 1;
    plain = plain && IsPlain(text);
  }
  if (plain) {
    std::string line(room == 0 ? 0 : room - 1, ' ');
    char* out = line.data();
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string_view text(words[i]);
      if (i > 0) ++out;  // over the space between two words
      std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
    return line;
  }
  std::string line;
  line.reserve(room);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line += ' ';
    AppendShellQuoted(line, words[i]);
  }
  return line;
}

}  // namespace plat
