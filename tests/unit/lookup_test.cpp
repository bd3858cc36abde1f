// Option lookup: the driver's twelve lookups over whole command lines, and the
// rules of the general lookup, one direct call a row.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lookup_fixture.h"

namespace {

using lookup_fixture::Args;
using lookup_fixture::RowOf;
using lookup_fixture::RunDriverLookups;
using lookup_fixture::Start;
using lookup_fixture::Statuses;

constexpr const char* kDriverKeywords =
    "DEBUG DEBUG-MODE ERROR-DELAY AUDIBLE-ERROR H HELP ? H2 HELP2 ?? V VERBOSE BUILD "
    "VERSION-ONLY BUILD-ONLY I INFO B BANNER P PROMPT D DEFAULT M MASK Q QUIET HIDE";

// A lookup of the driver that found its option, named by the keyword list of
// its row; every row not listed finds nothing.
struct Hit {
  // Must equal a row's keyword list exactly, leading spaces included (as in "  DEBUG DEBUG-MODE"),
  // or RowOf throws and the case fails.
  std::string_view Option;
  // Zero-based argument index; the check also expects ParamNumber to be one more than this.
  std::int32_t Index;
  std::string Param;
  // Left empty for switches and for options whose value was absent or empty.
  std::string Value = "";
  bool Found = true;
  // True only when the value came after a ':' or '=' inside the option's own argument.
  bool Attached = false;
};

// Statuses holds one expected ParamList status per argument. By these cases, 0 is unclaimed, 2 a
// matched option, 3 an argument taken as a value, 4 an option with an attached value, and 5 an
// option left incomplete.
struct DriverCase {
  const char* Why;
  Args Arguments;
  std::vector<int> Statuses;
  std::vector<Hit> Hits;
  friend void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.Why; }
};

// The lookups run in table order, and a later lookup can still take an argument that an earlier
// one marked. For "-p -b", the banner row comes first and marks -b as 2. The prompt row then meets
// -b as its value, marks -p as 5 and still reports Found. For "-p -q", the prompt takes -q as its
// value, and the later quiet lookup remarks -q as 2.
const DriverCase kDriverCases[] = {
    {.Why = "no arguments", .Arguments = {}, .Statuses = {}, .Hits = {}},
    {.Why = "prompt, then quiet as the last argument with an empty value",
     .Arguments = {"-p", "Name", "-q"},
     .Statuses = {2, 3, 2},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "Name"},
              {.Option = "Q QUIET HIDE", .Index = 2, .Param = "-q"}}},
    {.Why = "-q -p x: the prompt takes x first, so -q meets an option as its value",
     .Arguments = {"-q", "-p", "x"},
     .Statuses = {5, 2, 3},
     .Hits = {{.Option = "P PROMPT", .Index = 1, .Param = "-p", .Value = "x"},
              {.Option = "Q QUIET HIDE", .Index = 0, .Param = "-q", .Value = "-p"}}},
    {.Why = "-p -q: the prompt text is -q, and the quiet lookup still finds -q",
     .Arguments = {"-p", "-q"},
     .Statuses = {2, 2},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "-q"},
              {.Option = "Q QUIET HIDE", .Index = 1, .Param = "-q"}}},
    {.Why = "-p a -p b: the first occurrence wins, the second stays unclaimed",
     .Arguments = {"-p", "a", "-p", "b"},
     .Statuses = {2, 3, 0, 0},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "a"}}},
    {.Why = "-p -b: the banner lookup already matched -b, so -p is incomplete",
     .Arguments = {"-p", "-b"},
     .Statuses = {5, 2},
     .Hits = {{.Option = "B BANNER", .Index = 1, .Param = "-b"},
              {.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "-b"}}},
    {.Why = "value attached after a colon",
     .Arguments = {"-p:Hi"},
     .Statuses = {4},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "Hi", .Attached = true}}},
    {.Why = "value attached after an equals sign, letter case and spaces kept",
     .Arguments = {"--PROMPT=Hi there"},
     .Statuses = {4},
     .Hits = {{.Option = "P PROMPT",
               .Index = 0,
               .Param = "--PROMPT",
               .Value = "Hi there",
               .Attached = true}}},
    {.Why = "an empty attached value is accepted",
     .Arguments = {"-p:"},
     .Statuses = {4},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Attached = true}}},
    {.Why = "an attached value does not claim the next argument",
     .Arguments = {"-p:Hi", "x"},
     .Statuses = {4, 0},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p", .Value = "Hi", .Attached = true}}},
    {.Why = "a switch accepts an attached value too",
     .Arguments = {"--debug:x"},
     .Statuses = {4},
     .Hits = {{.Option = "  DEBUG DEBUG-MODE",
               .Index = 0,
               .Param = "--debug",
               .Value = "x",
               .Attached = true}}},
    {.Why = "an empty argument after an option is its empty value",
     .Arguments = {"-p", ""},
     .Statuses = {2, 3},
     .Hits = {{.Option = "P PROMPT", .Index = 0, .Param = "-p"}}},
    {.Why = "an empty argument alone is unclaimed", .Arguments = {""}, .Statuses = {0}, .Hits = {}},
    {.Why = "-H matches H, --h matches nothing",
     .Arguments = {"-H", "--h"},
     .Statuses = {2, 0},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 0, .Param = "-H"}}},
    {.Why = "/H matches H",
     .Arguments = {"/H"},
     .Statuses = {2},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 0, .Param = "/H"}}},
    {.Why = "--help matches HELP, -help matches nothing",
     .Arguments = {"-help", "--help"},
     .Statuses = {0, 2},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 1, .Param = "--help"}}},
    {.Why = "a bare ? matches nothing, -? matches ?",
     .Arguments = {"?", "-?"},
     .Statuses = {0, 2},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 1, .Param = "-?"}}},
    {.Why = "--?? stands in both the help and the verbose list",
     .Arguments = {"--??"},
     .Statuses = {2},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 0, .Param = "--??"},
              {.Option = "V VERBOSE BUILD H2 HELP2 ??", .Index = 0, .Param = "--??"}}},
    {.Why = "--H2 stands in both lists as well",
     .Arguments = {"--H2"},
     .Statuses = {2},
     .Hits = {{.Option = "H HELP ? H2 HELP2 ??", .Index = 0, .Param = "--H2"},
              {.Option = "V VERBOSE BUILD H2 HELP2 ??", .Index = 0, .Param = "--H2"}}},
    {.Why = "-prompt and --p are no forms of the prompt option",
     .Arguments = {"-prompt", "x", "--p", "y"},
     .Statuses = {0, 0, 0, 0},
     .Hits = {}},
    {.Why = "--error-delay claims the next argument as its ignored value",
     .Arguments = {"--error-delay", "x"},
     .Statuses = {2, 3},
     .Hits = {{.Option = "  ERROR-DELAY", .Index = 0, .Param = "--error-delay", .Value = "x"}}},
    {.Why = "an argument before --error-delay stays unclaimed",
     .Arguments = {"-x", "--error-delay"},
     .Statuses = {0, 2},
     .Hits = {{.Option = "  ERROR-DELAY", .Index = 1, .Param = "--error-delay"}}},
    {.Why = "-d word before -p Name",
     .Arguments = {"-d", "word", "-p", "Name"},
     .Statuses = {2, 3, 2, 3},
     .Hits = {{.Option = "P PROMPT", .Index = 2, .Param = "-p", .Value = "Name"},
              {.Option = "D DEFAULT", .Index = 0, .Param = "-d", .Value = "word"}}},
    {.Why = "-q takes a plain word as its value",
     .Arguments = {"-q", "word"},
     .Statuses = {2, 3},
     .Hits = {{.Option = "Q QUIET HIDE", .Index = 0, .Param = "-q", .Value = "word"}}},
};

