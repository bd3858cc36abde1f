// Syntax validation: the driver's lookups and validation over whole command
// lines, the lists and counts of the record, and the text operations behind
// them.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "lookup_fixture.h"

namespace {

using lookup_fixture::Args;
using lookup_fixture::RunDriverLookups;
using lookup_fixture::Start;

// The information switches that the driver's lookups leave in InfoSwitchList, compared with it
// after validation and with what BuildInfoSwitches makes from KnownKeywords. As the string shows,
// one-character keywords get a single dash and longer ones two.
constexpr const char* kDriverInfoSwitches =
    "-H --HELP -? --H2 --HELP2 --?? --VERSION-ONLY --BUILD-ONLY --INFO";

// The whole record as text, so that a failure shows every field.
std::string Dump(const TParamStatisticsRec& s) {
  // Comparing two dumps compares every field written here in one assertion, and a mismatch prints
  // both records in full.
  std::ostringstream out;
  out << "SyntaxOK " << s.SyntaxOK << " Validated " << s.Validated << " MandatoryMissing "
      << s.MandatoryMissing << "\nFirst " << s.FirstIndex << " Last " << s.LastIndex
      << "\nArg " << s.ArgCount << " [" << s.ArgList << "]\nUnique " << s.UniqueCount << " ["
      << s.UniqueList << "]\nNonEmpty " << s.NonEmptyCount << " [" << s.NonEmptyList
      << "]\nShown " << s.ShownCount << " [" << s.ShownList << "]\nSwitch " << s.SwitchCount
      << " [" << s.SwitchList << "]\nValueArg " << s.ValueArgCount << " [" << s.ValueArgList
      << "]\nOther " << s.OtherCount << " [" << s.OtherList << "]\nAttached " << s.AttachedCount
      << " [" << s.AttachedList << "]\nIncomplete " << s.IncompleteCount << " ["
      << s.IncompleteList << "]\nInvalid " << s.InvalidCount << " [" << s.InvalidList
      << "]\nOutOfRange " << s.OutOfRangeCount << " [" << s.OutOfRangeList
      << "]\nReservedStatus " << s.ReservedStatusCount << " [" << s.ReservedStatusList
      << "]\nMandatoryFound [" << s.MandatoryFound << "]\nMandatoryForms [" << s.MandatoryForms
      << "]\nLabel [" << s.Label << "]\n";
  return out.str();
}

// The driver's run up to its verdict.
void LookUpAndValidate(Args args) {
  Start(std::move(args));
  (void)RunDriverLookups();  // the marks in ParamList are what validation reads
  // First and last of -1 validate the whole list, as the range cases show; kMandatoryKeywords
  // expands to the forms checked in MandatoryForms.
  ValidateSyntax(CustomValidation, ParamList, kMandatoryKeywords, true, -1, -1);
}

// One command line and the findings expected for it. Lists and counts default to empty and zero,
// so a case names only what it expects. MandatoryFound and SyntaxOK have no default and every case
// gives them. PrintTo makes a failing parameter print as its Why.
struct VerdictCase {
  const char* Why;
  Args Arguments;
  const char* Invalid = "";
  std::uint16_t InvalidCount = 0;
  const char* Incomplete = "";
  std::uint16_t IncompleteCount = 0;
  const char* MandatoryFound;
  bool SyntaxOK;
  friend void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.Why; }
};

