// The built program, run on a pseudo-terminal as a person or a script runs
// it: what the terminal shows, what the two standard streams receive, how
// the process ends, and what the terminal's modes are afterwards.
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "pty.h"

namespace {

using namespace e2e;

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ---- The program's own texts, for a program file called `name` -------------

// A golden text of tests/data (the unit tests' own) as this program writes
// it: LF line ends, and the program file's name where the text has
// "Quillet". An unreadable file gives a text that matches no output.
std::string Golden(const std::string& file, const std::string& name) {
  std::ifstream in(std::string(QUILLET_TEST_DATA_DIR) + "/" + file, std::ios::binary);
  if (!in) return "<cannot read " + file + ">";
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\n";
  }
  for (std::size_t at = 0; (at = text.find("Quillet", at)) != std::string::npos; at += name.size())
    text.replace(at, 7, name);
  return text;
}

std::string ExtendedHelp(const std::string& name) { return Golden("help_extended.txt", name); }
std::string FullHelp(const std::string& name) { return Golden("help_full.txt", name); }
std::string BriefHelp(const std::string& name) { return Golden("help_brief.txt", name); }

// "dd mmm yyyy" of a "yyyy/mm/dd" text.
std::string DayMonthYear(const std::string& date) {
  return date.substr(8, 2) + " " + kMonths[std::stoi(date.substr(5, 2)) - 1] + " " +
         date.substr(0, 4);
}

struct BuildFacts {
  std::string PlatformTag;  // " x64"
  std::string Toolchain;    // " using ..."
  std::string Line;         // the build-information line, line end included
};

// The build-information line of --version-only, checked against the build's
// date and hour; the platform tag and the toolchain name it shows are taken
// as they are, for the other texts.
BuildFacts ReadBuildFacts(const std::string& stderrText) {
  static const std::regex line(
      R"(quillet v)" QUILLET_VERSION R"(( [^ ]+)? was compiled on (.+) @ (\d\d):00:00( using .+)\n)");
  std::smatch m;
  BuildFacts facts;
  if (!std::regex_match(stderrText, m, line)) {
    ADD_FAILURE() << "not a build-information line: " << stderrText;
    return facts;
  }
  const std::string buildDateTime = QUILLET_BUILD_DATETIME;
  EXPECT_EQ(m[2].str(), DayMonthYear(buildDateTime.substr(0, 10)));
  EXPECT_EQ(m[3].str(), buildDateTime.substr(11, 2));
  facts.PlatformTag = m[1].str();
  facts.Toolchain = m[4].str();
  facts.Line = stderrText;
  return facts;
}

std::string BannerLines(const std::string& name, const BuildFacts& facts) {
  return name + " v1.2.0" + facts.PlatformTag + " (" + DayMonthYear(QUILLET_BUILD_DATE) +
         ") - Read a line of Input from the Windows Command-Line\n" QUILLET_NOTICE
         "\n" QUILLET_ATTRIBUTION "\n\n";
}

std::string BuildLine(const std::string& name, const BuildFacts& facts) {
  return name + " v1.2.0.100" + facts.PlatformTag + " was compiled on " +
         DayMonthYear(std::string(QUILLET_BUILD_DATETIME).substr(0, 10)) + " @ " +
         std::string(QUILLET_BUILD_DATETIME).substr(11, 2) + ":00:00" + facts.Toolchain + "\n";
}

std::string Report(const std::string& directory, const std::string& commandLine,
                   const std::string& message) {
  return "Invalid or Incomplete Syntax!\n\nExecution Path ... " + directory +
         "\nYou entered ...... " + commandLine + "\n\n" + message + "\n\n";
}

std::string QuoteIfSpaced(const std::string& text) {
  return text.empty() || text.find(' ') != std::string::npos ? '"' + text + '"' : text;
}

const std::string kMissing =
    "Missing Essential Parameters (e.g. -p -H --HELP -? --H2 --HELP2 --?? --VERSION-ONLY "
    "--BUILD-ONLY --INFO)";

