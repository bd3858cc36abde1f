// The outcome of a run for a command line: exit code, where each text goes,
// and which pieces standard error holds in which order.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/build_stamp.h"
#include "golden.h"
#include "program_run.h"

namespace {

// These constants are matched as substrings of captured output by Count. The banner and build line
// are therefore checked by how often they occur, not by their full wording.
constexpr const char* kTitle = "Quillet v1.2.0";                 // banner, first line
constexpr const char* kBuildLine = "Quillet.exe v1.2.0.100";     // build-information line
constexpr const char* kReport = "Invalid or Incomplete Syntax!";  // report, first line
constexpr const char* kBriefEnd = "For more details, please type: Quillet -?  OR  Quillet --??";
constexpr const char* kFullHelp = "SYNTAX EXAMPLES:";
constexpr const char* kExtendedHelp = "EXIT/RETURN CODES:";
// kMissing is the whole message line for the missing-parameter case. It serves both as a row's
// Message and in the byte-for-byte standard error check below.
constexpr const char* kMissing =
    "Missing Essential Parameters (e.g. -p -H --HELP -? --H2 --HELP2 --?? --VERSION-ONLY "
    "--BUILD-ONLY --INFO)";

// Each search restarts one byte after the previous match, so overlapping matches count too: for
// text "aaa" and part "aa" the result is 2.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// One row of the table: the arguments and what the run must end with. Fields left at their
// defaults assert absence: an empty Out means nothing on standard output, zero Banners means no
// banner, and an empty Console means the console showed nothing.
struct OutcomeCase {
  const char* Why;
  std::vector<std::string> Args;
  // In this table 64 goes with the missing-parameter message, 65 with invalid words, 67 with an
  // incomplete option, 255 with help and 0 with runs that succeed.
  int Code;
  std::string Out = "";      // exact, or a text standard output must contain when OutHas is set
  bool OutHas = false;
  std::string Message = "";  // the report's message line; empty: no report
  int Banners = 0;           // banner title lines on standard error
  int BuildLines = 0;        // build-information lines on standard error
  bool BriefHelp = false;    // the brief help follows the report
  std::string Console = "";  // what the console device showed
  // Lets gtest name a failing row by its Why text instead of printing the struct's bytes.
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.Why; }
};