// MandatoryFound keeps the option as typed: "--Prompt:Hi" gives "--Prompt ", while "--prompt=Hi"
// and "-p:Hi there" give nothing, so both of those are missing the mandatory option.
const VerdictCase kVerdictCases[] = {
    {.Why = "prompt and quiet",
     .Arguments = {"-p", "Name", "-q"}, .MandatoryFound = "-p ", .SyntaxOK = true},
    {.Why = "an unknown option",
     .Arguments = {"-p", "Name?", "-x"}, .Invalid = "-x ", .InvalidCount = 1,
     .MandatoryFound = "-p ", .SyntaxOK = false},
    {.Why = "spaced and unknown arguments, quoted in the list",
     .Arguments = {"-x", "a b"}, .Invalid = "-x \"a b\" ", .InvalidCount = 2, .MandatoryFound = "",
     .SyntaxOK = false},
    {.Why = "-q -p x: -q is incomplete",
     .Arguments = {"-q", "-p", "x"}, .Incomplete = "-q ", .IncompleteCount = 1,
     .MandatoryFound = "-p ", .SyntaxOK = false},
    {.Why = "-p a -p b: the second occurrence and its value are invalid",
     .Arguments = {"-p", "a", "-p", "b"}, .Invalid = "-p b ", .InvalidCount = 2,
     .MandatoryFound = "-p ", .SyntaxOK = false},
    {.Why = "an unclaimed empty argument shows as a pair of quotation marks",
     .Arguments = {"-p", "x", ""}, .Invalid = "\"\" ", .InvalidCount = 1, .MandatoryFound = "-p ",
     .SyntaxOK = false},
    {.Why = "only the missing mandatory option",
     .Arguments = {"-q"}, .MandatoryFound = "", .SyntaxOK = false},
    {.Why = "--prompt=Hi does not count as the mandatory option",
     .Arguments = {"--prompt=Hi"}, .MandatoryFound = "", .SyntaxOK = false},
    {.Why = "--prompt:Hi counts, as typed",
     .Arguments = {"--Prompt:Hi"}, .MandatoryFound = "--Prompt ", .SyntaxOK = true},
    {.Why = "an attached value with a space hides the option in quotation marks",
     .Arguments = {"-p:Hi there"}, .MandatoryFound = "", .SyntaxOK = false},
    {.Why = "/prompt is a mandatory form",
     .Arguments = {"/prompt", "Name"}, .MandatoryFound = "/prompt ", .SyntaxOK = true},
    {.Why = "the help option does not change the record",
     .Arguments = {"-h", "-x"}, .Invalid = "-x ", .InvalidCount = 1, .MandatoryFound = "",
     .SyntaxOK = false},
};

class DriverVerdict : public testing::TestWithParam<VerdictCase> {};

TEST_P(DriverVerdict, ListsAndVerdict) {
  const VerdictCase& c = GetParam();
  LookUpAndValidate(c.Arguments);
  const TParamStatisticsRec& s = CustomValidation;
  SCOPED_TRACE(Dump(s));
  EXPECT_EQ(s.InvalidList, c.Invalid);
  EXPECT_EQ(s.InvalidCount, c.InvalidCount);
  EXPECT_EQ(s.IncompleteList, c.Incomplete);
  EXPECT_EQ(s.IncompleteCount, c.IncompleteCount);
  EXPECT_EQ(s.MandatoryFound, c.MandatoryFound);
  // Across these cases MandatoryMissing is true exactly when MandatoryFound is empty.
  EXPECT_EQ(s.MandatoryMissing, std::string(c.MandatoryFound).empty());
  EXPECT_EQ(s.SyntaxOK, c.SyntaxOK);
  // The forms come from the mandatory keywords alone, so they are the same for every command line.
  EXPECT_EQ(s.MandatoryForms, "/P -P /PROMPT --PROMPT ");
}

INSTANTIATE_TEST_SUITE_P(Validate, DriverVerdict, testing::ValuesIn(kVerdictCases));

// Apart from the four fields set below, the record equals a freshly initialized one with the same
// label: every count zero, every list empty. The lookups still fill InfoSwitchList.
TEST(ValidateRecord, NoArgumentsMissOnlyTheMandatoryOption) {
  LookUpAndValidate({});
  TParamStatisticsRec expected;
  InitStatisticsRec(expected, kCustomValidationLabel);
  expected.Validated = true;
  expected.MandatoryMissing = true;
  expected.SyntaxOK = false;
  expected.MandatoryForms = "/P -P /PROMPT --PROMPT ";
  EXPECT_EQ(Dump(CustomValidation), Dump(expected));
  EXPECT_EQ(InfoSwitchList, kDriverInfoSwitches);
}

