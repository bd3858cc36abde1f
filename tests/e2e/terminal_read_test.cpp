// The line read on a real terminal through its whole life: started from the
// background, handed more than one line at once, handed very long lines,
// edited with the terminal's own keys, and watched by other processes while
// it holds a secret.
#include <signal.h>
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
    {"Ctrl+R shows the line again on a line of its own", "ab\x12" "c\r", "", "abc\n",
     "ab^R\r\nabc\r\n"},
    {"Ctrl+V makes DEL a byte of the line", "ab\x16\x7f\r", "", "ab\x7f\n", "ab^\b^?\r\n"},
    {"Ctrl+V Ctrl+Z gives byte 26, which ends the line", "ab\x16", "\x1a", "ab\n",
     "ab^\b^Z\r\n"},
    {"Ctrl+D at the start ends the input: an empty line", "\x04", "", "\n", ""},
    {"Ctrl+D after text hands it over: erase no longer reaches it", "abc\x04\x7f" "def\r", "",
     "abcdef\n", "abcdef\r\n"},
    {"Ctrl+D twice after text ends the input with that text", "abc\x04\x04", "", "abc\n", "abc"},
};

struct EditRun {
  EditCase Case;
  bool Hidden;
  friend void PrintTo(const EditRun& r, std::ostream* os) {
    *os << (r.Hidden ? "hidden: " : "visible: ") << r.Case.Why;
  }
};

std::vector<EditRun> EditRuns() {
  std::vector<EditRun> runs;
  for (bool hidden : {true, false})
    for (const EditCase& c : kEdits) runs.push_back({c, hidden});
  return runs;
}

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
      return m.c_cc[VSUSP] == _POSIX_VDISABLE;
    })) << "the signal keys are off while a literal byte is awaited";
    pty::Type(session, c.Then);
  }
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, c.Line);
  EXPECT_EQ(r.Terminal, "Line: " + (hidden ? "\r\n" : c.Echo));
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial));
}

INSTANTIATE_TEST_SUITE_P(Rows, EditTest, testing::ValuesIn(EditRuns()));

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
  ASSERT_TRUE(pty::WaitForBlockedRead(session));
  pty::Collect(session, 200ms);
  EXPECT_FALSE(session.Ended) << "it ended without a line";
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
