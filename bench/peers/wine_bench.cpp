// The Windows build's whole-process cost, measured under wine: quillet.exe's
// hidden read against a plain C program doing the same job, and quillet.exe
// rejecting thousands of arguments against a program that does nothing with
// them.
//
// wine shows a console on a Unix terminal only to a process whose standard
// output or error is that terminal, so every run happens in the console of
// one launcher (launch_win.c) that this harness starts under wine on a fresh
// pseudo-terminal. The launcher times each run inside wine and writes what it
// measured to files; the harness answers each prompt it sees on the terminal
// with the typed line, then checks every run and prints the table.
//
// Usage: quillet_wine_bench [--rounds N] [--wine PATH] [--strip PATH] [WINDOWS_BUILD_DIR]
// The Windows build must hold quillet.exe and the programs of the target
// bench_wine_programs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrompt = "Password: ";
constexpr std::string_view kSecret = "secret";
// wine draws the console with cursor moves: a space at the end of a line is
// not written, so the prompt is looked for without it.
constexpr std::string_view kPromptShown = "Password:";
// The memory runs poll the process, so they are few and apart from the timed
// ones; the argument-scale cases take fewer rounds than the hidden read.
constexpr int kMemoryRounds = 9;
constexpr int kScaleRounds = 15;
// The longest command line Windows passes on, without its final NUL.
constexpr std::size_t kCommandLineLimit = 32766;
// A launcher that shows nothing for this long is taken as hung.
constexpr int kQuietLimitMilliseconds = 30000;

struct TSettings {
  int Rounds = 100;
  fs::path Build = QUILLET_BENCH_WINDOWS_BUILD;
  std::string Wine = QUILLET_BENCH_WINE;
  std::string Strip = QUILLET_BENCH_STRIP;  // empty: the stripped size is not measured
};

// One run of a program in the launcher's console.
struct TRun {
  std::size_t Command = 0;  // index into the commands
  bool Memory = false;      // a memory run: its time is not used
  // What the launcher reported.
  std::uint32_t ExitCode = 0;
  double WallSeconds = 0;
  double PeakWorkingSetKiB = 0;
  std::string Stdout;
};

struct TCommand {
  std::string Name;
  fs::path Program;
  std::string CommandLine;
  bool Types = false;         // answers the prompt with the secret
  std::uint32_t Expected = 0;  // its exit code
};

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "quillet_wine_bench: %s\n", message);
  std::fprintf(stderr, "usage: quillet_wine_bench [--rounds N] [--wine PATH] [--strip PATH] "
                       "[WINDOWS_BUILD_DIR]\n");
  std::exit(2);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "quillet_wine_bench: %s\n", what.c_str());
  std::exit(1);
}

TSettings ParseArguments(int argc, char** argv) {
  TSettings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage("an option lacks its value");
      return argv[++i];
    };
    if (arg == "--rounds") {
      settings.Rounds = std::atoi(value().c_str());
      if (settings.Rounds < 1) Usage("--rounds needs a positive number");
    } else if (arg == "--wine") {
      settings.Wine = value();
    } else if (arg == "--strip") {
      settings.Strip = value();
    } else if (!arg.empty() && arg[0] != '-') {
      settings.Build = arg;
    } else {
      Usage("unknown argument");
    }
  }
  return settings;
}

