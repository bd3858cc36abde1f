// The line read on a real terminal through its whole life: started from the
// background, handed more than one line at once, handed very long lines,
// edited with the terminal's own keys, and watched by other processes while
// it holds a secret.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty.h"

namespace {

using namespace e2e;

std::vector<std::string> ReadArgs(bool hidden, const std::string& prompt) {
  std::vector<std::string> args = {"-p", prompt};
  if (hidden) args.push_back("-q");
  return args;
}

// A shell command line that runs the program with these arguments.
std::string ShellCommand(const std::vector<std::string>& args) {
  std::string line = "'" + kExe + "'";
  for (const std::string& a : args) line += " '" + a + "'";
  return line;
}

// ---- No prompt and no read from the background ----------------------------------

enum class Launch {
  UnderTimeout,  // `timeout` from a shell: a process group of its own, not the foreground
  Orphaned,      // a background group that no shell can bring back
};

struct BackgroundCase {
  const char* Why;
  bool Hidden;
  Launch How;
  const char* Stdout;
  const char* Stderr;
  friend void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.Why; }
};

const BackgroundCase kBackground[] = {
    {"hidden read under timeout: stopped until timeout ends it", true, Launch::UnderTimeout,
     "rc=124\n", ""},
    {"visible read under timeout: the same", false, Launch::UnderTimeout, "rc=124\n", ""},
    {"hidden read in an orphaned group: refused", true, Launch::Orphaned, "",
     "quillet: hide the typing on console input device /dev/tty: Input/output error (the "
     "terminal belongs to another process group)\n"},
    {"visible read in an orphaned group: refused", false, Launch::Orphaned, "",
     "quillet: set the modes of console input device /dev/tty: Input/output error (the "
     "terminal belongs to another process group)\n"},
};

class BackgroundTest : public testing::TestWithParam<BackgroundCase> {};

TEST_P(BackgroundTest, NeverPromptsNorTouchesTheModes) {
  const BackgroundCase& c = GetParam();
  const std::vector<std::string> args = ReadArgs(c.Hidden, "Password: ");
  pty::Options options;
  if (c.How == Launch::UnderTimeout) {
    options.Argv = {"/bin/sh", "-c", "timeout 2 " + ShellCommand(args) + "; echo \"rc=$?\""};
  } else {
    options = WithArgs(args);
    options.ForegroundHolder = true;
    options.StartInBackground = true;
  }
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), c.How == Launch::UnderTimeout ? "exit 0" : "exit 217");
  EXPECT_EQ(r.Terminal, "") << "no prompt";
  EXPECT_EQ(r.Stdout, c.Stdout);
  EXPECT_EQ(r.Stderr, c.Stderr);
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

INSTANTIATE_TEST_SUITE_P(Rows, BackgroundTest, testing::ValuesIn(kBackground));

// ---- What follows the line ---------------------------------------------------------

struct TypeAheadCase {
  const char* Why;
  bool Hidden;
  const char* NextReader;  // what a shell's read after the program gets
  friend void PrintTo(const TypeAheadCase& c, std::ostream* os) { *os << c.Why; }
};

const TypeAheadCase kTypeAhead[] = {
    {"hidden: the second line pasted is discarded", true, "next=[later]\n"},
    {"visible: the second line stays for the next reader", false, "next=[battery-staple]\n"},
};

class TypeAheadTest : public testing::TestWithParam<TypeAheadCase> {};

TEST_P(TypeAheadTest, TwoLinesPastedAtOnce) {
  const TypeAheadCase& c = GetParam();
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  ShellCommand(ReadArgs(c.Hidden, "P: ")) + "; read -r next; echo \"next=[$next]\""};
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "P: "));
  pty::Type(session, "correct-horse\rbattery-staple\r");
  ASSERT_TRUE(pty::WaitForText(session, pty::Where::Stdout, "correct-horse\n"));
  // Once the program has given the terminal back, a line typed later reaches
  // the shell's read unless an earlier one is still waiting.
  ASSERT_TRUE(WaitForModes(session, LineMode));
  pty::Type(session, "later\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, std::string("correct-horse\n") + c.NextReader);
}

INSTANTIATE_TEST_SUITE_P(Rows, TypeAheadTest, testing::ValuesIn(kTypeAhead));