TEST(ValidateRecord, EveryListOfAMixedCommandLine) {
  // -x unclaimed, -p with a spaced value, -q with an attached value, an
  // unclaimed empty argument, a second -P (unclaimed: the first -p won), and
  // -d at the end with an empty value.
  LookUpAndValidate({"-x", "-p", "Hi there", "-q:v", "", "-P", "-d"});
  // Seven arguments: switches (-p, -d), the one value ("Hi there") and others (-x, -q:v, the empty
  // one, -P) add up to 2 + 1 + 4 = 7.
  TParamStatisticsRec expected;
  InitStatisticsRec(expected, kCustomValidationLabel);
  expected.SyntaxOK = false;
  expected.Validated = true;
  // The last index of seven arguments counted from 0.
  expected.LastIndex = 6;
  expected.ArgCount = 7;
  expected.ArgList = "-x -p \"Hi there\" -q:v \"\" -P -d ";
  expected.UniqueCount = 6;  // -P is inside "-x -p ", without case
  expected.UniqueList = "-x -p \"Hi there\" -q:v \"\" -d ";
  // Only the empty argument is left out of the non-empty list, so 7 - 1 = 6.
  expected.NonEmptyCount = 6;
  expected.NonEmptyList = "-x -p \"Hi there\" -q:v -P -d ";
  expected.ShownCount = 7;
  expected.ShownList = expected.ArgList;
  expected.SwitchCount = 2;
  expected.SwitchList = "-p -d ";
  expected.ValueArgCount = 1;
  expected.ValueArgList = "\"Hi there\" ";
  expected.OtherCount = 4;
  expected.OtherList = "-x -q:v \"\" -P ";
  expected.AttachedCount = 1;
  expected.AttachedList = "-q:v ";
  // -q:v is other and attached but not invalid; the three unclaimed arguments are.
  expected.InvalidCount = 3;
  expected.InvalidList = "-x \"\" -P ";
  expected.MandatoryFound = "-p ";
  expected.MandatoryForms = "/P -P /PROMPT --PROMPT ";
  EXPECT_EQ(Dump(CustomValidation), Dump(expected));

  // The same findings, under the default label.
  expected.Label = kDefaultValidationLabel;
  EXPECT_EQ(Dump(DefaultValidation), Dump(expected)) << "the first call fills the default too";
}

// A second validation starts from a reset record, so it gives the same dump and leaves
// InfoSwitchList as the first one left it.
TEST(ValidateRecord, ValidatingTwiceGivesTheSameRecord) {
  LookUpAndValidate({"-x", "-q", "-p", "x", "a b", "--h2"});
  const std::string once = Dump(CustomValidation);
  ValidateSyntax(CustomValidation, ParamList, kMandatoryKeywords, true, -1, -1);
  EXPECT_EQ(Dump(CustomValidation), once);
  EXPECT_EQ(InfoSwitchList, kDriverInfoSwitches) << "a later validation adds nothing";
}

TEST(ValidateRecord, ResetClearsEveryFindingAndKeepsOrReplacesTheLabel) {
  // Every field away from its reset value; the reset goes field by field.
  TParamStatisticsRec filled;
  filled.SyntaxOK = false;
  filled.Validated = filled.MandatoryMissing = true;
  // Counts 1 to 14, each field its own value, so a field the reset skips shows which one it is.
  std::uint16_t count = 1;
  for (std::uint16_t* field :
       {&filled.FirstIndex, &filled.LastIndex, &filled.ArgCount, &filled.UniqueCount,
        &filled.NonEmptyCount, &filled.ShownCount, &filled.SwitchCount, &filled.ValueArgCount,
        &filled.OtherCount, &filled.AttachedCount, &filled.IncompleteCount,
        &filled.InvalidCount, &filled.OutOfRangeCount, &filled.ReservedStatusCount})
    *field = count++;
  for (std::string* field :
       {&filled.ArgList, &filled.UniqueList, &filled.NonEmptyList, &filled.ShownList,
        &filled.SwitchList, &filled.ValueArgList, &filled.OtherList, &filled.AttachedList,
        &filled.IncompleteList, &filled.InvalidList, &filled.OutOfRangeList,
        &filled.ReservedStatusList, &filled.MandatoryFound, &filled.MandatoryForms})
    *field = "a text longer than a string keeps in place ";
  filled.Label = "old label";

  // The reset values: every count zero, every list empty, every flag false but SyntaxOK.
  TParamStatisticsRec expected;
  expected.SyntaxOK = true;
  expected.Label = "old label";
  TParamStatisticsRec reset = filled;
  InitStatisticsRec(reset);
  EXPECT_EQ(Dump(reset), Dump(expected)) << "no label given: the old one stays";

  expected.Label = kDefaultValidationLabel;
  reset = filled;
  InitStatisticsRec(reset, kDefaultValidationLabel);
  EXPECT_EQ(Dump(reset), Dump(expected));
}

