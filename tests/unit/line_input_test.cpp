// The line input: what reaches standard output and the console for scripted
// typing, and the order of the console operations of a hidden read.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

struct LineCase {
  const char* Why;
  std::vector<std::string> Typed;  // one chunk per console read
  std::string Expected;            // standard output
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Why; }
};

const std::string kLong(10000, 'x');

const LineCase kLineCases[] = {
    {"CR LF ends the line", {"Ann\r\n"}, "Ann\r\n"},
    {"a lone LF ends the line", {"Ann\n"}, "Ann\r\n"},
    {"a lone CR ends the line, the text after it is not read", {"Ann\rBob\r\n"}, "Ann\r\n"},
    {"Ctrl+Z ends the line", {"Ann\x1amore\r\n"}, "Ann\r\n"},
    {"Enter at once gives an empty line", {"\r\n"}, "\r\n"},
    {"a line over several reads", {"An", "n Lee\r\n"}, "Ann Lee\r\n"},
    {"a line longer than the read buffer, over several refills", {kLong + "\r\n"}, kLong + "\r\n"},
    {"end of input before a line end", {"Ann"}, "Ann\r\n"},
    {"end of input before any byte", {}, "\r\n"},
    {"bytes above 127 pass unchanged", {"Jos\xc3\xa9\r\n"}, "Jos\xc3\xa9\r\n"},
};

class LineReadTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineReadTest, WritesTheLineAndALineEnd) {
  ProgramRun run = RunProgram({"-p", "Name: "}, GetParam().Typed);
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, GetParam().Expected);
  EXPECT_EQ(run.Console, "Name: ");
  EXPECT_EQ(run.Err, "");
}

INSTANTIATE_TEST_SUITE_P(Rows, LineReadTest, testing::ValuesIn(kLineCases));

TEST(LineInputTest, LongLineNeedsSeveralReads) {
  ProgramRun run = RunProgram({"-p", "Name: "}, {kLong + "\r\n"});
  // 10,002 bytes through a 4,096-byte buffer: three reads.
  EXPECT_EQ(TimesHappened(run.Events, "read"), 3);
}

TEST(LineInputTest, EveryBlockTheLineGrowsIntoIsLocked) {
  RunProgram({"-q"}, {kLong + "\r\n"});
  // The last block alone holds the line and its line end.
  EXPECT_GE(fake::Machine().LockedBytes, kLong.size() + 2);
}

TEST(LineInputTest, HiddenReadSwitchesEchoOffBeforeThePromptAndBackAfterTheLine) {
  ProgramRun run = RunProgram({"-p", "Enter the password: ", "-q"}, {"s3cret\r\n"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "s3cret\r\n");
  EXPECT_EQ(run.Console, "Enter the password: " + std::string(20, '\b'));
  // Console input opened and typing hidden, then the prompt; what was typed
  // after the line discarded while the typing is still hidden, and the mode
  // restored right after the read, then the backspaces.
  EXPECT_TRUE(InOrder(run.Events, {"open console in", "hide typing", "prompt", "read",
                                   "discard typed input", "restore mode", "mark hidden line end"}));
  EXPECT_FALSE(run.EchoOffAtEnd);
}

TEST(LineInputTest, VisibleReadSetsItsModeAndPutsItBack) {
  ProgramRun run = RunProgram({"-p", "Name: "}, {"Ann\r\n"});
  EXPECT_TRUE(InOrder(run.Events, {"show typing", "prompt", "read", "restore mode"}));
  EXPECT_FALSE(Happened(run.Events, "discard typed input"));
  EXPECT_FALSE(Happened(run.Events, "mark hidden line end"));
}

struct PromptCase {
  const char* Why;
  std::vector<std::string> Args;
  std::string Console;
  bool Hidden;
  friend void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.Why; }
};

const PromptCase kPromptCases[] = {
    {"empty prompt: nothing written, line read with echo", {"-p", ""}, "", false},
    {"prompt as the last argument: empty value", {"-p"}, "", false},
    {"empty prompt, hidden: no prompt and no backspaces", {"-p", "", "-q"}, "", true},
    {"quiet alone: hidden read without a prompt", {"-q"}, "", true},
    {"quiet with a word: the word is its ignored value", {"-q", "word"}, "", true},
    {"prompt -q: the prompt is -q and the input hidden", {"-p", "-q"}, "-q\b\b", true},
    {"attached prompt", {"--prompt=Hi there"}, "Hi there", false},
    {"default and mask are accepted and ignored", {"-d", "x", "-m", "*", "-p", "Name"}, "Name",
     false},
};

class PromptTest : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptTest, ConsoleShowsThePromptAndReadsTheLine) {
  ProgramRun run = RunProgram(GetParam().Args, {"Ann\r\n"});
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(run.Out, "Ann\r\n");
  EXPECT_EQ(run.Console, GetParam().Console);
  const bool hidden = GetParam().Hidden;
  EXPECT_TRUE(InOrder(run.Events, {hidden ? "hide typing" : "show typing", "read", "restore mode"}));
  EXPECT_EQ(Happened(run.Events, "prompt"), !GetParam().Console.empty());
  EXPECT_EQ(Happened(run.Events, "discard typed input"), hidden);
  EXPECT_FALSE(run.EchoOffAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Rows, PromptTest, testing::ValuesIn(kPromptCases));

TEST(LineInputTest, NeitherPromptNorQuietOpensTheConsoleAndReadsNothing) {
  ProgramRun run = RunProgram({}, {"Ann\r\n"});
  EXPECT_EQ(run.Code, 64);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Console, "");
  EXPECT_EQ(run.Events, std::vector<std::string>{"open console out"});
}

// ---- The console input mode ----------------------------------------------------

