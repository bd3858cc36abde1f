// How a console read ends, and what a hidden read discards after its line,
// by the rules the Windows layer and the fake share.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/console_rules.h"
#include "program_run.h"

namespace {

// Cast once so rows and run.Code, both int, compare without conversions.
constexpr int kInterrupted = static_cast<int>(plat::kInterruptExitCode);
constexpr std::uint32_t kInvalidHandle = 6;  // ERROR_INVALID_HANDLE

// "half" is typed, then the next read ends as the call reports it.
struct ReadEndCase {
  const char* Why;
  bool Returns;
  std::uint32_t Error;
  int Code;
  std::string Out;
  friend void PrintTo(const ReadEndCase& c, std::ostream* os) { *os << c.Why; }
};

// The error decides, not the return value: both aborted rows give kInterrupted and no output,
// while a successful return with error 0 is the end of input, so "half" is handed over with a line
// end added. Any other error row ends with 217.
const ReadEndCase kReadEndCases[] = {
    {"Ctrl+C: the call fails with ERROR_OPERATION_ABORTED", false, plat::kOperationAborted,
     kInterrupted, ""},
    {"Ctrl+C with Ctrl+C disabled for the process: the call returns TRUE, still aborted", true,
     plat::kOperationAborted, kInterrupted, ""},
    {"no characters and no error: the input ended, what was typed is the line", true, 0, 0,
     "half\r\n"},
    {"a failed read: 217", false, kInvalidHandle, 217, ""},
};

class ReadEndTest : public testing::TestWithParam<ReadEndCase> {};

// Each row runs shown and hidden, and both must end the same way.
TEST_P(ReadEndTest, AnAbortedReadIsAnInterruptWhateverTheCallReturned) {
  const ReadEndCase& c = GetParam();
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    std::vector<std::string> args{"-p", "P: "};
    if (hidden) args.push_back("-q");
    // The lambda sets up the fake machine before the program runs.
    ProgramRun run = RunProgram(args, [&](fake::State& m) {
      m.ConsoleInput = {"half"};
      m.EndReadReturns = c.Returns;
      m.EndReadError = c.Error;
    });
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_FALSE(run.EchoOffAtEnd);
    // A default State carries the parent's mode, so equality shows the program restored it even
    // when the read was aborted.
    EXPECT_EQ(fake::Machine().InputMode, fake::State{}.InputMode) << "the parent's mode is back";
    // Only interrupts are checked for silence; the 217 row may write an error message.
    if (c.Code == kInterrupted) {
      EXPECT_EQ(run.Err, "");
      EXPECT_EQ(run.Console, "P: ") << "no backspaces: nothing was handed over";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadEndTest, testing::ValuesIn(kReadEndCases));

// ---- What arrives after a hidden line ----------------------------------------------

using Arrivals = std::vector<fake::State::Arrival>;

// Input arriving every 100 ms for `total` milliseconds: a paste that never
// ends, or a key held down.
Arrivals Stream(unsigned total) {
  // Arrivals at 100, 200, and so on up to total inclusive: Stream(250) gives two, at 100 and 200.
  Arrivals arrivals;
  for (unsigned at = 100; at <= total; at += 100) arrivals.push_back({at, "x"});
  return arrivals;
}

// Counts arrivals whose time is at or before the given time, the number expected to be discarded
// when discarding stops at that time.
std::size_t ArrivingBy(const Arrivals& arrivals, unsigned time) {
  std::size_t count = 0;
  for (const auto& arrival : arrivals) count += arrival.AfterMs <= time ? 1 : 0;
  return count;
}

// Late is what arrives after the line, each with its delay; Discarded is how many of those
// arrivals the hidden read should throw away.
struct LateCase {
  const char* Why;
  Arrivals Late;
  std::size_t Discarded;
  friend void PrintTo(const LateCase& c, std::ostream* os) { *os << c.Why; }
};

constexpr unsigned kQuiet = plat::kLateInputQuiet;

// The quiet time is measured from the previous arrival and the limit counts as within it: a gap of
// exactly kQuiet is still discarded (row two), while kQuiet + 1 lets the rest through, so only "a"
// goes (row three). The last row's count is computed with ArrivingBy so it follows whatever value
// kLateInputLimit has.
const LateCase kLateCases[] = {
    {"a second line in pieces, 0, 120 and 400 ms after the line: all discarded",
     {{0, "left"}, {120, "ov"}, {400, "er\r\n"}}, 3},
    {"a piece just within the quiet time of the one before is discarded",
     {{100, "a"}, {100 + kQuiet, "b"}, {100 + 2 * kQuiet, "c"}}, 3},
    {"once the input was quiet for the quiet time, what comes later stays for the next program",
     {{100, "a"}, {100 + kQuiet + 1, "b"}}, 1},
    {"input that never stops is discarded up to the limit, no longer",
     Stream(2 * plat::kLateInputLimit), ArrivingBy(Stream(2 * plat::kLateInputLimit),
                                                   plat::kLateInputLimit)},
};

class LateInputTest : public testing::TestWithParam<LateCase> {};

TEST_P(LateInputTest, AHiddenReadDiscardsWhatArrivesUntilTheInputIsQuiet) {
  const LateCase& c = GetParam();
  ProgramRun run = RunProgram({"-p", "P: ", "-q"}, [&](fake::State& m) {
    // Both chunks are queued before the read, so the second one is already waiting when the line
    // ends.
    m.ConsoleInput = {"s3cret\r\n", "typed at once\r\n"};
    m.LateInput = c.Late;
  });
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "s3cret\r\n");
  // NextChunk counts console chunks consumed, so 2 means the chunk queued with the line was taken
  // as well.
  EXPECT_EQ(fake::Machine().NextChunk, 2u) << "what came with the line is gone too";
  EXPECT_EQ(fake::Machine().LateInputDiscarded, c.Discarded);
  EXPECT_TRUE(InOrder(run.Events, {"read", "discard typed input", "restore mode"}))
      << "discarded while the typing is still hidden";
}

INSTANTIATE_TEST_SUITE_P(Rows, LateInputTest, testing::ValuesIn(kLateCases));

// No quiet-time wait on a shown read: the queued chunk and the late input are both left untouched.
TEST(LateInputTest, AShownReadLeavesWhatFollowsForTheNextProgram) {
  RunProgram({"-p", "P: "}, [](fake::State& m) {
    m.ConsoleInput = {"Ann\r\n", "dir\r\n"};
    m.LateInput = {{0, "cls\r\n"}};
  });
  EXPECT_EQ(fake::Machine().NextChunk, 1u);
  EXPECT_EQ(fake::Machine().LateInputDiscarded, 0u);
}

}  // namespace