// Typed while the program could not read (stopped here), the rest of a
// secret would reach the shell when a signal ends the run.
// Waits until the process is stopped (state T in /proc/<pid>/stat): a stop
// signal takes effect some time after kill() returns.
bool WaitUntilStopped(pid_t pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    if (name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'T') return true;
    ::usleep(10000);
  }
  return false;
}

// Waits until the process has ended (a zombie, or reaped).
bool WaitUntilGone(pid_t pid) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const std::size_t name = line.rfind(')');
    if (name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z') return true;
    ::usleep(10000);
  }
  return false;
}

TEST(TypeAheadAtAnEarlyEnd, WhatAHiddenReadLeftUnreadIsDiscarded) {
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  ShellCommand(ReadArgs(true, "P: ")) + "; read -r next; echo \"next=[$next]\""};
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "P: "));
  std::ifstream children("/proc/" + std::to_string(session.Pid) + "/task/" +
                         std::to_string(session.Pid) + "/children");
  pid_t reader = -1;
  ASSERT_TRUE(children >> reader) << "the program is the shell's child";
  ASSERT_EQ(::kill(reader, SIGSTOP), 0);
  ASSERT_TRUE(WaitUntilStopped(reader)) << "typed while it cannot read";
  pty::Type(session, "rest-of-secret\r");
  ASSERT_TRUE(pty::WaitForQueuedInput(session, 15)) << "the bytes are in the terminal's input";
  ASSERT_EQ(::kill(reader, SIGTERM), 0);
  ASSERT_EQ(::kill(reader, SIGCONT), 0);
  ASSERT_TRUE(WaitForModes(session, LineMode));
  pty::Type(session, "later\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "next=[later]\n");
}

// ---- Long lines ----------------------------------------------------------------------

struct LongLineCase {
  const char* Why;
  bool Hidden;
  std::string Piece;
  std::size_t Count;
  friend void PrintTo(const LongLineCase& c, std::ostream* os) { *os << c.Why; }
};

const LongLineCase kLongLines[] = {
    {"100,000 bytes hidden", true, "0123456789abcdefghijklmnopqrstuvwxyz-_", 2632},
    {"20,000 bytes visible", false, "The quick brown fox. ", 953},
    {"2,100 two-byte characters hidden", true, "\xc3\xa9", 2100},
};

class LongLineTest : public testing::TestWithParam<LongLineCase> {};