// ---- Running it ----------------------------------------------------------------

// The program's directory as the report shows it.
std::string ProgramDirectory() { return QuoteIfSpaced(fs::canonical(kExe).parent_path()); }

// The build-information line, from one run of --version-only; the other
// outcomes are compared with texts made from it.
const BuildFacts& Facts() {
  static const BuildFacts facts = [] {
    Result r = RunToEnd(WithArgs({"--version-only"}));
    EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
    return ReadBuildFacts(r.Stderr);
  }();
  return facts;
}


// ---- The line input ------------------------------------------------------------

TEST(LineInput, HiddenReadHandsOverExactlyTheSecretAndEndsTheLineOnTheTerminal) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-p", "Enter the password: ", "-q"})));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Enter the password: "));
  EXPECT_FALSE(Echoes(pty::TerminalModes(session))) << "echo is off once the prompt shows";
  pty::Type(session, "s3cr3t pass\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "s3cr3t pass\n");
  EXPECT_EQ(r.Terminal, "Enter the password: \r\n")
      << "neither the typing nor a backspace shows; a line end stands for the Enter";
  EXPECT_EQ(r.Stderr, "");
  EXPECT_TRUE(Echoes(r.Modes));
  EXPECT_TRUE(LineMode(r.Modes));
}

TEST(LineInput, HiddenReadWithoutAPromptStillEndsTheLine) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-q", "x"})));
  ASSERT_TRUE(pty::WaitForBlockedRead(session));
  pty::Type(session, "pw\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "pw\n");
  EXPECT_EQ(r.Terminal, "\r\n");
}

TEST(LineInput, VisibleReadEchoesOnThePromptLine) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-p", "Name: "})));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Name: "));
  pty::Type(session, "Ada Lovelace\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "Ada Lovelace\n");
  EXPECT_EQ(r.Terminal, "Name: Ada Lovelace\r\n");
  EXPECT_EQ(r.Stderr, "");
}

TEST(LineInput, RedirectedStandardInputIsNotRead) {
  TempDir dir;
  std::ofstream(dir.Path / "input") << "from the file\n";
  pty::Options options = WithArgs({"-p", "Name: "});
  options.StdinFile = dir.Path / "input";
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Name: "));
  pty::Type(session, "typed\r");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 0");
  EXPECT_EQ(r.Stdout, "typed\n");
}

// ---- Early ends during the read --------------------------------------------------

struct EarlyEnd {
  const char* Why;
  bool Hidden;
  const char* Typed;  // a control key typed, or nullptr to send the signal
  int Signal;
  bool FromBackground = false;  // the terminal's foreground has moved on first
  friend void PrintTo(const EarlyEnd& e, std::ostream* os) { *os << e.Why; }
};

const EarlyEnd kEarlyEnds[] = {
    {"Ctrl+C during a hidden read", true, "\x03", SIGINT},
    {"Ctrl+\\ during a hidden read", true, "\x1c", SIGQUIT},
    {"SIGTERM during a hidden read", true, nullptr, SIGTERM},
    {"SIGHUP during a hidden read", true, nullptr, SIGHUP},
    {"SIGQUIT sent during a hidden read", true, nullptr, SIGQUIT},
    {"SIGALRM (timeout -s ALRM) during a hidden read", true, nullptr, SIGALRM},
    {"SIGUSR1 during a hidden read", true, nullptr, SIGUSR1},
    {"SIGPROF during a hidden read", true, nullptr, SIGPROF},
    {"SIGABRT during a hidden read", true, nullptr, SIGABRT},
    {"SIGSEGV, as a fault would raise it, during a hidden read", true, nullptr, SIGSEGV},
    {"a real-time signal during a hidden read", true, nullptr, SIGRTMIN + 3},
    {"Ctrl+C during a visible read", false, "\x03", SIGINT},
    {"SIGTERM during a visible read", false, nullptr, SIGTERM},
    {"SIGTERM after another group took the foreground", true, nullptr, SIGTERM, true},
};