// The ranged call validates only index 2 ("y "), while DefaultValidation gets the whole list "-p x
// y ".
TEST(ValidateRecord, DefaultValidationIsFilledOnceOverTheWholeList) {
  Start({"-p", "x", "y"});
  TParamStatisticsRec ranged;
  ValidateSyntax(ranged, ParamList, "P", true, 2, 2);
  EXPECT_EQ(ranged.ArgList, "y ");
  EXPECT_EQ(DefaultValidation.ArgList, "-p x y ");
  EXPECT_EQ(DefaultValidation.Label, kDefaultValidationLabel);

  // After entry 0 is marked as an option, the ranged record over the whole list finds only x and y
  // invalid; the default record, filled again in this call, lists all three and misses the
  // mandatory option.
  ParamList[0].Status = kStatusOption;
  ValidateSyntax(ranged, ParamList, "P", true, -1, -1);
  EXPECT_EQ(ranged.InvalidList, "x y ");
  EXPECT_EQ(DefaultValidation.InvalidList, "-p x y ") << "validated again";
  EXPECT_TRUE(DefaultValidation.MandatoryMissing);
}

// ---- Ranges, statuses, counts -------------------------------------------------

struct RangeCase {
  const char* Why;
  std::int32_t First;
  std::int32_t Last;
  const char* Args;
  const char* OutOfRange;
  std::uint16_t FirstIndex, LastIndex;
  bool SyntaxOK;
  friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.Why; }
};

// Four arguments a b c d, all marked as options, no mandatory keywords.
const RangeCase kRangeCases[] = {
    {.Why = "whole list",
     .First = -1, .Last = -1, .Args = "a b c d ", .OutOfRange = "", .FirstIndex = 0, .LastIndex = 3,
     .SyntaxOK = true},
    {.Why = "inner range",
     .First = 1, .Last = 2, .Args = "b c ", .OutOfRange = "a d ", .FirstIndex = 1, .LastIndex = 2,
     .SyntaxOK = true},
    {.Why = "last beyond the end",
     .First = 2, .Last = 99, .Args = "c d ", .OutOfRange = "a b ", .FirstIndex = 2, .LastIndex = 3,
     .SyntaxOK = true},
    {.Why = "negative first and last",
     .First = -7, .Last = -7, .Args = "a b c d ", .OutOfRange = "", .FirstIndex = 0, .LastIndex = 3,
     .SyntaxOK = true},
    {.Why = "first above last: nothing validated, first exceeds ArgCount",
     .First = 3, .Last = 1, .Args = "", .OutOfRange = "a b c d ", .FirstIndex = 3, .LastIndex = 1,
     .SyntaxOK = false},
    {.Why = "first beyond the list",
     .First = 9, .Last = -1, .Args = "", .OutOfRange = "a b c d ", .FirstIndex = 9, .LastIndex = 3,
     .SyntaxOK = false},
    {.Why = "first is compared with the number validated, not with the list: 3 > 1",
     .First = 3, .Last = 3, .Args = "d ", .OutOfRange = "a b c ", .FirstIndex = 3, .LastIndex = 3,
     .SyntaxOK = false},
};

class ValidateRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ValidateRange, InsideAndOutside) {
  const RangeCase& c = GetParam();
  Start({"a", "b", "c", "d"});
  // Every argument is an option, so each argument in range is a switch and ArgList equals
  // SwitchList.
  for (TParamStatusRec& entry : ParamList) entry.Status = kStatusOption;
  TParamStatisticsRec s;
  // In the last case, first is 3 and only "d" is validated: 3 exceeds that count of 1, so SyntaxOK
  // is false even though nothing is invalid.
  ValidateSyntax(s, ParamList, "", true, c.First, c.Last);
  SCOPED_TRACE(Dump(s));
  EXPECT_EQ(s.ArgList, c.Args);
  EXPECT_EQ(s.SwitchList, c.Args);
  EXPECT_EQ(s.OutOfRangeList, c.OutOfRange);
  EXPECT_EQ(s.FirstIndex, c.FirstIndex);
  EXPECT_EQ(s.LastIndex, c.LastIndex);
  EXPECT_FALSE(s.MandatoryMissing) << "no mandatory forms, so nothing is missing";
  EXPECT_EQ(s.SyntaxOK, c.SyntaxOK);
}