TEST_P(LongLineTest, ArrivesWhole) {
  const LongLineCase& c = GetParam();
  std::string line;
  for (std::size_t i = 0; i < c.Count; ++i) line += c.Piece;
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs(ReadArgs(c.Hidden, "Token: "))));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Token: "));
  pty::Type(session, line + "\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout.size(), line.size() + 1);
  EXPECT_TRUE(r.Stdout == line + "\n") << "the line arrived changed";
  if (!c.Hidden) {
    EXPECT_TRUE(r.Terminal == "Token: " + line + "\r\n") << "the echo differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, LongLineTest, testing::ValuesIn(kLongLines));

// ---- Editing keys ----------------------------------------------------------------------

struct EditCase {
  const char* Why;
  std::string Typed;
  // Typed once the program waits for a literal byte (Ctrl+V), when not empty:
  // the terminal turns a signal key into a signal as soon as it arrives.
  std::string Then;
  std::string Line;  // standard output
  std::string Echo;  // what a visible read shows after its prompt
  std::string HiddenLine = "";  // standard output of a hidden read, when not Line
};

const EditCase kEdits[] = {
    {"DEL erases an ASCII character", "abc\x7f" "d\r", "", "abd\n", "abc\b \bd\r\n"},
    {"BS erases too", "abc\x08" "d\r", "", "abd\n", "abc\b \bd\r\n"},
    {"erase takes a whole two-byte character", "caf\xc3\xa9\x7f" "e\r", "", "cafe\n",
     "caf\xc3\xa9\b \be\r\n"},
    {"erase takes one byte of a broken character", "ab\xa9\x7f\r", "", "ab\n", "ab\xa9\b \b\r\n"},
    {"kill removes the line typed so far", "wrong\x15right\r", "", "right\n",
     "wrong\b \b\b \b\b \b\b \b\b \bright\r\n"},
    {"word erase removes the last word", "one two\x17three\r", "", "one three\n",
     "one two\b \b\b \b\b \bthree\r\n"},
    {"word erase takes the blanks, then the word, and stops at punctuation", "foo-bar  \x17\r", "",
     "foo-\n", "foo-bar  \b \b\b \b\b \b\b \b\b \b\r\n"},
    {"Ctrl+R shows the line again on a line of its own; unseen, it is a byte of the line",
     "ab\x12" "c\r", "", "abc\n", "ab^R\r\nabc\r\n", "ab\x12" "c\n"},
    {"Ctrl+V makes DEL a byte of the line", "ab\x16\x7f\r", "", "ab\x7f\n", "ab^\b^?\r\n"},
    {"Ctrl+V Ctrl+Z gives byte 26, which ends the line", "ab\x16", "\x1a", "ab\n",
     "ab^\b^Z\r\n"},
    {"Ctrl+V Ctrl+S gives byte 19 instead of stopping the output", "ab\x16", "\x13" "c\r",
     "ab\x13" "c\n", "ab^\b^Sc\r\n"},
    {"Ctrl+V Ctrl+Q gives byte 17", "ab\x16", "\x11" "c\r", "ab\x11" "c\n", "ab^\b^Qc\r\n"},
    {"Ctrl+D at the start ends the input: an empty line", "\x04", "", "\n", ""},
    {"Ctrl+D after text hands it over: erase no longer reaches it", "abc\x04\x7f" "def\r", "",
     "abcdef\n", "abcdef\r\n"},
    {"Ctrl+D twice after text ends the input with that text", "abc\x04\x04", "", "abc\n", "abc"},
};

// A row of a table run once hidden and once visible.
template <typename Row>
struct HiddenOrVisible {
  Row Case;
  bool Hidden;
  friend void PrintTo(const HiddenOrVisible& r, std::ostream* os) {
    *os << (r.Hidden ? "hidden: " : "visible: ") << r.Case.Why;
  }
};

template <typename Row, std::size_t N>
std::vector<HiddenOrVisible<Row>> HiddenAndVisible(const Row (&rows)[N]) {
  std::vector<HiddenOrVisible<Row>> runs;
  for (bool hidden : {true, false})
    for (const Row& row : rows) runs.push_back({row, hidden});
  return runs;
}

using EditRun = HiddenOrVisible<EditCase>;

class EditTest : public testing::TestWithParam<EditRun> {};

TEST_P(EditTest, EditsAsTheTerminalWould) {
  const EditCase& c = GetParam().Case;
  const bool hidden = GetParam().Hidden;
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs(ReadArgs(hidden, "Line: "))));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Line: "));
  pty::Type(session, c.Typed);
  if (!c.Then.empty()) {
    ASSERT_TRUE(WaitForModes(session, [](const termios& m) {
      return m.c_cc[VSUSP] == _POSIX_VDISABLE && (m.c_iflag & IXON) == 0;
    })) << "the signal keys and the flow keys are off while a literal byte is awaited";
    pty::Type(session, c.Then);
  }
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, hidden && !c.HiddenLine.empty() ? c.HiddenLine : c.Line);
  EXPECT_EQ(r.Terminal, "Line: " + (hidden ? "\r\n" : c.Echo));
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

INSTANTIATE_TEST_SUITE_P(Rows, EditTest, testing::ValuesIn(HiddenAndVisible(kEdits)));

// Editing keys may be printable (stty erase '#' kill '@'): typed in one
// write with the plain bytes around them, they still edit instead of joining
// the line.
TEST(PrintableEditingKeys, EditInsideATypedRun) {
  for (const bool hidden : {true, false}) {
    pty::Options options = WithArgs(ReadArgs(hidden, "Line: "));
    options.AdjustModes = [](termios& m) {
      m.c_cc[VERASE] = '#';
      m.c_cc[VKILL] = '@';
    };
    pty::Session session;
    ASSERT_TRUE(pty::Start(session, options));
    ASSERT_TRUE(pty::WaitForTerminal(session, "Line: "));
    pty::Type(session, "wrong@abcx#d\r");
    Result r = Finish(session);

    EXPECT_EQ(pty::Describe(r.Outcome), "exit 0") << hidden;
    EXPECT_EQ(r.Stdout, "abcd\n") << hidden;
  }
}