// Value-parameterized over kDriverCases; PrintTo lets gtest show a failing case by its Why text.
class DriverLookup : public testing::TestWithParam<DriverCase> {};

// Starts the core on the case's arguments, runs all twelve lookups, then checks the statuses,
// every row's result and the collected keywords.
TEST_P(DriverLookup, MarksAndResults) {
  const DriverCase& c = GetParam();
  Start(c.Arguments);
  const lookup_fixture::DriverResults results = RunDriverLookups();
  EXPECT_EQ(Statuses(), c.Statuses);
  for (std::size_t row = 0; row < results.size(); ++row) {
    // A failure names the row by its keyword list.
    SCOPED_TRACE(kOptionTable[row].Keywords);
    const TFindParamRec& r = results[row];
    std::optional<Hit> hit;
    // Rows are matched through RowOf, so a misspelled Option throws instead of passing silently;
    // if two hits name one row, the later one is used.
    for (const Hit& h : c.Hits)
      if (RowOf(h.Option) == row) hit = h;
    // A row with no hit must report nothing found and index -1.
    if (!hit) {
      EXPECT_FALSE(r.Found);
      EXPECT_EQ(r.ParamIndex, -1);
      continue;
    }
    EXPECT_EQ(r.Found, hit->Found);
    EXPECT_EQ(r.ParamIndex, hit->Index);
    EXPECT_EQ(r.ParamNumber, hit->Index + 1);
    EXPECT_EQ(r.Param, hit->Param);
    EXPECT_EQ(r.Value, hit->Value);
    EXPECT_EQ(r.ValueAttached, hit->Attached);
  }
  // Checked for every case, the empty command line too: collection does not depend on the
  // arguments.
  EXPECT_EQ(KnownKeywords, kDriverKeywords);
}

INSTANTIATE_TEST_SUITE_P(Lookup, DriverLookup, testing::ValuesIn(kDriverCases));

