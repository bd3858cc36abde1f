// The identity record made from the program's own path, the build texts, and
// the reading of the build stamp.
#include "core/build_stamp.h"
#include "core/identity.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "core/state.h"
#include "platform/fake/fake_console.h"

namespace {

// Designated initializers let rows leave UpperCaseNames at its default of false and name each
// expected part.
struct NameCase {
  const char* Why;
  std::string Path;
  bool UpperCaseNames = false;
  std::string FileName, BaseName, FileExt, Directory;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Why; }
};

// The extension text is removed from the base name wherever it occurs, compared without case
// ("my.exenote.exe" gives "mynote", "tool.exe.exe" gives "tool"), while FileExt keeps the last
// extension as written. Both slashes and a drive colon end the directory, whose trailing separator
// goes except at a drive root. Upper-casing changes FileName and BaseName, touches ASCII letters
// only, and leaves FileExt alone.
const NameCase kNameCases[] = {
    {.Why = "extension in capitals is matched without case",
     .Path = R"(D:\Tools\ask.EXE)", .FileName = "ask.EXE", .BaseName = "ask", .FileExt = ".EXE",
     .Directory = R"(D:\Tools)"},
    {.Why = "a doubled extension loses both",
     .Path = R"(D:\Tools\tool.exe.exe)", .FileName = "tool.exe.exe", .BaseName = "tool",
     .FileExt = ".exe", .Directory = R"(D:\Tools)"},
    {.Why = "the extension text inside the name goes too",
     .Path = R"(D:\Tools\my.exenote.exe)", .FileName = "my.exenote.exe", .BaseName = "mynote",
     .FileExt = ".exe", .Directory = R"(D:\Tools)"},
    {.Why = "no extension",
     .Path = R"(D:\Tools\quillet)", .FileName = "quillet", .BaseName = "quillet", .FileExt = "",
     .Directory = R"(D:\Tools)"},
    {.Why = "a dot in the directory is no extension",
     .Path = R"(D:\v1.2\quillet)", .FileName = "quillet", .BaseName = "quillet", .FileExt = "",
     .Directory = R"(D:\v1.2)"},
    {.Why = "a drive root keeps its separator",
     .Path = R"(D:\Quillet.exe)", .FileName = "Quillet.exe", .BaseName = "Quillet",
     .FileExt = ".exe", .Directory = R"(D:\)"},
    {.Why = "upper-casing names, never the extension",
     .Path = R"(D:\Tools\quillet.exe)", .UpperCaseNames = true, .FileName = "QUILLET.EXE",
     .BaseName = "QUILLET", .FileExt = ".exe", .Directory = R"(D:\Tools)"},
    {.Why = "upper-casing touches ASCII letters only",
     .Path = "D:\\Tools\\\xe9t\xe9.exe", .UpperCaseNames = true, .FileName = "\xe9T\xe9.EXE",
     .BaseName = "\xe9T\xe9", .FileExt = ".exe", .Directory = R"(D:\Tools)"},
    {.Why = "a bare file name has no directory",
     .Path = "Quillet.exe", .FileName = "Quillet.exe", .BaseName = "Quillet", .FileExt = ".exe",
     .Directory = ""},
    {.Why = "drive-relative path",
     .Path = "D:Quillet.exe", .FileName = "Quillet.exe", .BaseName = "Quillet", .FileExt = ".exe",
     .Directory = "D:"},
    {.Why = "POSIX path",
     .Path = "/usr/local/bin/quillet", .FileName = "quillet", .BaseName = "quillet", .FileExt = "",
     .Directory = "/usr/local/bin"},
    {.Why = "a path past 255 characters is kept whole",
     .Path = "D:\\" + std::string(300, 'd') + "\\Quillet.exe", .FileName = "Quillet.exe",
     .BaseName = "Quillet", .FileExt = ".exe", .Directory = "D:\\" + std::string(300, 'd')},
};

class FillVersionInfoNames : public testing::TestWithParam<NameCase> {};