// The rows pin down precedence: an incomplete option outranks invalid words (67 over 65), a help
// option outranks both, and --version-only outranks --info. Every error row expects one banner and
// the brief help. Rows that read input expect "Ann\r\n", the line every run is fed, copied to
// standard output.
const OutcomeCase kCases[] = {
    {.Why = "no arguments: the missing-parameter error",
     .Args = {}, .Code = 64, .Message = kMissing, .Banners = 1, .BriefHelp = true},
    {.Why = "-b alone: one banner, then the missing-parameter error",
     .Args = {"-b"}, .Code = 64, .Message = kMissing, .Banners = 1, .BriefHelp = true},
    {.Why = "-v alone: banner with build line, once",
     .Args = {"-v"}, .Code = 64, .Message = kMissing, .Banners = 1, .BuildLines = 1,
     .BriefHelp = true},
    {.Why = "incomplete before invalid: only -q is named",
     .Args = {"-x", "-q", "-p", "Name"}, .Code = 67,
     .Message = "Incomplete Parameters Provided: -q ", .Banners = 1, .BriefHelp = true},
    {.Why = "-q -p Name: -q is incomplete",
     .Args = {"-q", "-p", "Name"}, .Code = 67, .Message = "Incomplete Parameters Provided: -q ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "-p -b: the banner option was matched first, -p is incomplete",
     .Args = {"-p", "-b"}, .Code = 67, .Message = "Incomplete Parameters Provided: -p ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "an extra word is invalid",
     .Args = {"-p", "x", "extra"}, .Code = 65, .Message = "Invalid Parameters Provided: extra ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "-x -p a b: both unclaimed words",
     .Args = {"-x", "-p", "a", "b"}, .Code = 65, .Message = "Invalid Parameters Provided: -x b ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "a spaced and an empty invalid argument are quoted",
     .Args = {"-p", "x", "a b", ""}, .Code = 65,
     .Message = "Invalid Parameters Provided: \"a b\" \"\" ", .Banners = 1, .BriefHelp = true},
    {.Why = "-prompt and --p are no forms of the prompt option",
     .Args = {"-prompt", "x"}, .Code = 65, .Message = "Invalid Parameters Provided: -prompt x ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "-i -x: info does not keep the error away",
     .Args = {"-i", "-x"}, .Code = 65, .Message = "Invalid Parameters Provided: -x ", .Banners = 1,
     .BriefHelp = true},
    {.Why = "--version-only -x",
     .Args = {"--version-only", "-x"}, .Code = 65, .Message = "Invalid Parameters Provided: -x ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "-x --error-delay: -x is invalid",
     .Args = {"-x", "--error-delay"}, .Code = 65, .Message = "Invalid Parameters Provided: -x ",
     .Banners = 1, .BriefHelp = true},
    {.Why = "--error-delay -x: -x is the option's value",
     .Args = {"--error-delay", "-x"}, .Code = 64, .Message = kMissing, .Banners = 1,
     .BriefHelp = true},
    {.Why = "-h: the full help",
     .Args = {"-h"}, .Code = 255, .Out = kFullHelp, .OutHas = true, .Banners = 1},
    {.Why = "-h -x: help keeps the error away",
     .Args = {"-h", "-x"}, .Code = 255, .Out = kFullHelp, .OutHas = true, .Banners = 1},
    {.Why = "-p -h: help keeps the incomplete -p away",
     .Args = {"-p", "-h"}, .Code = 255, .Out = kFullHelp, .OutHas = true, .Banners = 1},
    {.Why = "-h --version-only: help wins",
     .Args = {"-h", "--version-only"}, .Code = 255, .Out = kFullHelp, .OutHas = true, .Banners = 1},
    {.Why = "--??: extended help with the build line",
     .Args = {"--??"}, .Code = 255, .Out = kExtendedHelp, .OutHas = true, .Banners = 1,
     .BuildLines = 1},
    {.Why = "-h -v: extended help",
     .Args = {"-h", "-v"}, .Code = 255, .Out = kExtendedHelp, .OutHas = true, .Banners = 1,
     .BuildLines = 1},
    {.Why = "--version-only: the build line alone",
     .Args = {"--version-only"}, .Code = 0, .BuildLines = 1},
    {.Why = "--info --version-only: version-only wins",
     .Args = {"--info", "--version-only"}, .Code = 0, .BuildLines = 1},
    {.Why = "-i: banner and build line", .Args = {"-i"}, .Code = 0, .Banners = 1, .BuildLines = 1},
    {.Why = "-v -p Name: banner, build line, then the line input",
     .Args = {"-v", "-p", "Name"}, .Code = 0, .Out = "Ann\r\n", .Banners = 1, .BuildLines = 1,
     .Console = "Name"},
    {.Why = "-p Name -q: hidden input",
     .Args = {"-p", "Name", "-q"}, .Code = 0, .Out = "Ann\r\n", .Console = "Name\b\b\b\b"},
    {.Why = "--prompt:Hi counts as the prompt option",
     .Args = {"--prompt:Hi"}, .Code = 0, .Out = "Ann\r\n", .Console = "Hi"},
};

class OutcomeTest : public testing::TestWithParam<OutcomeCase> {};