TEST(DriverLookupFlags, BoolSwitchesSetTheirFlags) {
  Start({"--audible-error", "--error-delay", "-x"});
  (void)RunDriverLookups();  // only the flags matter here
  // Both flags follow their lookups' Found, so giving each switch sets its flag.
  EXPECT_TRUE(AudibleErrorEnabled);
  EXPECT_TRUE(ErrorDelayEnabled);
  // The error-delay lookup, made first, took -x; the audible-error lookup then
  // met --error-delay as its value and marked its own option incomplete.
  EXPECT_EQ(Statuses(), (std::vector<int>{5, 2, 3}));

  // A second start with neither switch shows the lookups leave both flags false.
  Start({"-x"});
  (void)RunDriverLookups();
  EXPECT_FALSE(AudibleErrorEnabled);
  EXPECT_FALSE(ErrorDelayEnabled);
}

// A 1200-character attached value is cut to its first 999 characters, and Param keeps only the
// form before '='.
TEST(DriverLookupFlags, AttachedValueIsCutTo999Characters) {
  const std::string value(1200, 'v');
  Start({"--prompt=" + value});
  const lookup_fixture::DriverResults results = RunDriverLookups();
  EXPECT_EQ(results[RowOf("P PROMPT")].Value, value.substr(0, 999));
  EXPECT_EQ(results[RowOf("P PROMPT")].Param, "--prompt");
  EXPECT_EQ(Statuses(), (std::vector<int>{4}));
}

// ---- MatchKeyword -----------------------------------------------------------

struct MatchCase {
  // Printed by PrintTo when a case fails.
  const char* Why;
  const char* Keyword;
  std::string Argument;
  // Default 2 is the driver's mode, the one Start sets.
  std::int32_t Mode = 2;  // ParamSyntaxMode
  bool DoubleDash = true;  // DoubleDashRequired
  // Expected result of MatchKeyword.
  bool Matched;
  const char* Param = "";
  // nullptr makes the check expect 999 'a' characters, for the cut-off case.
  const char* Value = "";
  bool Attached = false;
  friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.Why; }
};

// Taken together, these cases show the rules, with letter case ignored. A one-letter keyword
// matches after - or / but not after --. A longer keyword matches after -- or /, and after a
// single - only when DoubleDashRequired is false. Symbol keys match bare only in modes 1 and 3,
// and ? is none of them. An attached value is split off at the first ':' or '=' only in modes 2
// and 3. Mode 4 behaves like mode 0.
const MatchCase kMatchCases[] = {
    {.Why = "one letter after -", .Keyword = "H", .Argument = "-h", .Matched = true, .Param = "-h"},
    {.Why = "one letter after /, any case",
     .Keyword = "h", .Argument = "/H", .Matched = true, .Param = "/H"},
    {.Why = "one letter after --", .Keyword = "H", .Argument = "--h", .Matched = false},
    {.Why = "long keyword after --",
     .Keyword = "HELP", .Argument = "--Help", .Matched = true, .Param = "--Help"},
    {.Why = "long keyword after /",
     .Keyword = "HELP", .Argument = "/help", .Matched = true, .Param = "/help"},
    {.Why = "long keyword after - needs DoubleDashRequired false",
     .Keyword = "HELP", .Argument = "-help", .Matched = false},
    {.Why = "long keyword after - with DoubleDashRequired false",
     .Keyword = "HELP", .Argument = "-help", .DoubleDash = false, .Matched = true,
     .Param = "-help"},
    {.Why = "long keyword after -- with DoubleDashRequired false",
     .Keyword = "HELP", .Argument = "--help", .DoubleDash = false, .Matched = true,
     .Param = "--help"},
    {.Why = "one letter without prefix", .Keyword = "P", .Argument = "p", .Matched = false},
    {.Why = "? is no symbol key", .Keyword = "?", .Argument = "?", .Mode = 1, .Matched = false},
    {.Why = "symbol key bare in mode 1",
     .Keyword = "+", .Argument = "+", .Mode = 1, .Matched = true, .Param = "+"},
    {.Why = "symbol key bare in mode 3",
     .Keyword = "~", .Argument = "~", .Mode = 3, .Matched = true, .Param = "~"},
    {.Why = "symbol key not bare in mode 0",
     .Keyword = "+", .Argument = "+", .Mode = 0, .Matched = false},
    {.Why = "symbol key not bare in mode 2", .Keyword = "+", .Argument = "+", .Matched = false},
    {.Why = "mode 4 acts like 0", .Keyword = "+", .Argument = "+", .Mode = 4, .Matched = false},
    {.Why = "symbol key - after -",
     .Keyword = "-", .Argument = "--", .Mode = 1, .Matched = true, .Param = "--"},
    {.Why = "attached after a colon in mode 2",
     .Keyword = "P", .Argument = "-p:x", .Matched = true, .Param = "-p", .Value = "x",
     .Attached = true},
    {.Why = "attached in mode 3",
     .Keyword = "P", .Argument = "-P=x", .Mode = 3, .Matched = true, .Param = "-P", .Value = "x",
     .Attached = true},
    {.Why = "no attached value in mode 0",
     .Keyword = "P", .Argument = "-p:x", .Mode = 0, .Matched = false},
    {.Why = "no attached value in mode 1",
     .Keyword = "P", .Argument = "-p:x", .Mode = 1, .Matched = false},
    {.Why = "no attached value in mode 4",
     .Keyword = "P", .Argument = "-p=x", .Mode = 4, .Matched = false},
    {.Why = "only the first separator counts",
     .Keyword = "P", .Argument = "/p=a:b=c", .Matched = true, .Param = "/p", .Value = "a:b=c",
     .Attached = true},
    {.Why = "empty attached value",
     .Keyword = "PROMPT", .Argument = "--prompt:", .Matched = true, .Param = "--prompt",
     .Attached = true},
    {.Why = "a bare symbol key with an attached value",
     .Keyword = "+", .Argument = "+:v", .Mode = 3, .Matched = true, .Param = "+", .Value = "v",
     .Attached = true},
    {.Why = "text after the keyword without separator",
     .Keyword = "P", .Argument = "-px", .Matched = false},
    {.Why = "the keyword inside a longer word",
     .Keyword = "PROMPT", .Argument = "--prompts", .Matched = false},
    {.Why = "attached value kept to 999 characters",
     .Keyword = "P", .Argument = "-p:" + std::string(1000, 'a') + "b", .Matched = true,
     .Param = "-p", .Value = nullptr, .Attached = true},
    {.Why = "empty keyword", .Keyword = "", .Argument = "-", .Matched = false},
};

