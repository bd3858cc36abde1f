// Splitting of the raw Windows command line, one reason a row.
#include "platform/cmdline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// One row of the splitting table: Why is the reason shown when the row fails, Raw is the whole
// command line with the program name as its first word, and Expected holds only the words after
// that name.
struct SplitCase {
  const char* Why;
  std::string Raw;
  Args Expected;
  // Found by argument-dependent lookup, so gtest names a failing parameter by its reason instead
  // of dumping its bytes.
  friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.Why; }
};

// Every row fits one rule: each double quote switches quoting on or off and is itself dropped, a
// backslash is an ordinary character, spaces and control bytes split words only outside quotes,
// and a NUL ends the text. For example, ab"c d"e gives "ab", then "c d" with quoting on, then "e",
// so the word is "abc de". A quote alone still starts a word, which is why a lone quote gives one
// empty word.
const SplitCase kCases[] = {
    {"prompt ending in a space", R"(q.exe -p "What is your name? ")", {"-p", "What is your name? "}},
    {"prompt then quiet", R"(q.exe -p "Enter the password: " -q)",
     {"-p", "Enter the password: ", "-q"}},
    {"empty quoted value", R"(q.exe -p "")", {"-p", ""}},
    {"empty value between options", R"(q.exe -p "" -q)", {"-p", "", "-q"}},
    {"quotes open and close inside a word", R"(q.exe -p ab"c d"e)", {"-p", "abc de"}},
    {"backslash before a quote does not escape it", R"(q.exe -p "D:\Temp\" -q)",
     {"-p", R"(D:\Temp\)", "-q"}},
    {"doubled quotes inside quotes vanish", R"(q.exe -p "say ""hi""")", {"-p", "say hi"}},
    {"unclosed quote runs to the end", R"(q.exe -p "one two)", {"-p", "one two"}},
    {"a quoted single space", R"(q.exe -p " ")", {"-p", " "}},
    {"leading blanks and trailing tab", "q.exe  -q\t", {"-q"}},
    {"program name alone", "q.exe", {}},
    {"program name and separators only", "q.exe \t \r\n", {}},
    {"nothing at all", "", {}},
    {"quoted program name with spaces", R"("D:\My Tools\prog.exe" -b)", {"-b"}},
    {"lone quote as the last word", "q.exe -p \"", {"-p", ""}},
    {"tab and control bytes inside quotes belong to the word", "q.exe \"a\tb\x01\"", {"a\tb\x01"}},
    {"control bytes separate outside quotes", "q.exe a\x01" "b\x1f" "c", {"a", "b", "c"}},
    {"bytes above 127 are ordinary", "q.exe \xe9t\xe9 \xff", {"\xe9t\xe9", "\xff"}},
    {"the text ends at a NUL byte", std::string("q.exe a\0b", 9), {"a"}},
    {"a pair of quotes outside quotes adds nothing", R"(q.exe a""b)", {"ab"}},
    // The command lines PowerShell builds for -p 'Say "hi": ' and its
    // alternatives, as the README's PowerShell section describes them.
    {"PowerShell 7.3 and later: backslash-escaped quotes keep their backslashes",
     R"(q.exe -p "Say \"hi\": " -q)", {"-p", R"(Say \hi\: )", "-q"}},
    {"PowerShell 7.3 and later: a trailing backslash is doubled and stays so",
     R"(q.exe -p "In C:\Temp\\")", {"-p", R"(In C:\Temp\\)"}},
    {"Windows PowerShell and Legacy passing: quotes inside vanish as in cmd",
     R"(q.exe -p "Say "hi": " -q)", {"-p", "Say hi: ", "-q"}},
    {"Windows PowerShell: a quoted part holding a space splits the prompt",
     R"(q.exe -p "Say "hi there": ")", {"-p", "Say hi", "there: "}},
    {"after PowerShell's --%: the text as typed, quotes doubled as in cmd",
     R"(q.exe -p "Say ""hi"": " -q)", {"-p", "Say hi: ", "-q"}},
    {"any PowerShell: a prompt without double quotes passes unchanged",
     R"(q.exe -p "Say 'hi': " -q)", {"-p", "Say 'hi': ", "-q"}},
};

// Empty fixture: each row of kCases becomes its own test through the instantiation below.
class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

// Why is also streamed so the failure message carries the reason next to the two word lists.
TEST_P(SplitCommandLineTest, GivesTheArguments) {
  EXPECT_EQ(plat::SplitCommandLine(GetParam().Raw), GetParam().Expected) << GetParam().Why;
}

// ValuesIn iterates the array, so a row added to kCases is tested with no other change.
INSTANTIATE_TEST_SUITE_P(Rows, SplitCommandLineTest, testing::ValuesIn(kCases));

// The UTF-16 command line splits by the same rule: every ASCII row of the
// table gives the same words, widened.
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Widen turns each char into a wchar_t one by one, so it gives the intended UTF-16 text only for
// ASCII rows. Those rows are kept, including the NUL row, whose std::string keeps all 9 characters
// when widened.
TEST(SplitWideCommandLineTest, GivesTheSameArgumentsAsTheAsciiRows) {
  for (const SplitCase& c : kCases) {
    // Bytes above 127 have no meaning of their own in UTF-16.
    if (std::any_of(c.Raw.begin(), c.Raw.end(), [](char b) { return (b & 0x80) != 0; })) continue;
    // The loop is not parameterised, so this trace is what ties a failure to its row.
    SCOPED_TRACE(c.Why);
    // The expected words are widened the same way as the raw line, so both sides of the comparison
    // hold the same characters.
    std::vector<std::wstring> expected;
    for (const std::string& word : c.Expected) expected.push_back(Widen(word));
    EXPECT_EQ(plat::SplitCommandLine(Widen(c.Raw)), expected);
  }
}

// Wide rows for characters that have no single-byte form, kept apart from kCases so the shared
// rows stay ASCII.
struct WideCase {
  const char* Why;
  std::wstring Raw;
  std::vector<std::wstring> Expected;
  friend void PrintTo(const WideCase& c, std::ostream* os) { *os << c.Why; }
};

// Only ASCII characters split or quote: a look-alike of a quote or a space is
// an ordinary character, however a code page would map it.
const WideCase kWideCases[] = {
    {"fullwidth quotation marks are ordinary", L"q.exe -p \uFF02a -q\uFF02", {L"-p", L"\uFF02a", L"-q\uFF02"}},
    {"a no-break space does not separate", L"q.exe a\u00A0b", {L"a\u00A0b"}},
    {"an ideographic space does not separate", L"q.exe a\u3000b", {L"a\u3000b"}},
    {"characters outside the BMP pass whole", L"q.exe \"\U0001F511 key\"", {L"\U0001F511 key"}},
};

class SplitWideCommandLineTest : public testing::TestWithParam<WideCase> {};

TEST_P(SplitWideCommandLineTest, LooksOnlyAtAsciiCharacters) {
  // The row's text is passed as a std::wstring_view.
  EXPECT_EQ(plat::SplitCommandLine(std::wstring_view(GetParam().Raw)), GetParam().Expected);
}

// Same Rows prefix as the byte suite; the suite names keep the two apart.
INSTANTIATE_TEST_SUITE_P(Rows, SplitWideCommandLineTest, testing::ValuesIn(kWideCases));

}  // namespace
