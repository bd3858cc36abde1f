#include "platform/shellquote.h"

namespace plat {

namespace {

bool NeedsNoQuotes(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("@%+=:,./-_").find(c) != std::string_view::npos;
}

void AppendShellQuoted(std::string& out, std::string_view word) {
  bool plain = !word.empty();
  for (char c : word) plain = plain && NeedsNoQuotes(c);
  if (plain) {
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
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line += ' ';
    AppendShellQuoted(line, words[i]);
  }
  return line;
}

}  // namespace plat