// Value-parameterized over kMatchCases, one direct MatchKeyword call per case.
class MatchKeywordRule : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchKeywordRule, FormsAndAttachedValues) {
  const MatchCase& c = GetParam();
  // Start resets the core and sets mode 2, so the case's mode and DoubleDashRequired are applied
  // after it.
  Start({});
  ParamSyntaxMode = c.Mode;
  DoubleDashRequired = c.DoubleDash;
  TFindParamRec match;
  // Every case expects the stale text replaced, so MatchKeyword writes Value even when it finds no
  // match (then "").
  match.Value = "stale";
  EXPECT_EQ(MatchKeyword(c.Keyword, c.Argument, match), c.Matched);
  EXPECT_EQ(match.Param, c.Param);
  // Only the length case passes nullptr, and its input holds 1000 'a's then 'b': the kept value
  // stops before the 'b'.
  EXPECT_EQ(match.Value, c.Value ? std::string(c.Value) : std::string(999, 'a'));
  EXPECT_EQ(match.ValueAttached, c.Attached);
  // Found tells an exact form; an attached value shows in ValueAttached alone.
  EXPECT_EQ(match.Found, c.Matched && !c.Attached);
  // MatchKeyword reports no argument index; every case expects -1 here.
  EXPECT_EQ(match.ParamIndex, -1);
}

INSTANTIATE_TEST_SUITE_P(Lookup, MatchKeywordRule, testing::ValuesIn(kMatchCases));

// ---- FindParam --------------------------------------------------------------

struct FindCase {
  // Printed by PrintTo when a case fails.
  const char* Why;
  Args Arguments;
  // Written into ParamList after Start, so the lookup meets the marks that earlier lookups would
  // have left.
  std::vector<int> Before = {};  // statuses left by earlier lookups; empty: all 0
  // -1 for both Stop and Start lets the search cover the whole list, as the default cases show.
  std::int32_t Stop = -1;
  std::int32_t Start = -1;
  // Number of values to take after the option; by the cases, 0 takes none, 2 takes two and any
  // other count takes one.
  std::uint32_t ValueCount;
  std::uint32_t Flags = 0;
  std::vector<int> After;
  bool Found;
  std::int32_t Index;
  const char* Value;
  // Matches the second default passed to FindParam, so cases that take no second value expect it
  // kept.
  const char* Value2 = "d2";
  // The form the matched argument used; empty when nothing is found.
  const char* Param = "-p";
  bool Attached = false;
  friend void PrintTo(const FindCase& c, std::ostream* os) { *os << c.Why; }
};