// The Windows name of a Unix path: wine's drive Z: is the root.
std::string WinPath(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct TImageSizes {
  std::uint64_t Text = 0;    // the virtual size of the .text sections: the machine code
  std::uint64_t Loaded = 0;  // the file up to the end of its last loaded section
};

// The sizes of a PE image; zeros when the file is not one. The build keeps
// the symbol table and the runtime's debug sections, which the packages strip:
// the debug sections are the ones with long names ("/<offset>" in the section
// table), and they and the symbols come after every loaded section.
TImageSizes ImageSizes(const fs::path& path) {
  const std::string image = ReadFile(path);
  auto number = [&](std::size_t at, int bytes) -> std::uint64_t {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(image[at + static_cast<std::size_t>(i)]);
    return value;
  };
  TImageSizes sizes;
  if (image.size() < 0x40) return sizes;
  const std::size_t header = number(0x3c, 4);
  if (header + 24 > image.size() || image.compare(header, 4, std::string("PE\0\0", 4)) != 0)
    return sizes;
  const std::size_t sections = number(header + 6, 2);
  const std::size_t table = header + 24 + number(header + 20, 2);
  for (std::size_t k = 0; k < sections && table + 40 * (k + 1) <= image.size(); ++k) {
    const std::size_t entry = table + 40 * k;
    if (image.compare(entry, 6, std::string(".text\0", 6)) == 0) sizes.Text += number(entry + 8, 4);
    if (image[entry] != '/')
      sizes.Loaded = std::max(sizes.Loaded, number(entry + 20, 4) + number(entry + 16, 4));
  }
  return sizes;
}

// The size of `path` after the cross toolchain's strip, as the packages ship
// it; 0 when there is no strip program or it failed.
std::uintmax_t StrippedSize(const TSettings& settings, const fs::path& path) {
  if (settings.Strip.empty()) return 0;
  const std::string out = "/tmp/quillet-wine-bench-" + std::to_string(getpid()) + ".exe";
  const std::string in = path.string();
  const pid_t pid = fork();
  if (pid < 0) Fail(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    execl(settings.Strip.c_str(), settings.Strip.c_str(), "-o", out.c_str(), in.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(out, error);
  fs::remove(out, error);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? size : 0;
}

// Distinct invalid arguments "x0", "x1", ... after `program`, as many as
// `count` or as fit in a command line; `count` then holds how many fit.
std::string ArgumentLine(const std::string& program, std::size_t& count) {
  std::string line = program;
  std::size_t k = 0;
  for (; k < count; ++k) {
    const std::string argument = " x" + std::to_string(k);
    if (line.size() + argument.size() > kCommandLineLimit) break;
    line += argument;
  }
  count = k;
  return line;
}

// The launcher under wine on a fresh pseudo-terminal, its controlling
// terminal and all three standard streams.
struct TSession {
  int Master = -1;
  pid_t Pid = -1;
  std::string Terminal;
};

void StartLauncher(const TSettings& settings, const fs::path& dir, std::size_t count,
                   TSession& session) {
  session.Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char slaveName[128];
  if (session.Master < 0 || grantpt(session.Master) < 0 || unlockpt(session.Master) < 0 ||
      ptsname_r(session.Master, slaveName, sizeof slaveName) != 0)
    Fail(std::string("cannot make a pseudo-terminal: ") + std::strerror(errno));
  const std::string launcher = (settings.Build / "bench/peers/quillet_bench_launch_win.exe").string();
  const std::string dirName = WinPath(dir), countText = std::to_string(count);
  std::vector<char*> argv{const_cast<char*>(settings.Wine.c_str()),
                          const_cast<char*>(launcher.c_str()),
                          const_cast<char*>(dirName.c_str()), const_cast<char*>(countText.c_str()),
                          nullptr};
  session.Pid = fork();
  if (session.Pid < 0) Fail(std::string("fork: ") + std::strerror(errno));
  if (session.Pid == 0) {
    // A new session whose first terminal opened becomes its controlling one.
    if (setsid() < 0) _exit(126);
    const int slave = open(slaveName, O_RDWR);
    if (slave < 0 || dup2(slave, 0) < 0 || dup2(slave, 1) < 0 || dup2(slave, 2) < 0) _exit(126);
    if (slave > 2) (void)close(slave);
    // wine's own diagnostics would land on the terminal; it reads and draws
    // the terminal in the character set of the Unix locale.
    (void)setenv("WINEDEBUG", "-all", 1);
    (void)setenv("LC_ALL", "C.UTF-8", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
}

// Takes in what the terminal shows; false once the launcher has closed it.
bool Collect(TSession& session, int timeoutMilliseconds) {
  pollfd polled{session.Master, POLLIN, 0};
  const int ready = poll(&polled, 1, timeoutMilliseconds);
  if (ready < 0 && errno != EINTR) Fail(std::string("poll: ") + std::strerror(errno));
  if (ready <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(session.Master, buffer, sizeof buffer);
  if (n > 0) session.Terminal.append(buffer, static_cast<std::size_t>(n));
  return n > 0 || (n < 0 && (errno == EAGAIN || errno == EINTR));  // Linux: EIO at the end
}

// Runs every run in the launcher's console, typing the secret into each
// prompt of a run that types, and waits for the launcher's end.
void RunAll(const TSettings& settings, const fs::path& dir, const std::vector<TCommand>& commands,
            const std::vector<TRun>& runs) {
  TSession session;
  StartLauncher(settings, dir, runs.size(), session);
  std::size_t next = 0;      // the run whose start is awaited
  bool awaitPrompt = false;  // the run started and its prompt is awaited
  std::size_t seen = 0;      // the terminal before this was looked at
  auto quietSince = std::chrono::steady_clock::now();
  std::size_t shown = 0;
  while (Collect(session, 20)) {
    if (session.Terminal.size() != shown) {
      shown = session.Terminal.size();
      quietSince = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - quietSince >
               std::chrono::milliseconds(kQuietLimitMilliseconds)) {
      (void)kill(-session.Pid, SIGKILL);
      Fail("the launcher showed nothing for " + std::to_string(kQuietLimitMilliseconds / 1000) +
           " s at run " + std::to_string(next) + "; terminal:\n" + session.Terminal);
    }
    // The launcher sets the console's title before each run; wine writes it
    // to the terminal as an OSC sequence.
    while (!awaitPrompt && next < runs.size()) {
      const std::string title = "\x1b]0;quillet-bench " + std::to_string(next + 1) + "\x07";
      const std::size_t at = session.Terminal.find(title, seen);
      if (at == std::string::npos) break;
      seen = at + title.size();
      awaitPrompt = commands[runs[next].Command].Types;
      if (!awaitPrompt) ++next;
    }
    // Typing waits until wine's console has taken the terminal raw, or the
    // terminal's own line discipline would echo it.
    termios modes{};
    if (awaitPrompt && session.Terminal.find(kPromptShown, seen) != std::string::npos &&
        tcgetattr(session.Master, &modes) == 0 && (modes.c_lflag & ICANON) == 0) {
      const std::string typed = std::string(kSecret) + "\r";
      if (write(session.Master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        Fail(std::string("typing into the terminal: ") + std::strerror(errno));
      seen = session.Terminal.size();
      awaitPrompt = false;
      ++next;
    }
  }
  int status = 0;
  while (waitpid(session.Pid, &status, 0) < 0 && errno == EINTR) {
  }
  (void)close(session.Master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("the launcher failed (wait status " + std::to_string(status) + ") after " +
         std::to_string(next) + " of " + std::to_string(runs.size()) + " runs; terminal:\n" +
         session.Terminal);
  if (session.Terminal.find(kSecret) != std::string::npos)
    Fail("the typed line was echoed on the terminal");
}

// Writes the run files, runs them all and reads back what each cost; a run
// that did the wrong thing fails the whole benchmark.
void Measure(const TSettings& settings, const std::vector<TCommand>& commands,
             std::vector<TRun>& runs) {
  char pattern[] = "/tmp/quillet-wine-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) Fail(std::string("mkdtemp: ") + std::strerror(errno));
  const fs::path dir = fs::canonical(pattern);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const TCommand& command = commands[runs[k].Command];
    std::ofstream(dir / (std::to_string(k + 1) + ".run"), std::ios::binary)
        << (runs[k].Memory ? "m " : "t ") << WinPath(command.Program) << "\n"
        << command.CommandLine;
  }
  RunAll(settings, dir, commands, runs);
  for (std::size_t k = 0; k < runs.size(); ++k) {
    TRun& run = runs[k];
    const TCommand& command = commands[run.Command];
    const fs::path base = dir / std::to_string(k + 1);
    unsigned long long exitCode = 0, peak = 0;
    long long wallNs = 0;
    if (std::sscanf(ReadFile(base.string() + ".end").c_str(), "%llu %lld %llu", &exitCode,
                    &wallNs, &peak) != 3)
      Fail(command.Name + ": the launcher gave no report");
    run.ExitCode = static_cast<std::uint32_t>(exitCode);
    run.WallSeconds = static_cast<double>(wallNs) / 1e9;
    run.PeakWorkingSetKiB = static_cast<double>(peak) / 1024;
    run.Stdout = ReadFile(base.string() + ".out");
    const std::string expected = command.Types ? std::string(kSecret) + "\r\n" : "";
    if (run.ExitCode != command.Expected || run.Stdout != expected)
      Fail(command.Name + ": exit code " + std::to_string(run.ExitCode) + ", standard output \"" +
           run.Stdout + "\", standard error:\n" + ReadFile(base.string() + ".err"));
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);  // best effort: /tmp is cleaned anyway
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The figure of every run of `command` of the given kind, in run order.
template <typename F>
std::vector<double> Each(const std::vector<TRun>& runs, std::size_t command, bool memory, F field) {
  std::vector<double> values;
  for (const TRun& run : runs)
    if (run.Command == command && run.Memory == memory) values.push_back(field(run));
  return values;
}

// The figures that were measured: wine sometimes reports no working set (0).
std::vector<double> Reported(std::vector<double> values) {
  values.erase(std::remove(values.begin(), values.end(), 0.0), values.end());
  return values;
}

// The ratios of `command`'s runs to `base`'s, the k-th run of one to the k-th
// of the other: the runs of a round are paired. A pair without a figure is
// left out.
template <typename F>
std::vector<double> PairedRatios(const std::vector<TRun>& runs, std::size_t command,
                                 std::size_t base, bool memory, F field) {
  const std::vector<double> over = Each(runs, command, memory, field);
  const std::vector<double> under = Each(runs, base, memory, field);
  std::vector<double> ratios;
  for (std::size_t k = 0; k < over.size() && k < under.size(); ++k)
    if (under[k] > 0 && over[k] > 0) ratios.push_back(over[k] / under[k]);
  return ratios;
}

double Wall(const TRun& run) { return run.WallSeconds; }
double Peak(const TRun& run) { return run.PeakWorkingSetKiB; }

}  // namespace

int main(int argc, char** argv) {
  const TSettings settings = ParseArguments(argc, argv);
  const fs::path quillet = settings.Build / "quillet.exe";
  const fs::path reference = settings.Build / "bench/peers/quillet_ref_getpass_win.exe";
  const fs::path null = settings.Build / "bench/peers/quillet_null_program.exe";
  for (const fs::path& path : {quillet, reference, null})
    if (!fs::exists(path))
      Fail("no " + path.string() + ": build the target bench_wine_programs of the Windows build");
  if (access(settings.Wine.c_str(), X_OK) != 0) Fail("no wine at \"" + settings.Wine + "\"");

  // The reference comes first: the ratios are taken against it.
  std::vector<TCommand> commands{
      {"C reference .exe", reference, "ref", true, 0},
      {"quillet.exe -p ... -q", quillet, "quillet -p \"" + std::string(kPrompt) + "\" -q", true, 0}};
  std::vector<std::size_t> counts;
  // One argument first: what quillet.exe's start costs over the null .exe,
  // which the cost per argument leaves out.
  for (std::size_t wanted : {std::size_t{1}, std::size_t{1000}, kCommandLineLimit}) {
    std::size_t count = wanted;
    const std::string line = ArgumentLine("quillet", count);
    counts.push_back(count);
    commands.push_back({"quillet.exe", quillet, line, false, 65});
    commands.push_back({"null .exe", null, line, false, 0});
  }

  // The two programs of a pair take turns in an order shuffled for every
  // round, so that a drift of the machine's speed falls on both alike.
  std::vector<TRun> runs;
  std::mt19937 random(20261212);  // fixed, so that two runs take the same turns
  auto addRounds = [&](std::size_t first, int rounds, bool memory) {
    for (int round = 0; round < rounds; ++round) {
      std::size_t pair[] = {first, first + 1};
      std::shuffle(std::begin(pair), std::end(pair), random);
      for (std::size_t command : pair) {
        TRun run;
        run.Command = command;
        run.Memory = memory;
        runs.push_back(run);
      }
    }
  };
  addRounds(0, settings.Rounds, false);
  addRounds(0, kMemoryRounds, true);
  for (std::size_t k = 0; k < counts.size(); ++k) addRounds(2 + 2 * k, kScaleRounds, false);
  std::printf("quillet.exe: %s\nunder %s; %zu runs in one console, this takes a while\n\n",
              quillet.c_str(), settings.Wine.c_str(), runs.size());
  std::fflush(stdout);
  Measure(settings, commands, runs);

  std::printf(
      "WINE FIGURES, NOT WINDOWS ONES: wine's console and process creation dominate every\n"
      "time below and its memory figure is the whole wine process, so they show how the two\n"
      "programs compare under wine, not what either costs on Windows.\n\n"
      "Hidden read (\"%s\" typed at the prompt), %d interleaved rounds. Wall: from\n"
      "before CreateProcess to the end of the wait, timed inside wine by the launcher;\n"
      "median, and the median of the per-round ratios to the C reference. Peak working\n"
      "set: GetProcessMemoryInfo as wine reports it (the Unix process's peak resident set),\n"
      "read while the program runs, %d separate rounds. Sizes: the file as built; its\n"
      "loaded sections alone (the symbols and debug sections, which the packages strip,\n"
      "left out); the file after strip, as the packages ship it; its .text.\n\n",
      std::string(kSecret).c_str(), settings.Rounds, kMemoryRounds);
  std::printf("| program | wall ms | wall ratio | peak working set KiB | working set ratio "
              "| .exe bytes | loaded bytes | stripped bytes | .text bytes |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  std::uintmax_t stripped = 0;  // quillet.exe's
  for (std::size_t c : {std::size_t{0}, std::size_t{1}}) {
    const fs::path& program = commands[c].Program;
    const TImageSizes sizes = ImageSizes(program);
    stripped = StrippedSize(settings, program);
    std::printf("| %s | %.2f | %.2f | %.0f | %.2f | %ju | %ju | %ju | %ju |\n",
                commands[c].Name.c_str(), Median(Each(runs, c, false, Wall)) * 1e3,
                Median(PairedRatios(runs, c, 0, false, Wall)), Median(Reported(Each(runs, c, true, Peak))),
                Median(PairedRatios(runs, c, 0, true, Peak)),
                static_cast<std::uintmax_t>(fs::file_size(program)),
                static_cast<std::uintmax_t>(sizes.Loaded), stripped,
                static_cast<std::uintmax_t>(sizes.Text));
  }

  std::size_t unreported = 0;
  for (const TRun& run : runs) unreported += run.Memory && run.PeakWorkingSetKiB == 0;
  if (unreported > 0)
    std::printf("\nwine reported no working set for %zu of the %d memory runs; they are left out.\n",
                unreported, 2 * kMemoryRounds);

  std::printf(
      "\nquillet.exe with N distinct invalid arguments (exit code 65) against a static\n"
      "program that does nothing with the same arguments, %d paired runs, medians. Windows\n"
      "limits a command line to 32,767 characters, so the largest N is as many \"xN\"\n"
      "arguments as fit in one. The cost per argument: the median extra wall time over\n"
      "the null .exe, less that of one argument (quillet.exe's start), per further one.\n\n",
      kScaleRounds);
  std::printf("| arguments | command line chars | quillet.exe wall ms | null .exe wall ms "
              "| wall ratio | us per further argument |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|\n");
  // The median of the paired differences, as in the native benchmark.
  auto extra = [&](std::size_t c) {
    const std::vector<double> over = Each(runs, c, false, Wall);
    const std::vector<double> under = Each(runs, c + 1, false, Wall);
    std::vector<double> differences;
    for (std::size_t i = 0; i < over.size() && i < under.size(); ++i)
      differences.push_back(over[i] - under[i]);
    return Median(differences);
  };
  const double startExtra = extra(2);
  double lowest = 0, highest = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const std::size_t c = 2 + 2 * k;
    std::printf("| %zu | %zu | %.2f | %.2f | %.2f | ", counts[k], commands[c].CommandLine.size(),
                Median(Each(runs, c, false, Wall)) * 1e3,
                Median(Each(runs, c + 1, false, Wall)) * 1e3,
                Median(PairedRatios(runs, c, c + 1, false, Wall)));
    if (counts[k] <= 1) {
      std::printf("(start: %.1f ms) |\n", startExtra * 1e3);
      continue;
    }
    const double perArgument =
        (extra(c) - startExtra) * 1e6 / static_cast<double>(counts[k] - 1);
    lowest = lowest == 0 ? perArgument : std::min(lowest, perArgument);
    highest = std::max(highest, perArgument);
    std::printf("%.1f |\n", perArgument);
  }

  // The guards that apply under wine: the size of what the zip ships, and a
  // cost per argument that stays flat. The times are wine's and only
  // reported.
  constexpr std::uintmax_t kStrippedGuardKiB = 300;
  constexpr double kFlatGuard = 1.5;
  const double spread = lowest > 0 ? highest / lowest : 0;
  if (stripped > 0)
    std::printf("\nStripped quillet.exe: %.1f KiB (guard <= %ju KiB): %s\n",
                static_cast<double>(stripped) / 1024, kStrippedGuardKiB,
                stripped <= kStrippedGuardKiB * 1024 ? "within" : "ABOVE");
  else
    std::printf("\nStripped quillet.exe: not measured (no x86_64-w64-mingw32-strip; --strip PATH)\n");
  std::printf("Cost per argument from %zu to %zu arguments within %.2fx (guard <= %.1fx): %s\n",
              counts[1], counts.back(), spread, kFlatGuard,
              spread > 0 && spread <= kFlatGuard ? "within" : "ABOVE");
  std::printf("Reported, no limit (wine figures): the hidden read %.2fx the C reference's wall "
              "time and %.2fx its peak working set. Instructions are not counted under wine.\n",
              Median(PairedRatios(runs, 1, 0, false, Wall)),
              Median(PairedRatios(runs, 1, 0, true, Peak)));
  return 0;
}