TEST_P(FillVersionInfoNames, SplitsThePath) {
  const NameCase& c = GetParam();
  fake::Reset();
  // The path comes from the fake machine's Arg0, set after Reset so each row starts clean.
  fake::Machine().Arg0 = c.Path;
  TFileVersionInfoRec info;
  FillVersionInfo(info, "1.2.0", "1.2.0.100", "Test", c.UpperCaseNames);
  EXPECT_EQ(info.FileName, c.FileName);
  EXPECT_EQ(info.BaseName, c.BaseName);
  EXPECT_EQ(info.FileExt, c.FileExt);
  EXPECT_EQ(info.Directory, c.Directory);
}

INSTANTIATE_TEST_SUITE_P(Paths, FillVersionInfoNames, testing::ValuesIn(kNameCases));

TEST(FillVersionInfo, FillsEveryField) {
  fake::Reset();
  fake::Machine().Arg0 = R"(D:\Tools\Quillet.exe)";
  TFileVersionInfoRec info;
  // Preset to "stale" so the later checks prove FillVersionInfo empties the reserved fields
  // instead of leaving what was there.
  info.Reserved1 = info.Reserved2 = info.Reserved3 = info.Reserved4 = info.Reserved5 =
      info.Reserved6 = info.Reserved7 = "stale";
  FillVersionInfo(info, "1.2.0", "1.2.0.100", "Read a line", false);

  EXPECT_TRUE(info.Filled);
  // Short and full titles join the base name and " v" with the short and long version texts; the
  // file title uses the file name with its extension and the long version.
  EXPECT_EQ(info.ShortVersionTitle, "Quillet v1.2.0");
  EXPECT_EQ(info.FileVersionTitle, "Quillet.exe v1.2.0.100");
  EXPECT_EQ(info.FullVersionTitle, "Quillet v1.2.0.100");
  EXPECT_EQ(info.Description, "Read a line");
  EXPECT_EQ(info.Notice, NoticeLine);
  EXPECT_EQ(info.Attribution, AttributionLine);
  for (const std::string* reserved : {&info.Reserved1, &info.Reserved2, &info.Reserved3,
                                      &info.Reserved4, &info.Reserved5, &info.Reserved6,
                                      &info.Reserved7})
    EXPECT_EQ(*reserved, "");
}

// With upper-casing on, all three titles take the upper-cased names: "ask.exe" gives "ASK" and
// "ASK.EXE".
TEST(FillVersionInfo, TitlesUseTheUpperCasedNames) {
  fake::Reset();
  fake::Machine().Arg0 = R"(D:\Tools\ask.exe)";
  TFileVersionInfoRec info;
  FillVersionInfo(info, "1.2.0", "1.2.0.100", "", true);
  EXPECT_EQ(info.ShortVersionTitle, "ASK v1.2.0");
  EXPECT_EQ(info.FileVersionTitle, "ASK.EXE v1.2.0.100");
  EXPECT_EQ(info.FullVersionTitle, "ASK v1.2.0.100");
}

// What the build passed in must have the forms the banner reads.
TEST(BuildTexts, HaveTheirForms) {
  // Build texts must be in these forms: the date as four digits, two and two joined by slashes.
  EXPECT_TRUE(std::regex_match(std::string(BuildDate), std::regex(R"(\d{4}/\d{2}/\d{2})")))
      << BuildDate;
  // The date-time is the date, one space, then the time as two digits each for hours, minutes and
  // seconds.
  EXPECT_EQ(BuildDateTime.substr(0, BuildDate.size() + 1), std::string(BuildDate) + " ");
  EXPECT_TRUE(std::regex_match(std::string(BuildDateTime.substr(BuildDate.size() + 1)),
                               std::regex(R"(\d{2}:\d{2}:\d{2})")))
      << BuildDateTime;
  // Both tags begin with a space, so the banner can append them straight after the text before
  // them.
  EXPECT_TRUE(std::regex_match(std::string(PlatformTag), std::regex(R"( [a-z0-9_]+)")))
      << PlatformTag;
  EXPECT_TRUE(std::regex_match(std::string(ToolchainText), std::regex(R"( using [^ ].*)")))
      << ToolchainText;
  EXPECT_NE(NoticeLine, "");
  EXPECT_NE(AttributionLine, "");
}