// Keywords "P PROMPT", defaults "d1" and "d2", syntax mode 2.
const FindCase kFindCases[] = {
    {.Why = "flag 4 marks every occurrence; the result describes the last",
     .Arguments = {"-p", "a", "-p", "b"}, .ValueCount = 1, .Flags = kSearchAll,
     .After = {2, 3, 2, 3}, .Found = true, .Index = 2, .Value = "b"},
    {.Why = "without flag 4 the first occurrence ends the search",
     .Arguments = {"-p", "a", "-p", "b"}, .ValueCount = 1, .After = {2, 3, 0, 0}, .Found = true,
     .Index = 0, .Value = "a"},
    {.Why = "required first value missing at the end",
     .Arguments = {"-p"}, .ValueCount = 1, .Flags = kFirstValueRequired, .After = {5},
     .Found = false, .Index = 0, .Value = ""},
    {.Why = "required first value empty",
     .Arguments = {"-p", ""}, .ValueCount = 1, .Flags = kFirstValueRequired, .After = {5, 0},
     .Found = false, .Index = 0, .Value = ""},
    {.Why = "an empty first value that is not required is a value",
     .Arguments = {"-p", ""}, .ValueCount = 1, .After = {2, 3}, .Found = true, .Index = 0,
     .Value = ""},
    {.Why = "required empty attached value: incomplete, the next argument still taken",
     .Arguments = {"-p:", "x"}, .ValueCount = 1, .Flags = kFirstValueRequired, .After = {5, 3},
     .Found = true, .Index = 0, .Value = "x", .Attached = true},
    {.Why = "flag 1 requires the first value too",
     .Arguments = {"-p"}, .ValueCount = 1, .Flags = kBothValuesRequired, .After = {5},
     .Found = false, .Index = 0, .Value = ""},
    {.Why = "two values",
     .Arguments = {"-p", "a", "b"}, .ValueCount = 2, .After = {2, 3, 3}, .Found = true, .Index = 0,
     .Value = "a", .Value2 = "b"},
    {.Why = "second value missing, not required",
     .Arguments = {"-p", "a"}, .ValueCount = 2, .Flags = kFirstValueRequired, .After = {2, 3},
     .Found = true, .Index = 0, .Value = "a", .Value2 = ""},
    {.Why = "second value missing and required",
     .Arguments = {"-p", "a"}, .ValueCount = 2, .Flags = kBothValuesRequired, .After = {5, 3},
     .Found = false, .Index = 0, .Value = "a", .Value2 = ""},
    {.Why = "second value empty and required",
     .Arguments = {"-p", "a", ""}, .ValueCount = 2, .Flags = kBothValuesRequired,
     .After = {5, 3, 0}, .Found = false, .Index = 0, .Value = "a", .Value2 = ""},
    {.Why = "second value taken even when the first is missing",
     .Arguments = {"-p", "", "b"}, .ValueCount = 2, .Flags = kFirstValueRequired,
     .After = {5, 0, 3}, .Found = false, .Index = 0, .Value = "", .Value2 = "b"},
    {.Why = "second value already an option",
     .Arguments = {"-p", "a", "-q"}, .Before = {0, 0, 2}, .ValueCount = 2, .After = {5, 3, 2},
     .Found = true, .Index = 0, .Value = "a", .Value2 = "-q"},
    {.Why = "first value already an option with an attached value",
     .Arguments = {"-p", "-q:x"}, .Before = {0, 4}, .ValueCount = 1, .After = {5, 4}, .Found = true,
     .Index = 0, .Value = "-q:x"},
    {.Why = "a value of an earlier option may be taken again",
     .Arguments = {"-p", "a"}, .Before = {0, 3}, .ValueCount = 1, .After = {2, 3}, .Found = true,
     .Index = 0, .Value = "a"},
    {.Why = "an earlier value becomes an option",
     .Arguments = {"x", "-p"}, .Before = {0, 3}, .ValueCount = 0, .After = {0, 2}, .Found = true,
     .Index = 1, .Value = "d1"},
    {.Why = "an incomplete option matched again",
     .Arguments = {"-p"}, .Before = {5}, .ValueCount = 0, .After = {2}, .Found = true, .Index = 0,
     .Value = "d1"},
    {.Why = "a value count other than 0 and 2 takes one value",
     .Arguments = {"-p", "a", "b"}, .ValueCount = 7, .After = {2, 3, 0}, .Found = true, .Index = 0,
     .Value = "a"},
    {.Why = "nothing found: the defaults stay",
     .Arguments = {"x"}, .ValueCount = 1, .After = {0}, .Found = false, .Index = -1, .Value = "d1",
     .Param = ""},
    {.Why = "an option at the end empties the first default",
     .Arguments = {"-p"}, .ValueCount = 1, .After = {2}, .Found = true, .Index = 0, .Value = ""},
    {.Why = "an option at the end empties both defaults",
     .Arguments = {"-p"}, .ValueCount = 2, .After = {2}, .Found = true, .Index = 0, .Value = "",
     .Value2 = ""},
    {.Why = "a switch keeps the defaults",
     .Arguments = {"-p"}, .ValueCount = 0, .After = {2}, .Found = true, .Index = 0, .Value = "d1"},
    {.Why = "the value may lie beyond the stop index",
     .Arguments = {"-p", "a"}, .Stop = 0, .ValueCount = 1, .After = {2, 3}, .Found = true,
     .Index = 0, .Value = "a"},
    {.Why = "the start index skips earlier arguments",
     .Arguments = {"-p", "a", "-p", "b"}, .Start = 1, .ValueCount = 1, .After = {0, 0, 2, 3},
     .Found = true, .Index = 2, .Value = "b"},
    {.Why = "a stop index below -1 searches nothing",
     .Arguments = {"-p"}, .Stop = -2, .ValueCount = 0, .After = {0}, .Found = false, .Index = -1,
     .Value = "d1", .Param = ""},
    {.Why = "a stop index before the start searches nothing",
     .Arguments = {"x", "-p"}, .Stop = 0, .Start = 1, .ValueCount = 0, .After = {0, 0},
     .Found = false, .Index = -1, .Value = "d1", .Param = ""},
    {.Why = "a stop index beyond the end means the last entry",
     .Arguments = {"x", "-p"}, .Stop = 99, .Start = -5, .ValueCount = 0, .After = {0, 2},
     .Found = true, .Index = 1, .Value = "d1"},
    {.Why = "an accepted attached value claims nothing more",
     .Arguments = {"--prompt=v", "a", "b"}, .ValueCount = 2, .After = {4, 0, 0}, .Found = true,
     .Index = 0, .Value = "v", .Param = "--prompt", .Attached = true},
};