class EarlyEndTest : public testing::TestWithParam<EarlyEnd> {};

TEST_P(EarlyEndTest, EndsBySignalWithNothingWrittenAndTheTerminalAsBefore) {
  const EarlyEnd& e = GetParam();
  pty::Options options = WithArgs(e.Hidden ? std::vector<std::string>{"-p", "Secret: ", "-q"}
                                           : std::vector<std::string>{"-p", "Secret: "});
  options.ForegroundHolder = e.FromBackground;
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  ASSERT_TRUE(pty::WaitForTerminal(session, "Secret: "));
  const long long readBefore = pty::BytesRead(session);
  pty::Type(session, "half a sec");
  // The read holds the typed part when the run ends (a signal key would
  // discard the input the read has not taken yet). A read begun after the
  // foreground moved would fail at once (the command's group has no shell to
  // stop it): the case is a read already waiting.
  ASSERT_TRUE(pty::WaitForBytesRead(session, readBefore, 10));
  if (!e.Hidden) {
    ASSERT_TRUE(pty::WaitForTerminal(session, "half a sec"));
  }
  if (e.FromBackground) {
    ASSERT_TRUE(pty::TakeForeground(session));
  }
  if (e.Typed)
    pty::Type(session, e.Typed);
  else
    pty::Signal(session, e.Signal);
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), pty::Describe({false, -1, true, e.Signal})) << e.Why;
  EXPECT_EQ(r.Stdout, "") << e.Why;
  EXPECT_EQ(r.Stderr, "") << e.Why;
  EXPECT_EQ(ModesText(r.Modes), ModesText(session.Initial)) << e.Why;
  // The key shows as the terminal's echo shows it, and a line end follows,
  // so that the caller's next words start a line of their own.
  EXPECT_EQ(r.Terminal, !e.Hidden && e.Typed ? "Secret: half a sec^C\r\n"
                        : e.Hidden           ? "Secret: \r\n"
                                             : "Secret: half a sec\r\n")
      << e.Why;
}

INSTANTIATE_TEST_SUITE_P(Rows, EarlyEndTest, testing::ValuesIn(kEarlyEnds));

// Job control needs a shell: the kernel does not stop a process that no
// shell watches. dash leaves the terminal modes alone, so what they are is
// the program's doing. The prompt is put together by the shell, so that its
// echo of the command line does not count as the prompt showing.
struct ShellRun {
  pty::Session Shell;
  TempDir Dir;
  fs::path Out = Dir.Path / "out";