constexpr std::uint32_t kProcessed = 0x1, kLine = 0x2, kEcho = 0x4, kVtInput = 0x200;

struct ModeCase {
  const char* Why;
  std::uint32_t Parent;
  bool Hidden;
  std::uint32_t AtRead;
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.Why; }
};

const ModeCase kModeCases[] = {
    {"a new console's mode, shown", 0x1F7, false, 0x1F7},
    {"a new console's mode, hidden: echo off alone", 0x1F7, true, 0x1F3},
    {"virtual-terminal input left on: off for the read", 0x2F7, true, 0xF3},
    {"a raw parent: line editing and Ctrl+C handling back", 0x0, false, 0x7},
    {"echo left off by the parent: on for a shown read", 0x1F3, false, 0x1F7},
};

class ReadModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ReadModeTest, ReadsInItsOwnModeAndPutsTheParentsBack) {
  ProgramRun run = RunProgram(
      GetParam().Hidden ? std::vector<std::string>{"-p", "P: ", "-q"} : std::vector<std::string>{"-p", "P: "},
      [](fake::State& m) {
        m.ConsoleInput = {"Ann\r\n"};
        m.InputMode = GetParam().Parent;
      });
  EXPECT_EQ(run.Code, 0);
  EXPECT_EQ(fake::Machine().ModeAtRead, GetParam().AtRead);
  EXPECT_EQ(fake::Machine().InputMode, GetParam().Parent);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadModeTest, testing::ValuesIn(kModeCases));

// Whatever the parent left (every combination of the mode bits): line input
// and processed input on, virtual-terminal input off, echo as asked, every
// other bit kept, and the whole mode put back.
TEST(LineReadModeTest, EveryParentModeGivesAReadThatEditsAndHandlesCtrlC) {
  for (std::uint32_t parent = 0; parent < 0x400; ++parent) {
    for (bool hidden : {false, true}) {
      SCOPED_TRACE(testing::Message() << "parent 0x" << std::hex << parent << (hidden ? " hidden" : ""));
      RunProgram(hidden ? std::vector<std::string>{"-q"} : std::vector<std::string>{"-p", ""},
                 [&](fake::State& m) {
                   m.ConsoleInput = {"Ann\r\n"};
                   m.InputMode = parent;
                 });
      const std::uint32_t atRead = fake::Machine().ModeAtRead;
      EXPECT_EQ(atRead & (kProcessed | kLine | kVtInput), kProcessed | kLine);
      EXPECT_EQ((atRead & kEcho) != 0, !hidden);
      const std::uint32_t others = ~(kProcessed | kLine | kEcho | kVtInput);
      EXPECT_EQ(atRead & others, parent & others);
      EXPECT_EQ(fake::Machine().InputMode, parent);
    }
  }
}

struct ModeFailureCase {
  const char* Why;
  std::vector<std::string> Args;
  int Code;
  std::string Out;
};

TEST(LineReadModeTest, AHiddenReadThatCannotHideDoesNotReadAShownOneDoes) {
  const ModeFailureCase cases[] = {
      {"hidden: 217, nothing read", {"-p", "P: ", "-q"}, 217, ""},
      {"shown: the line is read all the same", {"-p", "P: "}, 0, "Ann\r\n"},
  };
  for (const ModeFailureCase& c : cases) {
    SCOPED_TRACE(c.Why);
    ProgramRun run = RunProgram(c.Args, [](fake::State& m) {
      m.ConsoleInput = {"Ann\r\n"};
      m.ModeCallsFail = true;
    });
    EXPECT_EQ(run.Code, c.Code);
    EXPECT_EQ(run.Out, c.Out);
    EXPECT_EQ(Happened(run.Events, "read"), c.Code == 0);
  }
  EXPECT_EQ(RunProgram({"-q"}, [](fake::State& m) { m.ModeCallsFail = true; }).Err,
            "Quillet: hide the typing on console input device: Input/output error\r\n");
}

// ---- After the line ---------------------------------------------------------------

// A pasted second line stays in the console's input after a shown read (the
// next program reads it, as a person would expect), but not after a hidden
// one: it could be the rest of a password.
TEST(LineInputTest, WhatFollowsAHiddenLineIsDiscardedAShownLineKeepsIt) {
  RunProgram({"-p", "P: ", "-q"}, {"s3cret\r\n", "dir\r\n"});
  EXPECT_EQ(fake::Machine().NextChunk, 2u) << "nothing left for the next program";
  EXPECT_EQ(fake::Machine().ConsoleInput[1], std::string(5, '\0')) << "and wiped";
  RunProgram({"-p", "P: "}, {"Ann\r\n", "dir\r\n"});
  EXPECT_EQ(fake::Machine().NextChunk, 1u);
}

// A line that the output code page cannot carry unchanged never reaches the
// script: not even the part read before the character.
TEST(LineInputTest, ALineTheCodePageCannotCarryEndsWith217AndNothingOnStandardOutput) {
  ProgramRun run = RunProgram({"-p", "P: ", "-q"}, [](fake::State& m) {
    m.ConsoleInput = {"pass", "word\r\n"};
    m.UnrepresentableChunk = 1;
    m.OutputCodePage = 850;
  });
  EXPECT_EQ(run.Code, 217);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err,
            "Quillet: write the line in code page 850: it holds a character that this code page "
            "lacks; switch the console to UTF-8 and run again (cmd: \"chcp 65001\"; "
            "PowerShell: \"[Console]::OutputEncoding = [System.Text.Encoding]::UTF8\")\r\n");
  EXPECT_EQ(run.Console, "P: ") << "no backspaces: the line was never handed over";
  EXPECT_FALSE(run.EchoOffAtEnd);
}

}  // namespace