// Value-parameterized over kFindCases, each case one FindParam call with keywords "P PROMPT" and
// defaults "d1" and "d2".
class FindParamRule : public testing::TestWithParam<FindCase> {};

TEST_P(FindParamRule, MarksAndResult) {
  const FindCase& c = GetParam();
  Start(c.Arguments);
  // Applied after Start so that Start's reset does not undo it.
  for (std::size_t i = 0; i < c.Before.size(); ++i) ParamList[i].Status = c.Before[i];
  TFindParamRec result;
  // Stale Param and ValueAttached: the not-found cases expect "" and false, so FindParam resets
  // both before searching.
  result.Param = "stale";
  result.ValueAttached = true;
  FindParam(result, ParamList, "P PROMPT", c.Stop, c.Start, c.ValueCount, c.Flags, "d1", "d2");
  EXPECT_EQ(Statuses(), c.After);
  EXPECT_EQ(result.Found, c.Found);
  EXPECT_EQ(result.ParamIndex, c.Index);
  // -1 when nothing was found, else the one-based number of the matched argument.
  EXPECT_EQ(result.ParamNumber, c.Index < 0 ? -1 : c.Index + 1);
  EXPECT_EQ(result.Param, c.Param);
  EXPECT_EQ(result.Value, c.Value);
  EXPECT_EQ(result.Value2, c.Value2);
  EXPECT_EQ(result.ValueAttached, c.Attached);
  // No case sets Reserved.
  EXPECT_FALSE(result.Reserved);
}

INSTANTIATE_TEST_SUITE_P(Lookup, FindParamRule, testing::ValuesIn(kFindCases));

// Three lookups over one list, then the per-argument flags. -p takes a; -q:x carries its value
// attached; -m sits at the end with a required value missing, so it is incomplete but still an
// option.
TEST(FindParamFlags, OptionAndValueFlagsFollowTheMarks) {
  Start({"-p", "a", "-q:x", "-m"});
  TFindParamRec result;
  // The two default values are left out here.
  FindParam(result, ParamList, "P", -1, -1, 1, 0);
  FindParam(result, ParamList, "Q", -1, -1, 1, 0);
  FindParam(result, ParamList, "M", -1, -1, 1, kFirstValueRequired);
  const TParamStatusRec& p = ParamList[0];
  const TParamStatusRec& a = ParamList[1];
  const TParamStatusRec& q = ParamList[2];
  const TParamStatusRec& m = ParamList[3];
  EXPECT_TRUE(p.IsOption && !p.HasValue && !p.ValueAttached);
  EXPECT_TRUE(!a.IsOption && a.HasValue);
  EXPECT_TRUE(q.IsOption && q.HasValue && q.ValueAttached);
  EXPECT_TRUE(m.IsOption && !m.HasValue && !m.ValueAttached);
  for (const TParamStatusRec& entry : ParamList) EXPECT_FALSE(entry.Reserved);
}

TEST(FindParamFlags, EveryKeywordIsTriedOnTheMatchedArgument) {
  // Both keywords of "P,p" match -p: the argument is marked twice, each time
  // recorded, and the search then ends.
  Start({"-p", "a", "-p"});
  // History is kept only while this flag is set, and Start leaves it off, as the next check shows.
  RecordLookupHistory = true;
  TFindParamRec result;
  FindParam(result, ParamList, "P,p", -1, -1, 1, 0);
  // Asserted so that the index below cannot run past the end.
  ASSERT_EQ(LookupHistory.size(), 2u);
  EXPECT_EQ(LookupHistory[1].Value, "a");
  // The third argument, another -p, is never reached, because the search ends after the first
  // matched argument.
  EXPECT_EQ(Statuses(), (std::vector<int>{2, 3, 0}));
}

// With kSearchAll over -p a -p:b -p, every occurrence is marked. The history gets the plain match
// at 0 and the trailing one at 3, but not the accepted attached value at 2.
TEST(FindParamFlags, HistoryRecordsEachMatchButNotAcceptedAttachedValues) {
  Start({"-p", "a", "-p:b", "-p"});
  TFindParamRec result;
  FindParam(result, ParamList, "P", -1, -1, 1, kSearchAll);
  EXPECT_TRUE(LookupHistory.empty()) << "recorded while RecordLookupHistory is false";

  // A fresh start, so the recorded run begins from unmarked statuses and an empty history.
  Start({"-p", "a", "-p:b", "-p"});
  RecordLookupHistory = true;
  FindParam(result, ParamList, "P", -1, -1, 1, kSearchAll);
  ASSERT_EQ(LookupHistory.size(), 2u);
  EXPECT_EQ(LookupHistory[0].ParamIndex, 0);
  EXPECT_EQ(LookupHistory[0].Value, "a");
  // The last -p has no value after it, so its value is empty; the result comes from this match.
  EXPECT_EQ(LookupHistory[1].ParamIndex, 3);
  EXPECT_EQ(Statuses(), (std::vector<int>{2, 3, 4, 2}));
  // A later match does not undo what an earlier one set.
  EXPECT_TRUE(result.ValueAttached);
  EXPECT_EQ(result.Value, "");
}