  bool Start() {
    pty::Options options;
    options.Argv = {"env", "PS1=sh> ", "/bin/dash", "-i"};
    return pty::Start(Shell, options) && pty::WaitForText(Shell, pty::Where::Stderr, "sh> ");
  }
  void RunHidden(const std::string& after) {
    pty::Type(Shell, "P=Sec; '" + kExe + "' -p \"${P}ret: \" -q >'" + Out.string() + "'" + after);
  }
  // Asks the shell about its job until it reports it stopped at the terminal.
  bool JobStoppedAtTheTerminal() {
    for (int i = 0; i < 20; ++i) {
      pty::Type(Shell, "jobs\r");
      if (pty::WaitForText(Shell, pty::Where::Stdout, "Stopped (tty", 500ms)) return true;
    }
    return false;
  }
  // Brings the job back, types the secret and checks that it arrived unseen.
  void ForegroundAndType() {
    pty::Type(Shell, "fg; echo \"rc=$?\"\r");
    ASSERT_TRUE(WaitForModes(Shell, [](const termios& m) { return !Echoes(m); }))
        << "back in the foreground, the typing is hidden again";
    const std::size_t typedFrom = Shell.Terminal.size();
    pty::Type(Shell, "hunter2\r");
    ASSERT_TRUE(pty::WaitForText(Shell, pty::Where::Stdout, "rc="));
    pty::WaitForText(Shell, pty::Where::Stdout, "\n", 1s);
    EXPECT_NE(Shell.Stdout.find("rc=0\n"), std::string::npos) << Shell.Stdout;
    EXPECT_EQ(ReadFile(Out), "hunter2\n");
    pty::Collect(Shell, 200ms);
    EXPECT_EQ(Shell.Terminal.find("hunter2", typedFrom), std::string::npos) << Shell.Terminal;
    pty::Type(Shell, "exit\r");
    EXPECT_EQ(pty::Describe(pty::Wait(Shell)), "exit 0");
  }
};

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST(JobControl, StopShowsTheTypingAndTheReturnToTheForegroundHidesItAndPromptsAgain) {
  if (::access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "needs /bin/dash";
  ShellRun run;
  ASSERT_TRUE(run.Start());
  run.RunHidden("\r");
  ASSERT_TRUE(pty::WaitForTerminal(run.Shell, "Secret: "));
  EXPECT_FALSE(Echoes(pty::TerminalModes(run.Shell)));

  pty::Type(run.Shell, "\x1a");
  ASSERT_TRUE(pty::WaitForText(run.Shell, pty::Where::Stderr, "Stopped"));
  EXPECT_TRUE(Echoes(pty::TerminalModes(run.Shell))) << "stopped: the shell gets an echoing terminal";

  // In the background it must leave the terminal to the shell: it stops
  // again as soon as it touches the terminal.
  pty::Type(run.Shell, "bg\r");
  ASSERT_TRUE(run.JobStoppedAtTheTerminal()) << run.Shell.Stdout;
  EXPECT_TRUE(Echoes(pty::TerminalModes(run.Shell)));
  EXPECT_EQ(Count(run.Shell.Terminal, "Secret: "), 1u);

  run.ForegroundAndType();
  EXPECT_EQ(Count(run.Shell.Terminal, "Secret: "), 2u) << "the prompt is shown again after fg";
}

TEST(JobControl, StartedInTheBackgroundItPromptsOnlyOnceInTheForeground) {
  if (::access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "needs /bin/dash";
  ShellRun run;
  ASSERT_TRUE(run.Start());
  run.RunHidden(" &\r");
  ASSERT_TRUE(run.JobStoppedAtTheTerminal()) << run.Shell.Stdout;
  EXPECT_EQ(run.Shell.Terminal.find("Secret: "), std::string::npos) << run.Shell.Terminal;
  EXPECT_TRUE(Echoes(pty::TerminalModes(run.Shell)));

  run.ForegroundAndType();
  EXPECT_EQ(Count(run.Shell.Terminal, "Secret: "), 1u);
}

// ---- Outcomes and their texts ---------------------------------------------------

struct OutcomeCase {
  const char* Why;
  std::vector<std::string> Args;
  int Code;
  // The expected texts, made when the case runs (they need the build facts).
  std::string (*Stdout)();
  std::string (*Stderr)();
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.Why; }
};

std::string Nothing() { return ""; }
std::string ErrorText(const std::string& commandLine, const std::string& message) {
  return BannerLines("quillet", Facts()) + Report(ProgramDirectory(), commandLine, message) +
         BriefHelp("quillet");
}

const OutcomeCase kOutcomes[] = {
    {"no arguments: the missing-parameter error", {}, 64, Nothing,
     [] { return ErrorText("./quillet", kMissing); }},
    {"an unknown option", {"-x"}, 65, Nothing,
     [] { return ErrorText("./quillet -x", "Invalid Parameters Provided: -x "); }},
    {"the quiet option before the prompt option is incomplete",
     {"-q", "-p", "Name"},
     67,
     Nothing,
     [] { return ErrorText("./quillet -q -p Name", "Incomplete Parameters Provided: -q "); }},
    {"help", {"-h"}, 255, [] { return FullHelp("quillet"); },
     [] { return BannerLines("quillet", Facts()); }},
    {"extended help", {"--??"}, 255, [] { return ExtendedHelp("quillet"); },
     [] { return BannerLines("quillet", Facts()) + BuildLine("quillet", Facts()) + "\n"; }},
    {"info", {"-i"}, 0, Nothing,
     [] { return BannerLines("quillet", Facts()) + BuildLine("quillet", Facts()) + "\n"; }},
    {"version only", {"--version-only"}, 0, Nothing, [] { return BuildLine("quillet", Facts()); }},
};

class OutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, GivesItsExitCodeAndExactTexts) {
  const OutcomeCase& c = GetParam();
  // Started by a relative name, so that the command line in the report is
  // known whatever the build directory is called.
  pty::Options options;
  options.Argv = {"./quillet"};
  options.Argv.insert(options.Argv.end(), c.Args.begin(), c.Args.end());
  options.WorkingDir = fs::path(kExe).parent_path();
  Result r = RunToEnd(options);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit " + std::to_string(c.Code));
  EXPECT_EQ(r.Stdout, c.Stdout());
  EXPECT_EQ(r.Stderr, c.Stderr());
  EXPECT_EQ(r.Terminal, "") << "nothing goes to the terminal";
}

