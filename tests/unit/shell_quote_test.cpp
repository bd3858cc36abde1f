// The raw command line of the POSIX build, rebuilt from argv so that it can
// be pasted back into a shell.
#include "platform/shellquote.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A word and the shell form that ShellQuote must give for it.
struct QuoteCase {
  const char* Why;
  std::string Word;
  std::string Expected;
  friend void PrintTo(const QuoteCase& c, std::ostream* os) { *os << c.Why; }
};

// Words made only of the safe set stay bare, and anything else is wrapped in single quotes. Inside
// quotes, a single quote becomes a closing quote, a double-quoted quote and a reopening quote, so
// it's becomes 'it'"'"'s'.
const QuoteCase kCases[] = {
    {"every character of the safe set stays bare",
     "azAZ09@%+=:,./-_", "azAZ09@%+=:,./-_"},
    {"the empty word", "", "''"},
    {"a space", "Enter the password: ", "'Enter the password: '"},
    {"a single quote is closed, quoted and reopened", "it's", "'it'\"'\"'s'"},
    {"a lone single quote", "'", "''\"'\"''"},
    {"shell specials are quoted", "$HOME;`x`*?[]!&|<>(){}~#\\\"", "'$HOME;`x`*?[]!&|<>(){}~#\\\"'"},
    {"a line feed is quoted, not escaped", "a\nb", "'a\nb'"},
    {"bytes above 127 are quoted", "\xc3\xa9t\xc3\xa9", "'\xc3\xa9t\xc3\xa9'"},
};

class ShellQuoteTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(ShellQuoteTest, GivesTheShellWord) {
  EXPECT_EQ(plat::ShellQuote(GetParam().Word), GetParam().Expected) << GetParam().Why;
}

INSTANTIATE_TEST_SUITE_P(Rows, ShellQuoteTest, testing::ValuesIn(kCases));

// Each word is quoted on its own and the words are joined with one space. An empty word still
// shows as '', and an empty list gives an empty string.
TEST(ShellCommandLine, JoinsQuotedWordsWithSingleSpaces) {
  const char* const words[] = {"./quillet", "-p", "Name: ", "", "-q"};
  EXPECT_EQ(plat::ShellCommandLine(words), "./quillet -p 'Name: ' '' -q");
  const char* const spaced[] = {"/tmp/my dir/ask"};
  EXPECT_EQ(plat::ShellCommandLine(spaced), "'/tmp/my dir/ask'");
  const char* const plain[] = {"./quillet", "-p", "x", "--prompt=A:b"};
  EXPECT_EQ(plat::ShellCommandLine(plain), "./quillet -p x --prompt=A:b");
  EXPECT_EQ(plat::ShellCommandLine({}), "");
}

}  // namespace