// The lookup splits ";A,B ;C," into A, B and C, so -a and -b match, while --c fails the one-letter
// rule. Collection splits at spaces only, so the collected text keeps ";A,B" and ";C," as words,
// with nothing left to upper-case.
TEST(FindParamFlags, KeywordListSplitsAtCommasAndSemicolons) {
  Start({"-a", "-b", "--c"});
  TFindParamRec result;
  FindSwitch(result, ParamList, ";A,B ;C,", kSearchAll, -1, 0);
  EXPECT_EQ(Statuses(), (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(KnownKeywords, ";A,B ;C,");
}

// For each of the modes 0 to 3, a lookup with kSearchAll marks the forms of the symbol key +.
TEST(FindParamFlags, BareSymbolKeywordsOnlyInTheirSyntaxModes) {
  for (std::int32_t mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "ParamSyntaxMode " << mode);
    // Bare, after /, with an attached value, and inside a word.
    Start({"+", "/+", "+:v", "x+"});
    ParamSyntaxMode = mode;
    TFindParamRec result;
    FindSwitch(result, ParamList, "+", kSearchAll, -1, 0);
    // A bare + counts only in modes 1 and 3, and "+:v" needs both a bare form and attached values,
    // which only mode 3 allows; "/+" matches in every mode and "x+" in none.
    const int bare = mode == 1 || mode == 3 ? 2 : 0;
    const int attached = mode == 3 ? 4 : 0;
    EXPECT_EQ(Statuses(), (std::vector<int>{bare, 2, attached, 0}));
  }
}

// The 70-letter keyword gives forms over 64 bytes. "-pq:x" fails because text stands between the
// keyword and the separator, and "-P=x:y" splits at its first separator. The last match, the plain
// long form, supplies Param.
TEST(FindParamFlags, LongKeywordsAndLateSeparators) {
  // Forms of 64 bytes and more, and separators far into the argument.
  const std::string longKeyword(70, 'K');
  Start({"--" + longKeyword + ":v", "-pq:x", "-P=x:y", "--" + longKeyword});
  TFindParamRec result;
  FindSwitch(result, ParamList, "P " + longKeyword, kSearchAll, -1, 0);
  EXPECT_EQ(Statuses(), (std::vector<int>{4, 0, 4, 2}));
  EXPECT_EQ(result.Param, "--" + longKeyword);
}

// A lookup rules most arguments out before trying a keyword's forms (by the
// lengths of the forms, and by the keywords' first letters): on random lists
// and arguments, in every syntax mode, it marks exactly the arguments that
// MatchKeyword accepts for some keyword of the list.
TEST(FindParamFlags, MarksWhatMatchKeywordAccepts) {
  // Letters, symbols and a byte above 127 that shares the low bits of 'h'.
  const std::string letters = "hH?+x-\xe8";
  // The empty prefix tests unprefixed arguments, which only bare symbol keys can match.
  const char* const prefixes[] = {"", "/", "-", "--"};
  // "" appears twice to give plain forms more weight; "h" appends text with no separator.
  const char* const tails[] = {"", "", ":", "=", ":v", "=:", "h"};
  // A fixed seed makes every run draw the same lists, so a failing round can be reproduced.
  std::mt19937 random(20261212);
  // Builds 1 to `most` characters drawn from letters.
  auto word = [&](std::size_t most) {
    std::string text;
    for (std::size_t n = 1 + random() % most; n > 0; --n)
      text += letters[random() % letters.size()];
    return text;
  };
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> keywords;
    // One to four keywords of one to three characters each.
    for (unsigned n = 1 + random() % 4; n > 0; --n) keywords.push_back(word(3));
    if (round % 50 == 0) keywords.push_back(std::string(64, 'h'));  // forms too long to filter
    std::string list;
    // Space and semicolon both separate keywords for the lookup, so either may be drawn.
    for (const std::string& keyword : keywords) list += keyword + (random() % 2 != 0 ? " " : ";");
    Args args;
    for (unsigned n = 1 + random() % 5; n > 0; --n) {
      // Three times in four an argument is built on a keyword of the list, so that many arguments
      // match.
      const std::string& keyword = keywords[random() % keywords.size()];
      args.push_back(prefixes[random() % std::size(prefixes)] +
                     (random() % 4 == 0 ? word(3) : keyword) + tails[random() % std::size(tails)]);
    }
    Start(args);
    // Rounds 0 to 3 run modes 0 to 3 with DoubleDashRequired true, and rounds 4 to 7 run them with
    // it false, so every pairing recurs.
    ParamSyntaxMode = static_cast<std::int32_t>(round % 4);
    DoubleDashRequired = round % 8 < 4;
    std::vector<int> expected;
    for (const std::string& arg : args) {
      bool matched = false;
      for (const std::string& keyword : keywords) {
        TFindParamRec match;
        // Once matched, the || skips MatchKeyword for the remaining keywords.
        matched = matched || MatchKeyword(keyword, arg, match);
      }
      expected.push_back(matched ? 1 : 0);
    }
    TFindParamRec result;
    // kSearchAll makes the switch lookup mark every matching argument, not just the first.
    FindSwitch(result, ParamList, list, kSearchAll, -1, 0);
    std::vector<int> marked;
    // Only marked or unmarked is compared, since a switch may leave either status 2 or status 4.
    for (int status : Statuses()) marked.push_back(status != 0 ? 1 : 0);
    ASSERT_EQ(marked, expected) << "round " << round << ", keywords [" << list << "]";
  }
  // Leaves the shared flag at true for the checks that follow.
  DoubleDashRequired = true;
}