INSTANTIATE_TEST_SUITE_P(Validate, ValidateRange, testing::ValuesIn(kRangeCases));

// With no arguments nothing is validated: a first of -1 or 0 passes, a first of 1 exceeds the
// count of 0 and fails.
TEST(ValidateStatuses, EmptyListUsesTheCallersFirst) {
  Start({});
  TParamStatisticsRec s;
  ValidateSyntax(s, ParamList, "", true, -1, -1);
  EXPECT_TRUE(s.SyntaxOK);
  ValidateSyntax(s, ParamList, "", true, 0, -1);
  EXPECT_TRUE(s.SyntaxOK);
  ValidateSyntax(s, ParamList, "", true, 1, -1);
  EXPECT_FALSE(s.SyntaxOK);
  EXPECT_EQ(s.FirstIndex, 0);
}

// The range starts at 1, so r1 is out of range while r2 is validated and falls among the others
// with statuses 1 and 7.
TEST(ValidateStatuses, ReservedAndUnknownStatuses) {
  Start({"r1", "r2", "one", "seven"});
  ParamList[0].Status = kStatusReserved;
  ParamList[1].Status = kStatusReserved;
  ParamList[2].Status = 1;
  ParamList[3].Status = 7;
  TParamStatisticsRec s;
  ValidateSyntax(s, ParamList, "", false, 1, -1);
  SCOPED_TRACE(Dump(s));
  EXPECT_EQ(s.ReservedStatusList, "r1 r2 ") << "inside and outside the range";
  EXPECT_EQ(s.ReservedStatusCount, 2);
  EXPECT_EQ(s.OutOfRangeList, "r1 ");
  EXPECT_EQ(s.OtherList, "r2 one seven ");
  EXPECT_EQ(s.InvalidList, "");
  EXPECT_TRUE(s.SyntaxOK) << "reserved and unknown statuses are neither invalid nor incomplete";
}

// 65537 arguments of "x". The counts stop at 65535, while LastIndex, 65536, keeps its low 16 bits:
// 0.
TEST(ValidateStatuses, CountsStopAtTheLargest16BitValueWhileIndexesKeepTheirLow16Bits) {
  Args args(65537, "x");
  Start(args);
  TParamStatisticsRec s;
  ValidateSyntax(s, ParamList, "", false, -1, -1);
  EXPECT_EQ(s.InvalidCount, 65535) << "a wrapped count would read as no invalid argument";
  EXPECT_EQ(s.ArgCount, 65535);
  EXPECT_EQ(s.LastIndex, 0);
  // Every later "x" is found in "x ", so the list keeps one item.
  EXPECT_EQ(s.UniqueList, "x ");
  EXPECT_FALSE(s.SyntaxOK);

  // A first of 65537 keeps its low 16 bits as FirstIndex, 1, and leaves every argument out of
  // range, again a count stopped at 65535.
  ValidateSyntax(s, ParamList, "", false, 65537, -1);
  EXPECT_EQ(s.FirstIndex, 1);
  EXPECT_EQ(s.OutOfRangeCount, 65535);
}

// ---- UniqueList -----------------------------------------------------------

TEST(UniqueList, SubstringTestWithoutCase) {
  struct Row {
    const char* Why;
    Args Arguments;
    const char* Unique;
  };
  // The list text is searched as listed, quotation marks included: "\"a" is found inside "\"a b\"
  // ", and the literal "\"\"" inside the listed empty argument.
  const Row rows[] = {
      {"inside a longer item", {"-pa", "a"}, "-pa "},
      {"without letter case", {"-PA", "pA", "b"}, "-PA b "},
      {"across two items and the space between", {"ab", "cd", "b c"}, "ab cd "},
      {"a shorter item first does not hide a longer one", {"b", "ab"}, "b ab "},
      {"spaced items are tested unquoted, listed quoted", {"a b", "a", "\"a"}, "\"a b\" "},
      {"empty arguments", {"", "", "\"\""}, "\"\" "},
  };
  for (const Row& row : rows) {
    Start(row.Arguments);
    TParamStatisticsRec s;
    ValidateSyntax(s, ParamList, "", false, -1, -1);
    EXPECT_EQ(s.UniqueList, row.Unique) << row.Why;
  }
}