// A terminal that an earlier program left without canonical mode and with
// VMIN 0 would make a plain read return at once with nothing.
TEST(TerminalLeftRaw, TheReadStillWaitsForTheLine) {
  pty::Options options = WithArgs({"-p", "Pass: ", "-q"});
  options.AdjustModes = [](termios& m) {
    m.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    m.c_cc[VMIN] = 0;
    m.c_cc[VTIME] = 0;
  };
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Pass: "));
  ASSERT_TRUE(pty::WaitForBlockedRead(session)) << "it ended without a line";
  pty::Type(session, "late\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "late\n");
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

// SIGCONT without a stop before it (kill -CONT) interrupts the read, which
// goes on: the screen has not moved, so the prompt is not written again.
TEST(ContinueSignal, WithoutAStopChangesNothing) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-p", "Secret: ", "-q"})));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Secret: "));
  ASSERT_TRUE(pty::WaitForBlockedRead(session));
  pty::Signal(session, SIGCONT);
  pty::Type(session, "x\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "x\n");
  EXPECT_EQ(r.Terminal, "Secret: \r\n");
}

// ---- The editing follows the terminal's own ------------------------------------------

// The same keys typed into the kernel's canonical line editing (a shell's
// read, with the prompt written to the terminal so that the terminal knows
// the column) and into a visible read show the same and give the same line.
struct KernelCase {
  const char* Why;
  void (*Modes)(termios&);
  std::string Typed;
  friend void PrintTo(const KernelCase& c, std::ostream* os) { *os << c.Why; }
};

const KernelCase kKernelCases[] = {
    {"tabs, then kill erases back over them", [](termios&) {}, "a\t\tb\x15" "c\r"},
    {"erase over a tab after the prompt's column", [](termios&) {}, "ab\tc\x7f\x7f\x7f" "d\r"},
    {"word erase over a tab", [](termios&) {}, "x\ty\x17\x17z\r"},
    {"word erase with -echoe still erases on the screen",
     [](termios& m) { m.c_lflag &= ~static_cast<tcflag_t>(ECHOE); }, "one two\x17three\r"},
    {"erase with -echoe shows the erase key",
     [](termios& m) { m.c_lflag &= ~static_cast<tcflag_t>(ECHOE); }, "abc\x7f\x7f" "d\r"},
    {"word erase with echoprt", [](termios& m) { m.c_lflag |= ECHOPRT; }, "one two\x17three\r"},
    {"erase and kill with echoprt", [](termios& m) { m.c_lflag |= ECHOPRT; },
     "abc\x7f\x7f" "d\x15" "ef\r"},
    {"a control byte erased with -echoctl", [](termios& m) { m.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL); },
     "a\x16\x01\tb\x7f\x7f\x7f" "c\r"},
    {"reprint", [](termios&) {}, "ab\x12" "c\r"},
    {"a tab after a reprint, erased from the column of the new line", [](termios&) {},
     "ab\x12\t\x7f" "c\r"},
    {"a tab after a kill that shows only the key, erased from where the new text began",
     [](termios& m) { m.c_lflag &= ~static_cast<tcflag_t>(ECHOK | ECHOCTL); },
     "_\x15-a\t\x7f" "c\r"},
};

class KernelEditTest : public testing::TestWithParam<KernelCase> {};

TEST_P(KernelEditTest, ShowsAndGivesWhatTheTerminalWould) {
  const KernelCase& c = GetParam();
  auto run = [&c](std::vector<std::string> argv) {
    pty::Options options;
    options.Argv = std::move(argv);
    options.AdjustModes = c.Modes;
    pty::Session session;
    EXPECT_TRUE(pty::Start(session, options));
    EXPECT_TRUE(pty::WaitForTerminal(session, "Line: "));
    EXPECT_TRUE(pty::WaitForBlockedRead(session));
    pty::Type(session, c.Typed);
    Result r = Finish(session);
    EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
    return r;
  };
  const Result kernel =
      run({"/bin/sh", "-c", "printf 'Line: ' >/dev/tty; IFS= read -r l; printf '%s\\n' \"$l\""});
  const Result ours = run({kExe, "-p", "Line: "});
  EXPECT_EQ(ours.Terminal, kernel.Terminal);
  EXPECT_EQ(ours.Stdout, kernel.Stdout);
}

INSTANTIATE_TEST_SUITE_P(Rows, KernelEditTest, testing::ValuesIn(kKernelCases));

// ---- Keys typed before the prompt --------------------------------------------------

struct EarlyTypingCase {
  const char* Why;
  bool Hidden;
  std::string TypeAhead;  // typed before the program starts
  int Queued;             // bytes of it the terminal holds as finished input
  std::string Typed;      // once the prompt shows
  const char* Stdout;     // the program's line, then what a shell's read after it gets
  friend void PrintTo(const EarlyTypingCase& c, std::ostream* os) { *os << c.Why; }
};