INSTANTIATE_TEST_SUITE_P(Rows, OutcomeTest, testing::ValuesIn(kOutcomes));

TEST(Outcome, RenamedCopyInADirectoryWithASpaceNamesItself) {
  TempDir dir;
  const fs::path copy = dir.Path / "my tools" / "ask";
  fs::create_directories(copy.parent_path());
  fs::copy_file(kExe, copy);
  pty::Options options;
  options.Argv = {copy.string(), "-x"};
  Result r = RunToEnd(options);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 65");
  EXPECT_EQ(r.Stderr, BannerLines("ask", Facts()) +
                          Report('"' + copy.parent_path().string() + '"',
                                 "'" + copy.string() + "' -x", "Invalid Parameters Provided: -x ") +
                          BriefHelp("ask"));
  EXPECT_EQ(r.Stdout, "");
}

// ---- The report's beep and wait ---------------------------------------------------

// Counts the dots of the wait line.
int WaitDots(const std::string& stderrText) {
  const std::string prompt = "Press Any Key to Continue...";
  std::size_t at = stderrText.find(prompt);
  if (at == std::string::npos) return -1;
  at += prompt.size();
  std::size_t end = stderrText.find('\n', at);
  return static_cast<int>(std::count(stderrText.begin() + static_cast<long>(at),
                                     stderrText.begin() + static_cast<long>(end), '.'));
}

TEST(ErrorDelay, BeepsAndAKeyEndsTheWaitEarly) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-x", "--debug-mode"})));
  ASSERT_TRUE(pty::WaitForText(session, pty::Where::Stderr, "Continue..."));
  EXPECT_FALSE(Echoes(pty::TerminalModes(session)));
  pty::Type(session, "k");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 65");
  EXPECT_EQ(r.Terminal, "\a") << "the beep, and no echo of the key";
  EXPECT_LT(WaitDots(r.Stderr), 30);
  EXPECT_EQ(r.Stderr.substr(r.Stderr.find("Continue...")).substr(11 + WaitDots(r.Stderr)),
            "\n\n" + BriefHelp("quillet"));
  EXPECT_TRUE(Echoes(r.Modes));
  EXPECT_TRUE(LineMode(r.Modes));
  EXPECT_EQ(r.Stdout, "");
}

TEST(ErrorDelay, InterruptDuringTheWaitGivesTheTerminalBack) {
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithArgs({"-x", "--error-delay"})));
  ASSERT_TRUE(pty::WaitForText(session, pty::Where::Stderr, "Continue..."));
  pty::Type(session, "\x03");
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), pty::Describe({false, -1, true, SIGINT}));
  EXPECT_TRUE(Echoes(r.Modes));
  EXPECT_TRUE(LineMode(r.Modes));
}