// 14:46:08 in milliseconds.
constexpr std::int32_t kBuildTime = ((14 * 60 + 46) * 60 + 8) * 1000;
// Day numbers count from the day the table below calls day zero, which makes the following day 1.
constexpr std::int32_t kBuildDay = 45165;  // 27 August 2023
constexpr std::int32_t kToday = 45351;     // 29 February 2024, the fake clock's date

// Expected holds the day number and the milliseconds since midnight that the stamp should give.
struct StampCase {
  const char* Why;
  const char* Stamp;
  TDateTime Expected;
  friend void PrintTo(const StampCase& c, std::ostream* os) { *os << c.Why; }
};

// Digits after the first dot are a fraction of a second, padded or cut to three digits (".5" is
// 500, ".12345" is 123, ".12" before a second dot is 120). A date alone is midnight, and a time
// alone, like the day-zero date, takes today's day number from the fake clock. Anything
// unreadable, including an impossible day, gives day 0 at midnight.
const StampCase kStampCases[] = {
    {"date and time", "2023/08/27 14:46:08", {kBuildDay, kBuildTime}},
    {"a fraction 5 is 500 ms", "2023/08/27 14:46:08.5", {kBuildDay, kBuildTime + 500}},
    {"a fraction is cut to three digits", "2023/08/27 14:46:08.12345",
     {kBuildDay, kBuildTime + 123}},
    {"a further dot and what follows are dropped", "2023/08/27 14:46:08.12.9",
     {kBuildDay, kBuildTime + 120}},
    {"a run of dots is one break", "2023/08/27 14:46:08...5", {kBuildDay, kBuildTime + 500}},
    {"a date alone is at midnight", "2023/08/27", {kBuildDay, 0}},
    {"a time alone is today", "14:46:08", {kToday, kBuildTime}},
    {"a time alone keeps its fraction", "14:46:08.25", {kToday, kBuildTime + 250}},
    {"day zero in year/month/day order is today as well", "1899/12/30 14:46:08",
     {kToday, kBuildTime}},
    {"the day after day zero stays", "1899/12/31 14:46:08", {1, kBuildTime}},
    {"a leap day of a century year", "2000/02/29 00:00:00", {36585, 0}},
    {"an unreadable stamp is day zero at midnight", "yesterday", {0, 0}},
    {"a day that does not exist is unreadable", "2023/02/29 14:46:08", {0, 0}},
};

class ParseBuildStampCases : public testing::TestWithParam<StampCase> {};

TEST_P(ParseBuildStampCases, Reads) {
  const StampCase& c = GetParam();
  fake::Reset();
  // The clock is set before CoreStartup and the parse, so that is the today a time-only stamp
  // takes.
  fake::Machine().Clock = {2024, 2, 29, 9, 30, 0, 0};
  CoreStartup();
  // The stamps are written year first, yet they parse under this month-first pattern.
  const TDateTime value = ParseBuildStamp(c.Stamp, "mm/dd/yyyy");
  EXPECT_EQ(value.Day, c.Expected.Day);
  EXPECT_EQ(value.Millisecond, c.Expected.Millisecond);
}

INSTANTIATE_TEST_SUITE_P(Stamps, ParseBuildStampCases, testing::ValuesIn(kStampCases));

// Today's date is rendered with the pattern and read back in the pattern's
// order, so another order of the fields still gives today.
TEST(ParseBuildStamp, TodayFollowsThePatternsFieldOrder) {
  fake::Reset();
  fake::Machine().Clock = {2024, 2, 29, 9, 30, 0, 0};
  CoreStartup();
  // Different patterns and the same clock give the same day, so the rendered date is read back in
  // the pattern's own order.
  EXPECT_EQ(ParseBuildStamp("14:46:08", "dd/mm/yyyy"), (TDateTime{kToday, kBuildTime}));
  EXPECT_EQ(ParseBuildStamp("14:46:08", "yyyy/mm/dd"), (TDateTime{kToday, kBuildTime}));
}

}  // namespace
