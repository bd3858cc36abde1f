// The syntax-error report: its lines, the re-binding of CoreOutput, the beep,
// and the wait with its dots, ended early by a key.
#include "core/report.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/state.h"
#include "core/textout.h"
#include "golden.h"
#include "platform/fake/fake_console.h"
#include "program_run.h"

namespace {

// Returns text joined times times; zero or a negative count gives an empty string.
std::string Repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Each test starts from a fresh fake machine whose program path and raw command line contain
// spaces. CoreStartup then runs so the report has both to print.
class Report : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::Machine().Arg0 = R"(D:\Program Files\Tools\Quillet.exe)";
    fake::Machine().RawCommandLine = R"("D:\Program Files\Tools\Quillet.exe"  -x  "a b")";
    CoreStartup();
  }
};

// The execution path is Arg0's directory, quoted because it holds a space. The raw command line is
// repeated exactly as typed, with its double spaces and quotes.
const std::string kReportLines = golden::Lines({
    "Invalid or Incomplete Syntax!",
    "",
    R"(Execution Path ... "D:\Program Files\Tools")",
    R"(You entered ...... "D:\Program Files\Tools\Quillet.exe"  -x  "a b")",
    "",
    "Invalid Parameters Provided: -x ",
    "",
});

// With neither delay nor beep, the report only writes standard error and causes no console event
// at all.
TEST_F(Report, WithoutDelayOrBeepIsSevenLines) {
  ShowSyntaxError("Invalid Parameters Provided: -x ", false, false);
  EXPECT_EQ(fake::Machine().StdErr, kReportLines);
  EXPECT_EQ(fake::Machine().StdOut, "");
  EXPECT_TRUE(fake::Machine().Events.empty());
}

// The dispatch hands a long list over as a part of its own, not copied into
// the message: the line written is the same.
TEST_F(Report, MessageInPartsMakesTheSameLine) {
  // A message given in two parts must produce the same line as the joined message.
  ShowSyntaxError({"Invalid Parameters Provided: ", "-x "}, false, false);
  EXPECT_EQ(fake::Machine().StdErr, kReportLines);
}

TEST_F(Report, BeepsThenWaitsUntilTheTimeIsUp) {
  ShowSyntaxError("Invalid Parameters Provided: -x ", true, true);
  EXPECT_EQ(fake::Machine().StdErr,
            kReportLines + golden::Lines({"Press Any Key to Continue..." + Repeated(".", 30), ""}));
  EXPECT_EQ(fake::Machine().StdOut, "");
  // The beep comes before key polling starts, and so before the wait prompt;
  // every pause is made while keys are polled.
  const std::vector<std::string>& events = fake::Machine().Events;
  // InOrder allows other events between these, so this only fixes their relative order.
  EXPECT_TRUE(InOrder(events, {"beep", "poll start", "pause", "poll stop"}));
  EXPECT_EQ(TimesHappened(events, "pause"), 30);
  // Polling is stopped last, after the final pause.
  EXPECT_EQ(events.back(), "poll stop");
}

TEST_F(Report, WaitsWithoutBeepWhenOnlyTheDelayIsAsked) {
  // A key seen in the third pause stops the wait after three dots.
  fake::Machine().KeyDuringPause = 3;
  ShowSyntaxError("Invalid Parameters Provided: -x ", true, false);
  EXPECT_EQ(fake::Machine().StdErr,
            kReportLines + golden::Lines({"Press Any Key to Continue......", ""}));
  // The key pressed in the third pause is seen by the poll after it.
  const std::vector<std::string>& events = fake::Machine().Events;
  EXPECT_TRUE(InOrder(events, {"poll start", "pause", "pause", "pause", "poll", "poll stop"}));
  EXPECT_EQ(TimesHappened(events, "pause"), 3);
  EXPECT_FALSE(Happened(events, "beep"));
}

TEST_F(Report, BeepsWithoutWaitWhenOnlyTheBeepIsAsked) {
  ShowSyntaxError("Invalid Parameters Provided: -x ", false, true);
  EXPECT_EQ(fake::Machine().StdErr, kReportLines);
  EXPECT_EQ(fake::Machine().Events, std::vector<std::string>{"beep"});
}

// After a report, CoreOutput stays bound to standard error, so help written later lands there. The
// last six bytes are "help\r\n".
TEST_F(Report, SendsCoreOutputToStandardErrorForTheRestOfTheRun) {
  ShowSyntaxError("m", false, false);
  WriteLine(CoreOutput, "help");
  EXPECT_EQ(fake::Machine().StdOut, "");
  EXPECT_EQ(fake::Machine().StdErr.substr(fake::Machine().StdErr.size() - 6), "help\r\n");
}

TEST_F(Report, AFailedWriteEndsTheRunBeforeBeepAndWait) {
  // The fake fails its second operation. The run must end through ProcessExit with the
  // stream-failure code before any beep or pause happens.
  fake::Machine().FailOperation = 2;
  try {
    ShowSyntaxError("m", true, true);
    FAIL() << "the report went on after a failed write";
  } catch (const fake::ProcessExit& exit) {
    EXPECT_EQ(exit.Code, plat::kStreamFailureExitCode);
  }
  EXPECT_EQ(fake::Machine().Beeps, 0);
  EXPECT_EQ(fake::Machine().Pauses, 0);
}

// KeyDuringPause is the 1-based pause in which a key arrives, or zero for none. Dots is both the
// number of dots expected after the prompt and the number of pauses.
struct WaitCase {
  const char* Why;
  std::int32_t Ticks;
  bool KeyTypedAhead;
  int KeyDuringPause;
  int Dots;
  friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.Why; }
};

// A key typed before the wait is discarded, so only a key during a pause ends it early. A tick
// count of zero or below still pauses once and writes one dot.
const WaitCase kWaitCases[] = {
    {"no key: every tick", 30, false, 0, 30},
    {"a key in the first pause", 30, false, 1, 1},
    {"a key in the 7th pause", 30, false, 7, 7},
    {"a key in the last pause", 30, false, 30, 30},
    {"type-ahead is discarded", 30, true, 0, 30},
    {"type-ahead is discarded, a later key counts", 30, true, 5, 5},
    {"no ticks still pause once", 0, false, 0, 1},
    {"negative ticks still pause once", -4, false, 0, 1},
};

class WaitForKey : public Report, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForKey, WritesOneDotPerPause) {
  const WaitCase& c = GetParam();
  fake::Machine().KeyPending = c.KeyTypedAhead;
  fake::Machine().KeyDuringPause = c.KeyDuringPause;
  WaitForKeyOrTimeout(c.Ticks, "Wait");
  EXPECT_EQ(fake::Machine().StdOut, golden::Lines({"Wait" + Repeated(".", c.Dots), ""}));
  EXPECT_EQ(fake::Machine().Pauses, c.Dots);
  // Polling must be off when the wait returns, whether a key or the timeout ended it.
  EXPECT_FALSE(fake::Machine().Polling);
}

INSTANTIATE_TEST_SUITE_P(Keys, WaitForKey, testing::ValuesIn(kWaitCases));

}  // namespace