// Every row is checked against all the outcomes, not only the fields it sets. So a row also proves
// that nothing it did not ask for reached standard output, the console or standard error.
TEST_P(OutcomeTest, EndsWithItsCodeAndItsTexts) {
  const OutcomeCase& c = GetParam();
  // Every run is offered the same typed line. Rows that read input check it reached standard
  // output, while error and help rows must leave the console showing nothing.
  ProgramRun run = RunProgram(c.Args, {"Ann\r\n"});
  EXPECT_EQ(run.Code, c.Code);
  // Help text is long, so help rows only require a marker line somewhere in standard output; every
  // other row compares it exactly.
  if (c.OutHas)
    EXPECT_NE(run.Out.find(c.Out), std::string::npos) << run.Out;
  else
    EXPECT_EQ(run.Out, c.Out);
  EXPECT_EQ(run.Console, c.Console);
  // Banner and build lines are counted rather than located, so a doubled banner or build line
  // fails the check, which the -b and -v rows guard against.
  EXPECT_EQ(Count(run.Err, kTitle), c.Banners) << run.Err;
  EXPECT_EQ(Count(run.Err, kBuildLine), c.BuildLines) << run.Err;
  if (c.Message.empty()) {
    EXPECT_EQ(Count(run.Err, kReport), 0) << run.Err;
  } else {
    // The message stands on a line of its own between two empty lines.
    EXPECT_EQ(Count(run.Err, "\r\n\r\n" + c.Message + "\r\n\r\n"), 1) << run.Err;
    // The report title must come before the message. If the title were missing, find would return
    // npos, which is larger than any position, so the check would fail.
    EXPECT_LT(run.Err.find(kReport), run.Err.find(c.Message));
  }
  // The brief help's closing line must appear exactly once on rows that ask for it and never on
  // help or successful runs.
  EXPECT_EQ(Count(run.Err, kBriefEnd), c.BriefHelp ? 1 : 0) << run.Err;
  if (c.BriefHelp) {
    // The brief help is the last thing written.
    const std::string end = std::string(kBriefEnd) + "\r\n";
    // Compares the last end.size() bytes of standard error with the brief help's closing line plus
    // its CRLF, so nothing may be written after the help.
    EXPECT_EQ(run.Err.compare(run.Err.size() - end.size(), end.size(), end), 0) << run.Err;
  }
}

// One test is instantiated per row of kCases.
INSTANTIATE_TEST_SUITE_P(Rows, OutcomeTest, testing::ValuesIn(kCases));

// An invalid word, an incomplete option, help, info and version-only must all leave the console
// unopened in both directions, even with a line waiting to be read.
TEST(OutcomeTest, ErrorOutcomesReadNothingFromTheConsole) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"-x"}, {"-q", "-p", "x"}, {"-h"}, {"-i"}, {"--version-only"}}) {
    ProgramRun run = RunProgram(args, {"Ann\r\n"});
    // Only the first argument is streamed, which is enough to tell these five cases apart.
    EXPECT_FALSE(Happened(run.Events, "open console in")) << args[0];
    EXPECT_FALSE(Happened(run.Events, "open console out")) << args[0];
  }
}

// Both spellings of the debug option turn on the beep and the full wait. With no key scripted, the
// wait runs all 30 pauses and writes one dot after the prompt for each.
TEST(OutcomeTest, DebugModeTurnsOnBeepAndWait) {
  for (const char* debug : {"--debug", "--debug-mode"}) {
    ProgramRun run = RunProgram({"-x", debug});
    EXPECT_EQ(run.Code, 65);
    EXPECT_EQ(run.Beeps, 1) << debug;
    EXPECT_EQ(run.Pauses, 30) << debug;
    EXPECT_NE(run.Err.find("Press Any Key to Continue..." + std::string(30, '.')),
              std::string::npos);
  }
}

// Separates the two effects: --audible-error only beeps, --error-delay only waits, and neither
// happens by default.
TEST(OutcomeTest, BeepAndWaitOnlyWhenAskedFor) {
  ProgramRun plain = RunProgram({"-x"});
  EXPECT_EQ(plain.Beeps, 0);
  EXPECT_EQ(plain.Pauses, 0);
  ProgramRun audible = RunProgram({"-x", "--audible-error"});
  EXPECT_EQ(audible.Beeps, 1);
  EXPECT_EQ(audible.Pauses, 0);
  ProgramRun delayed = RunProgram({"-x", "--error-delay"});
  EXPECT_EQ(delayed.Beeps, 0);
  EXPECT_EQ(delayed.Pauses, 30);
}