const EarlyTypingCase kEarlyTyping[] = {
    {"hidden: a line typed before the prompt is thrown away", true, "early\r", 6, "pw\r",
     "pw\nnext=[later]\n"},
    {"visible: text handed over with Ctrl+D starts the line, without a NUL", false, "abc\x04", 3,
     "def\r", "abcdef\nnext=[later]\n"},
    {"visible: Ctrl+D alone ends the input", false, "\x04", 0, "", "\nnext=[later]\n"},
    {"visible: a finished line is the line, the next one stays", false, "one\rtwo\r", 8, "",
     "one\nnext=[two]\n"},
};

class EarlyTypingTest : public testing::TestWithParam<EarlyTypingCase> {};

TEST_P(EarlyTypingTest, MeansWhatItMeantOrIsGone) {
  const EarlyTypingCase& c = GetParam();
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  ShellCommand(ReadArgs(c.Hidden, "P: ")) + "; read -r next; echo \"next=[$next]\""};
  options.TypeAhead = c.TypeAhead;
  options.TypeAheadQueued = c.Queued;
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "P: "));
  pty::Type(session, c.Typed);
  const std::string stdoutText = c.Stdout;
  ASSERT_TRUE(pty::WaitForText(session, pty::Where::Stdout, stdoutText.substr(0, stdoutText.find('\n') + 1)));
  ASSERT_TRUE(WaitForModes(session, LineMode));
  pty::Type(session, "later\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, c.Stdout);
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlyTypingTest, testing::ValuesIn(kEarlyTyping));

// ---- Stopped and continued in an interactive shell ---------------------------------

enum class StopBy { Key, Signal };

struct StopCase {
  const char* Why;
  std::vector<std::string> Shell;  // an interactive shell, with the prompt "sh> "
  pty::Where Notices;              // where the shell writes its prompt and job reports
  const char* Stopped;             // its report of a stopped job
  bool KeepsModes;                 // it reads commands without changing the modes
  StopBy How;
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.Why; }
};

const std::vector<std::string> kBash = {"env", "PS1=sh> ", "/bin/bash", "--norc", "--noprofile",
                                        "--noediting", "-i"};
const std::vector<std::string> kZsh = {"env", "PS1=sh> ", "/usr/bin/zsh", "-f", "-i"};