// The plain definition: the lower-cased text inside the lower-cased list.
std::string NaiveUniqueList(const Args& args) {
  auto lower = [](std::string text) {
    for (char& c : text)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
  };
  std::string list;
  std::uint16_t count = 0;
  for (const std::string& arg : args) {
    const std::string shown = arg.empty() ? "\"\"" : arg;
    if (lower(list).find(lower(shown)) == std::string::npos) AddListItem(count, list, shown);
  }
  return list;
}

TEST(UniqueList, AgreesWithThePlainDefinition) {
  // Few distinct bytes and short texts, so that items often occur inside the
  // list, inside other items and across item boundaries.
  std::mt19937 random(20261211);
  // Spaces and quotation marks in the alphabet make spaced items, which are quoted in the list,
  // and items that match the quotes.
  const std::string alphabet = "aAbB \"-";
  for (int round = 0; round < 40; ++round) {
    Args args;
    const int count = 1 + static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) {
      std::string arg;
      for (unsigned n = random() % 7; n > 0; --n) arg += alphabet[random() % alphabet.size()];
      args.push_back(arg);
    }
    Start(args);
    TParamStatisticsRec s;
    ValidateSyntax(s, ParamList, "", false, -1, -1);
    ASSERT_EQ(s.UniqueList, NaiveUniqueList(args)) << "round " << round;
  }
}

TEST(UniqueList, AgreesWithThePlainDefinitionPastADirectSearch) {
  // Long lists, whose search moves from the list text to an index of it on
  // the way: numbers with few digits repeat inside and across items.
  std::mt19937 random(20261212);
  for (int round = 0; round < 10; ++round) {
    Args args;
    for (int i = 0; i < 400; ++i) {
      // Numbers below 2000, a fifth of them with " x" or "X" added, so items repeat whole and as
      // parts of longer ones.
      std::string arg = std::to_string(random() % 2000);
      if (random() % 5 == 0) arg += random() % 2 ? " x" : "X";
      args.push_back(arg);
    }
    Start(args);
    TParamStatisticsRec s;
    ValidateSyntax(s, ParamList, "", false, -1, -1);
    // A list past 1000 bytes makes sure the search has grown long enough to leave the list text.
    ASSERT_GT(s.UniqueList.size(), 1000u);
    ASSERT_EQ(s.UniqueList, NaiveUniqueList(args)) << "round " << round;
  }
}

// ---- The text operations ------------------------------------------------------

TEST(ExpandSwitchForms, FormsInOrder) {
  struct Row {
    const char* Keywords;
    std::int32_t Mode;
    bool DoubleDash;
    const char* Forms;
  };
  // Mode 0 gives slash and dash forms, with two dashes for longer keywords when DoubleDashRequired
  // is set; modes 2 and 3 add forms ending in ":" and "="; modes 1 and 3 keep the bare keyword and
  // mode 4 drops it. Commas and semicolons separate too, case is kept, and a repeated P adds
  // nothing.
  const Row rows[] = {
      {"P PROMPT", 0, true, "/P -P /PROMPT --PROMPT "},
      {"P PROMPT", 2, true,
       "/P -P /P: -P: /P= -P= /PROMPT --PROMPT /PROMPT: --PROMPT: /PROMPT= --PROMPT= "},
      {"PROMPT", 0, false, "/PROMPT -PROMPT --PROMPT "},
      {"+ p", 1, true, "+ /+ -+ /p -p "},
      {"+", 3, true, "+ /+ -+ +: /+: -+: += /+= -+= "},
      {"+", 4, true, "/+ -+ "},
      {"P;p,P", 0, true, "/P -P /p -p "},
      {"-X X", 0, true, "/-X ---X /X "},  // -X occurs inside /-X already
      {"", 0, true, ""},
  };
  for (const Row& row : rows) {
    // DoubleDashRequired is shared state; it is set back to true afterwards so later tests see
    // that value.
    DoubleDashRequired = row.DoubleDash;
    EXPECT_EQ(ExpandSwitchForms(row.Keywords, row.Mode), row.Forms)
        << row.Keywords << " mode " << row.Mode;
  }
  DoubleDashRequired = true;
}