// Runs the same command twice. Equal standard error and a single banner in the second run show
// that RunProgram's reset carries nothing over from the first run.
TEST(OutcomeTest, TheFlowRunsAgainFromAFreshState) {
  ProgramRun first = RunProgram({"-b", "-p", "Name"}, {"Ann\r\n"});
  ProgramRun second = RunProgram({"-b", "-p", "Name"}, {"Ann\r\n"});
  EXPECT_EQ(first.Err, second.Err);
  EXPECT_EQ(Count(second.Err, kTitle), 1);
}

}  // namespace

namespace {

TEST(OutcomeTest, ExactlyAWrapOfInvalidArgumentsIsStillAnError) {
  // 65,536 invalid arguments would wrap a 16-bit count to 0.
  ProgramRun run = RunProgram(std::vector<std::string>(65536, "x"), {"Ann\r\n"});
  // A count wrapped to zero would let the run carry on as if the command line were valid. The
  // checks instead demand the invalid-parameter code, no output and no console read.
  EXPECT_EQ(run.Code, 65);
  EXPECT_EQ(run.Out, "");
  EXPECT_FALSE(Happened(run.Events, "open console in"));
}

}  // namespace

namespace {

// Standard error of an error run, byte for byte: banner, report, brief help.

std::string BannerLines() {
  // BuildDate is yyyy/mm/dd: characters 0-3 are the year, 5-6 the month and 8-9 the day. The
  // banner shows day, month name and year, so month digits 03 select kMonths[2], "Mar".
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string date(BuildDate);  // yyyy/mm/dd
  const std::string shown = date.substr(8, 2) + " " + kMonths[std::stoi(date.substr(5, 2)) - 1] +
                            " " + date.substr(0, 4);
  // The notice and attribution lines come from core/build_stamp.h, as do PlatformTag and
  // BuildDate, so this expected text follows whatever they hold. The final empty entry is the
  // blank line after the banner.
  return golden::Lines({"Quillet v1.2.0" + std::string(PlatformTag) + " (" + shown +
                            ") - Read a line of Input from the Windows Command-Line",
                        NoticeLine, AttributionLine, ""});
}

// Compares all of standard error byte for byte: the banner, then the report with the execution
// path and the command line as RunProgram built it, then the missing-parameter message, and last
// the brief help read from a golden file.
TEST(OutcomeTest, MissingParametersWriteBannerReportAndBriefHelp) {
  ProgramRun run = RunProgram({});
  EXPECT_EQ(run.Err, BannerLines() +
                         golden::Lines({
                             "Invalid or Incomplete Syntax!",
                             "",
                             "Execution Path ... D:\\Tools",
                             "You entered ...... Quillet",
                             "",
                             kMissing,
                             "",
                         }) +
                         golden::File("help_brief.txt"));
  EXPECT_EQ(run.Out, "");
}

TEST(OutcomeTest, TheWaitComesBetweenTheReportAndTheHelp) {
  // The fake reports a key during the third pause. The wait prompt therefore ends after three dots
  // and a line break, and sits between the report's last blank line and the brief help.
  ProgramRun run = RunProgram({"-x", "--error-delay"},
                              [](fake::State& m) { m.KeyDuringPause = 3; });
  EXPECT_EQ(run.Code, 65);
  EXPECT_EQ(run.Err, BannerLines() +
                         golden::Lines({
                             "Invalid or Incomplete Syntax!",
                             "",
                             "Execution Path ... D:\\Tools",
                             "You entered ...... Quillet -x --error-delay",
                             "",
                             "Invalid Parameters Provided: -x ",
                             "",
                             "Press Any Key to Continue..." "...",  // a key in the third pause
                             "",
                         }) +
                         golden::File("help_brief.txt"));
}

}  // namespace