const StopCase kStops[] = {
    {"bash: Ctrl+Z, then fg", kBash, pty::Where::Stderr, "Stopped", true, StopBy::Key},
    {"bash: kill -STOP, then fg", kBash, pty::Where::Stderr, "Stopped", true, StopBy::Signal},
    {"zsh: Ctrl+Z, then fg", kZsh, pty::Where::Terminal, "suspended", false, StopBy::Key},
    {"zsh: kill -STOP, then fg", kZsh, pty::Where::Terminal, "suspended", false, StopBy::Signal},
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Waits until the terminal has shown `part` `count` times.
bool WaitForCount(pty::Session& session, const std::string& part, std::size_t count) {
  for (int i = 0; i < 1000 && Count(session.Terminal, part) < count; ++i)
    pty::Collect(session, 10ms);
  return Count(session.Terminal, part) >= count;
}

class StopTest : public testing::TestWithParam<StopCase> {};

// What was typed before the stop is gone: after fg the prompt shows again and
// the whole secret is typed anew, unseen.
TEST_P(StopTest, AHiddenReadStartsOverUnseen) {
  const StopCase& c = GetParam();
  if (::access(c.Shell[2].c_str(), X_OK) != 0) GTEST_SKIP() << "needs " << c.Shell[2];
  TempDir dir;
  const fs::path out = dir.Path / "out";
  pty::Options options;
  options.Argv = c.Shell;
  pty::Session shell;
  ASSERT_TRUE(pty::Start(shell, options));
  ASSERT_TRUE(pty::WaitForText(shell, c.Notices, "sh> "));
  // The prompt is put together by the shell, so that its echo of the command
  // line does not count as the prompt showing.
  pty::Type(shell, "P=Sec; '" + kExe + "' -p \"${P}ret: \" -q >'" + out.string() + "'\r");
  ASSERT_TRUE(pty::WaitForTerminal(shell, "Secret: "));
  ASSERT_TRUE(WaitForModes(shell, [](const termios& m) { return !Echoes(m); }));
  const pid_t reader = pty::WaitForChild(shell, shell.Pid);
  ASSERT_GT(reader, 0);
  const long long before = pty::BytesRead(shell, reader);
  pty::Type(shell, "abc");
  ASSERT_TRUE(pty::WaitForBytesRead(shell, before, 3, 10s, reader)) << "the read has the first part";

  if (c.How == StopBy::Key)
    pty::Type(shell, "\x1a");
  else
    ASSERT_EQ(::kill(reader, SIGSTOP), 0);
  ASSERT_TRUE(pty::WaitForText(shell, c.Notices, c.Stopped));
  if (c.KeepsModes) {
    ASSERT_TRUE(WaitForModes(shell, [](const termios& m) { return Echoes(m) && LineMode(m); }))
        << "stopped, the shell has an echoing terminal";
  }

  pty::Type(shell, "fg; echo \"rc=$?\"\r");
  ASSERT_TRUE(WaitForCount(shell, "Secret: ", 2)) << "the prompt shows again: " << shell.Terminal;
  ASSERT_TRUE(WaitForModes(shell, [](const termios& m) { return !Echoes(m) && !LineMode(m); }));
  const std::size_t typedFrom = shell.Terminal.size();
  pty::Type(shell, "xyz\r");
  ASSERT_TRUE(pty::WaitForText(shell, pty::Where::Stdout, "rc="));
  pty::WaitForText(shell, pty::Where::Stdout, "\n");
  EXPECT_EQ(ReadFile(out), "xyz\n") << "the line starts over";
  EXPECT_EQ(shell.Terminal.find("xyz", typedFrom), std::string::npos) << shell.Terminal;
  if (c.KeepsModes) {
    const termios after = pty::TerminalModes(shell);
    EXPECT_TRUE(Echoes(after) && LineMode(after));
  }
  pty::Type(shell, "exit\r");
  Result r = Finish(shell);
  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_NE(r.Stdout.find("rc=0\n"), std::string::npos) << r.Stdout;
}

INSTANTIATE_TEST_SUITE_P(Rows, StopTest, testing::ValuesIn(kStops));

// ---- Two reads on one terminal -------------------------------------------------------

// A script that starts two hidden reads at once, prompts "A: " and "B: ",
// their lines to the files `a` and `b`.
pty::Options TwoHiddenReads(const std::string& a, const std::string& b) {
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  ShellCommand({"-p", "A: ", "-q"}) + " >'" + a + "' & " +
                      ShellCommand({"-p", "B: ", "-q"}) + " >'" + b + "'; wait"};
  return options;
}