// ---- The wrappers -----------------------------------------------------------

TEST(LookupWrappers, RangeModes) {
  struct Row {
    std::int32_t Index, RangeMode, Found;
  };
  // -p is argument index 1 of three.
  for (const Row& row : {Row{-1, 0, 1}, Row{1, 0, 1}, Row{2, 0, 0}, Row{0, 1, 0}, Row{1, 1, 1},
                         Row{-1, 1, 1}, Row{-2, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "Index " << row.Index << ", RangeMode " << row.RangeMode);
    Start({"x", "-p", "y"});
    TFindParamRec result;
    FindSwitch(result, ParamList, "P", 0, row.Index, row.RangeMode);
    EXPECT_EQ(result.Found, row.Found == 1);
  }
}

// A switch claims no values: x and y stay 0, and the result describes the last -p, at index 2,
// with an empty value.
TEST(LookupWrappers, SwitchTakesNoValueAndKeepsFlags) {
  Start({"-p", "x", "-p", "y"});
  TFindParamRec result;
  FindSwitch(result, ParamList, "P", kSearchAll, -1, 0);
  EXPECT_EQ(Statuses(), (std::vector<int>{2, 0, 2, 0}));
  EXPECT_EQ(result.ParamIndex, 2);
  EXPECT_EQ(result.Value, "");
}

// The output string is always written: a lookup that finds nothing empties it.
TEST(LookupWrappers, ValueParamHandsOutTheValue) {
  Start({"-x"});
  TFindParamRec result;
  std::string text = "stale";
  FindValueParam(result, ParamList, "P", text, -1, 0);
  EXPECT_EQ(text, "");

  Start({"-p", "Name"});
  FindValueParam(result, ParamList, "P", text, -1, 0);
  EXPECT_EQ(text, "Name");
}

// The leading spaces of "  ON" are trimmed. The bool switch takes the next argument as a value
// (status 3), and a lookup that finds nothing sets the flag back to false.
TEST(LookupWrappers, BoolSwitchFlagFollowsFound) {
  Start({"--on", "x"});
  TFindParamRec result;
  bool flag = false;
  FindBoolSwitch(result, ParamList, "  ON", flag, -1, 0);
  EXPECT_TRUE(flag);
  EXPECT_EQ(Statuses(), (std::vector<int>{2, 3}));
  FindBoolSwitch(result, ParamList, "  OFF", flag, -1, 0);
  EXPECT_FALSE(flag);
}

// ---- CollectKeywords ----------------------------------------------------------

TEST(CollectKeywords, WordsOnceUpperCasedInOrderOfFirstUse) {
  // Each row starts from its Before text and adds one keyword list.
  struct Row {
    const char* Why;
    const char* Before;
    const char* Keywords;
    const char* After;
  };
  // Whole words are compared, so ELP is new beside HELP2. Commas and semicolons do not split,
  // quoted text stays one word, and an empty list still trims the collection.
  const Row rows[] = {
      {"upper-cased", "", "p prompt", "P PROMPT"},
      {"a known word is not added again", "P PROMPT", "Q p", "P PROMPT Q"},
      {"duplicates inside one list", "", "  DEBUG  DEBUG ", "DEBUG"},
      {"a word inside a longer known word is still new", "HELP2", "HELP ELP", "HELP2 HELP ELP"},
      {"split at spaces only", "", "A,B;C", "A,B;C"},
      {"quoted text is one word", "", "\"a b\" c", "\"A B\" C"},
      {"an empty list still trims", " X\t", "", "X"},
  };
  for (const Row& row : rows) {
    std::string collection = row.Before;
    CollectKeywords(collection, row.Keywords);
    EXPECT_EQ(collection, row.After) << row.Why;
  }
}

// With no arguments at all, each lookup still adds its keywords. "b a,b" adds only B, because A,B
// is already known after the first call.
TEST(CollectKeywords, LookupOverEmptyListStillCollects) {
  Start({});
  TFindParamRec result;
  FindSwitch(result, ParamList, "A,B", 0, -1, 0);
  FindSwitch(result, ParamList, "b a,b", 0, -1, 0);
  EXPECT_FALSE(result.Found);
  EXPECT_EQ(KnownKeywords, "A,B B");
}

}  // namespace