TEST(SplitWords, PiecesBetweenDelimiterRunsWithQuotesJoining) {
  struct Row {
    const char* Text;
    const char* Delimiters;
    bool QuotesJoin;
    std::vector<std::string_view> Words;
  };
  // Delimiter runs give no empty words. With QuotesJoin a quoted part keeps its spaces even inside
  // a word, and an unclosed quotation mark runs to the end of the text.
  const Row rows[] = {
      {"", " ", false, {}},
      {" ,; ", " ,;", false, {}},
      {"  A,B;;C ", " ,;", false, {"A", "B", "C"}},
      {"A \"B C\" D", " ", true, {"A", "\"B C\"", "D"}},
      {"A \"B C\" D", " ", false, {"A", "\"B", "C\"", "D"}},
      {"\"open end", " ", true, {"\"open end"}},
      {"x\"a b\"y z", " ", true, {"x\"a b\"y", "z"}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(SplitWords(row.Text, row.Delimiters, row.QuotesJoin), row.Words) << row.Text;
}

TEST(CollectKeywords, AddsUpperCasedWordsThatDoNotStandInTheCollection) {
  struct Row {
    const char* Before;
    const char* Keywords;
    const char* After;
  };
  // A word counts as present only as a whole space-separated word, upper-cased: "H" is added
  // beside "HELP", and "H" is found in "H2 H" after its partial match inside "H2".
  const Row rows[] = {
      {"", "p prompt", "P PROMPT"},
      {"P PROMPT", "P", "P PROMPT"},                 // at the start
      {"P PROMPT", "prompt", "P PROMPT"},            // at the end
      {"HELP", "H ELP", "HELP H ELP"},               // inside a longer word is not there
      {"H2 H", "H", "H2 H"},                         // found after an earlier partial match
      {"A \"B C\"", "\"b c\" B", "A \"B C\" B"},  // a quoted word with its space
      {"  A\t", "b", "A\t B"},                      // trimmed after adding
      {"A", ",B", "A ,B"},                           // only spaces separate
  };
  for (const Row& row : rows) {
    std::string collection = row.Before;
    CollectKeywords(collection, row.Keywords);
    EXPECT_EQ(collection, row.After) << row.Before << " / " << row.Keywords;
  }
}

TEST(BuildInfoSwitches, InformationKeywordsThatWereLookedUp) {
  struct Row {
    const char* Before;
    const char* Source;
    const char* Keywords;
    const char* After;
  };
  // Each keyword looked up in Source gives one switch; the test is a plain substring one, so "H "
  // at the end of "PATH " counts. A list given with spaces around it comes back trimmed.
  const Row rows[] = {
      {"", "P PROMPT H", "h help", "-H"},
      {"-H", "H HELP", "H HELP", "-H --HELP"},
      {"", "PATH", "H", "-H"},  // a plain substring test: "H " ends "PATH "
      {"", "P PROMPT", kInfoKeywordList.data(), ""},  // a literal: NUL-terminated
      {" --X ", "", "", "--X"},
  };
  for (const Row& row : rows) {
    std::string list = row.Before;
    BuildInfoSwitches(list, row.Source, row.Keywords);
    EXPECT_EQ(list, row.After) << row.Source << " / " << row.Keywords;
  }
}

TEST(BuildInfoSwitches, DriverLookupsGiveTheInformationSwitches) {
  // The driver's lookups fill KnownKeywords, the source of the information switches.
  Start({});
  (void)RunDriverLookups();  // only KnownKeywords matters
  std::string list;
  BuildInfoSwitches(list, KnownKeywords, kInfoKeywordList);
  EXPECT_EQ(list, kDriverInfoSwitches);
  // Building again from the same keywords adds no switch twice.
  BuildInfoSwitches(list, KnownKeywords, kInfoKeywordList);
  EXPECT_EQ(list, kDriverInfoSwitches);
}

TEST(AddListItem, QuotesEmptyAndSpacedItemsAndStopsTheCountAtItsLargestValue) {
  // From 65534, three items would reach 65537; the count stops at 65535 instead of wrapping.
  std::uint16_t count = 65534;
  std::string list;
  AddListItem(count, list, "a");
  AddListItem(count, list, "");
  AddListItem(count, list, "b c");
  EXPECT_EQ(list, "a \"\" \"b c\" ");
  EXPECT_EQ(count, 65535);
}

}  // namespace