// Two hidden reads of one script: the second prompt shows only once the first
// read has given the terminal back, nothing typed shows, and the terminal
// ends with its own modes.
TEST(TwoReads, TakeTurnsOnTheTerminal) {
  TempDir dir;
  const std::string a = (dir.Path / "a").string(), b = (dir.Path / "b").string();
  const pty::Options options = TwoHiddenReads(a, b);
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, ": "));
  const bool aFirst = session.Terminal.find("A: ") != std::string::npos;
  const std::string first = aFirst ? "A: " : "B: ", second = aFirst ? "B: " : "A: ";
  EXPECT_EQ(session.Terminal, first) << "one prompt at a time";
  ASSERT_TRUE(WaitForModes(session, [](const termios& m) { return !Echoes(m); }));
  pty::Type(session, "one\r");
  ASSERT_TRUE(pty::WaitForTerminal(session, second));
  ASSERT_TRUE(WaitForModes(session, [](const termios& m) { return !Echoes(m); }));
  pty::Type(session, "two\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(ReadFile(aFirst ? a : b), "one\n");
  EXPECT_EQ(ReadFile(aFirst ? b : a), "two\n");
  EXPECT_EQ(r.Terminal, first + "\r\n" + second + "\r\n") << "nothing typed shows";
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

// The lock is the terminal's own: a read on another terminal does not wait.
TEST(TwoReads, OnTwoTerminalsDoNotWaitForEachOther) {
  pty::Session first, second;
  ASSERT_TRUE(pty::Start(first, WithArgs({"-p", "A: ", "-q"})));
  ASSERT_TRUE(pty::WaitForTerminal(first, "A: "));
  ASSERT_TRUE(pty::Start(second, WithArgs({"-p", "B: ", "-q"})));
  EXPECT_TRUE(pty::WaitForTerminal(second, "B: ")) << "the second terminal's prompt shows";
  pty::Type(second, "two\r");
  pty::Type(first, "one\r");
  EXPECT_EQ(Finish(second).Stdout, "two\n");
  EXPECT_EQ(Finish(first).Stdout, "one\n");
}

// A read that waits for the terminal has shown nothing and changed nothing:
// a signal ends it as it ends any process, and the other read goes on.
TEST(TwoReads, ASignalEndsTheOneThatWaits) {
  TempDir dir;
  const std::string a = (dir.Path / "a").string(), b = (dir.Path / "b").string();
  const pty::Options options = TwoHiddenReads(a, b);
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, ": "));
  const bool aFirst = session.Terminal.find("A: ") != std::string::npos;
  // The readers are the shell's two children; the one that waits is blocked
  // taking the lock.
  std::ifstream children("/proc/" + std::to_string(session.Pid) + "/task/" +
                         std::to_string(session.Pid) + "/children");
  pid_t readers[2] = {-1, -1};
  ASSERT_TRUE(children >> readers[0] >> readers[1]);
  pid_t waiting = -1;
  for (int tries = 0; tries < 1000 && waiting < 0; ++tries) {
    for (pid_t pid : readers) {
      std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
      long number = -1;
      if (syscall >> number && number == SYS_flock) waiting = pid;
    }
    pty::Collect(session, 10ms);
  }
  ASSERT_GT(waiting, 0);
  ASSERT_EQ(::kill(waiting, SIGTERM), 0);
  ASSERT_TRUE(WaitUntilGone(waiting));
  pty::Type(session, "one\r");
  Result r = Finish(session);

  EXPECT_EQ(ReadFile(aFirst ? a : b), "one\n");
  EXPECT_EQ(ReadFile(aFirst ? b : a), "");
  EXPECT_EQ(r.Terminal, std::string(aFirst ? "A: " : "B: ") + "\r\n");
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

// ---- A hang-up -------------------------------------------------------------------------

class HangUpTest : public testing::TestWithParam<bool> {};

// With SIGHUP ignored (nohup), a hung-up terminal ends the read: the typed part
// is no line.
TEST_P(HangUpTest, IsAFailureNotALine) {
  const bool hidden = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to hang the terminal up (TIOCVHANGUP)";
  pty::Options options;
  options.Argv = {"/bin/sh", "-c", "trap '' HUP; exec " + ShellCommand(ReadArgs(hidden, "P: "))};
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "P: "));
  const long long before = pty::BytesRead(session);
  pty::Type(session, "partial-secr");
  ASSERT_TRUE(pty::WaitForBytesRead(session, before, 12));
  ASSERT_EQ(::ioctl(session.Slave, TIOCVHANGUP), 0);
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 217");
  EXPECT_EQ(r.Stdout, "");
  EXPECT_EQ(r.Stderr, "quillet: read from console input device /dev/tty: the terminal hung up\n");
}

INSTANTIATE_TEST_SUITE_P(HiddenAndVisible, HangUpTest, testing::Bool());

// ---- Signal keys whose signal is ignored ---------------------------------------------

struct IgnoredKeyCase {
  const char* Why;
  const char* Signal;  // as trap names it
  const char* Key;
  bool NoFlush;
  const char* Line;
  const char* Echo;  // a visible read's, after the prompt
};

const IgnoredKeyCase kIgnoredKeys[] = {
    {"Ctrl+C under trap '' INT clears the line", "INT", "\x03", false, "cd\n", "ab^Ccd\r\n"},
    {"Ctrl+\\ under trap '' QUIT clears the line", "QUIT", "\x1c", false, "cd\n", "ab^\\cd\r\n"},
    {"Ctrl+Z under trap '' TSTP clears the line", "TSTP", "\x1a", false, "cd\n", "ab^Zcd\r\n"},
    {"with noflsh Ctrl+C keeps it", "INT", "\x03", true, "abcd\n", "ab^Ccd\r\n"},
};

using IgnoredKeyRun = HiddenOrVisible<IgnoredKeyCase>;

class IgnoredKeyTest : public testing::TestWithParam<IgnoredKeyRun> {};