TEST(ErrorDelaySlow, WithoutATerminalOnStandardInputTheWaitRunsOut) {
  pty::Options options = WithArgs({"--error-delay", "-x"});
  options.StdinFile = "/dev/null";
  Result r = RunToEnd(options);

  // -x is the error-delay option's value, so the prompt option is missing.
  EXPECT_EQ(pty::Describe(r.Outcome), "exit 64");
  EXPECT_EQ(WaitDots(r.Stderr), 30);
  EXPECT_NE(r.Stderr.find("Continue..." + std::string(30, '.') + "\n\n" + BriefHelp("quillet")),
            std::string::npos)
      << r.Stderr;
}

TEST(ErrorDelaySlow, KeysTypedBeforeTheWaitAreDiscarded) {
  pty::Options options = WithArgs({"-x", "--error-delay"});
  options.TypeAhead = "early";
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, options));
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 65");
  EXPECT_EQ(WaitDots(r.Stderr), 30);
}

// ---- Failed streams ----------------------------------------------------------------

enum class Streams { FullDevice, ClosedPipe, NoTerminal };

struct FailureCase {
  const char* Why;
  std::vector<std::string> Args;
  const char* Typed;  // after the prompt, or nullptr
  Streams Setting;
  const char* Diagnostic;
  const char* Terminal = nullptr;  // what the terminal shows, when it matters
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Why; }
};

pty::Options WithStreams(Streams setting, pty::Options options) {
  switch (setting) {
    case Streams::FullDevice: options.StdoutFile = "/dev/full"; break;
    case Streams::ClosedPipe: options.StdoutClosedPipe = true; break;
    case Streams::NoTerminal: options.NoControllingTerminal = true; break;
  }
  return options;
}

const FailureCase kFailures[] = {
    {"help to a full device", {"-h"}, nullptr, Streams::FullDevice,
     "quillet: write to standard output: No space left on device\n"},
    {"a hidden line to a full device: the prompt's line is ended first",
     {"-p", "Secret: ", "-q"}, "pw\r", Streams::FullDevice,
     "quillet: write to standard output: No space left on device\n", "Secret: \r\n"},
    {"help to a pipe nobody reads", {"-h"}, nullptr, Streams::ClosedPipe,
     "quillet: write to standard output: Broken pipe\n"},
    {"a line to a pipe nobody reads", {"-p", "Name: "}, "x\r", Streams::ClosedPipe,
     "quillet: write to standard output: Broken pipe\n"},
    {"no controlling terminal", {"-p", "Name: "}, nullptr, Streams::NoTerminal,
     "quillet: open console output device /dev/tty: No such device or address (no controlling "
     "terminal)\n"},
};

class FailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EndsWith217AndOneDiagnostic) {
  const FailureCase& c = GetParam();
  pty::Session session;
  ASSERT_TRUE(pty::Start(session, WithStreams(c.Setting, WithArgs(c.Args))));
  if (c.Typed) {
    ASSERT_TRUE(pty::WaitForTerminal(session, ": "));
    pty::Type(session, c.Typed);
  }
  Result r = Finish(session);

  EXPECT_EQ(pty::Describe(r.Outcome), "exit 217") << c.Why;
  const std::string diagnostic = c.Diagnostic;
  EXPECT_TRUE(r.Stderr.size() >= diagnostic.size() &&
              r.Stderr.compare(r.Stderr.size() - diagnostic.size(), diagnostic.size(),
                               diagnostic) == 0)
      << c.Why << ": " << r.Stderr;
  EXPECT_TRUE(Echoes(r.Modes)) << c.Why;
  if (c.Terminal) {
    EXPECT_EQ(r.Terminal, c.Terminal) << c.Why;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FailureTest, testing::ValuesIn(kFailures));

}  // namespace