TEST_P(IgnoredKeyTest, ThrowsTheLineAwayAsTheTerminalWould) {
  const IgnoredKeyCase& c = GetParam().Case;
  const bool hidden = GetParam().Hidden;
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  std::string("trap '' ") + c.Signal + "; exec " + ShellCommand(ReadArgs(hidden, "L: "))};
  if (c.NoFlush) options.AdjustModes = [](termios& m) { m.c_lflag |= NOFLSH; };
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "L: "));
  const long long before = pty::BytesRead(session);
  pty::Type(session, "ab");
  // The read has taken them: the terminal's own flush cannot reach them.
  ASSERT_TRUE(pty::WaitForBytesRead(session, before, 2));
  pty::Type(session, std::string(c.Key) + "cd\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, c.Line);
  EXPECT_EQ(r.Terminal, std::string("L: ") + (hidden ? "\r\n" : c.Echo));
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

INSTANTIATE_TEST_SUITE_P(Rows, IgnoredKeyTest, testing::ValuesIn(HiddenAndVisible(kIgnoredKeys)));

// ---- The prompt's line is ended --------------------------------------------------------

// timeout's time running out (SIGALRM, which is what its timer sends it) ends
// the read: the caller's next words start a line of their own.
TEST(LineEndAtAnEarlyEnd, AfterTimeoutRunsOut) {
  pty::Options options;
  options.Argv = {"/bin/sh", "-c",
                  "timeout --foreground 600 " + ShellCommand(ReadArgs(true, "Password: ")) +
                      "; echo \"RC=$?\" >/dev/tty"};
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Password: "));
  const pid_t timeout = pty::WaitForChild(session, session.Pid);
  ASSERT_GT(timeout, 0);
  // timeout takes SIGALRM for its time only once it knows its command's
  // process, when it waits for it; before that it would end by itself.
  ASSERT_TRUE(pty::WaitForSystemCall(session, timeout, SYS_rt_sigsuspend));
  ASSERT_EQ(::kill(timeout, SIGALRM), 0);
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Terminal, "Password: \r\nRC=124\r\n");
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

// ---- Nobody else reads the secret ---------------------------------------------------

constexpr int kOtherUser = 65534;
constexpr unsigned long kCoreLimit = 1 << 20;

struct WatchCase {
  const char* Why;
  bool Hidden;
  int ProcOwner;          // of the process's /proc files
  const char* CoreLimit;  // as /proc/<pid>/limits shows the soft limit
  friend void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.Why; }
};

const WatchCase kWatches[] = {
    {"a visible read stays an ordinary process", false, kOtherUser, "1048576"},
    {"a hidden read is not dumpable and writes no core", true, 0, "0"},
};

// The soft core size limit from /proc/<pid>/limits.
std::string SoftCoreLimit(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Max core file size", 0) != 0) continue;
    std::istringstream fields(line.substr(sizeof "Max core file size" - 1));
    std::string soft;
    fields >> soft;
    return soft;
  }
  return "?";
}

class WatchTest : public testing::TestWithParam<WatchCase> {};

// Not dumpable shows as /proc files owned by root, however the process runs:
// the test runs it as another user to see that.
TEST_P(WatchTest, WhileTheReadWaits) {
  const WatchCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as another user";
  // A copy that the other user can reach, wherever the build directory is.
  TempDir dir;
  const fs::path copy = dir.Path / "quillet";
  fs::copy_file(kExe, copy);
  fs::permissions(dir.Path, fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  pty::Options options = WithArgs(ReadArgs(c.Hidden, "Secret: "));
  options.Argv[0] = copy.string();
  // A sanitizer's runtime would otherwise lower the core size limit itself.
  options.Argv.insert(options.Argv.begin(), {"env", "ASAN_OPTIONS=disable_coredump=0"});
  options.User = kOtherUser;
  options.CoreLimit = kCoreLimit;
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Secret: ")) << session.Stderr;
  ASSERT_TRUE(pty::WaitForBlockedRead(session));
  struct stat status {};
  ASSERT_EQ(::stat(("/proc/" + std::to_string(session.Pid) + "/status").c_str(), &status), 0);
  EXPECT_EQ(static_cast<int>(status.st_uid), c.ProcOwner);
  EXPECT_EQ(SoftCoreLimit(session.Pid), c.CoreLimit);
  pty::Type(session, "x\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "x\n");
}

INSTANTIATE_TEST_SUITE_P(Rows, WatchTest, testing::ValuesIn(kWatches));

}  // namespace
