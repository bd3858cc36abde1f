// Whole-process cost of a hidden read, quillet against its peers: each
// command is started on a pseudo-terminal, the harness waits for its prompt,
// types a line and waits for the end; standard output must hold exactly that
// line. The commands take turns within each round, in an order shuffled
// afresh for every round: a drift of the machine's speed falls on all alike,
// and no command always runs right after the heavy python one, whose
// footprint slows whatever runs next. Ratios are taken pair by pair: a command's run against the
// reference's run of the same round, then the median of those ratios.
//
// Each command also runs once under valgrind's callgrind, which counts the
// instructions it executes in user space: a figure that, unlike time, does
// not move with the machine's load.
//
// A second part starts quillet with thousands of invalid arguments, each run
// paired with one of a static program that does nothing with the same
// arguments, and gives the cost per argument of a run that rejects them
// (exit code 65).
//
// Usage: quillet_peer_bench [--rounds N] [--quillet PATH] [--reference PATH]
//          [--bash PATH] [--python PATH] [--also NAME=PATH]... [--no-scale]
// --also adds another quillet binary, run with quillet's arguments: a
// differently linked build, for instance.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "pty_run.h"

namespace {

constexpr std::string_view kPrompt = "Password: ";
constexpr std::string_view kSecret = "correct horse battery staple";

// Guards: figures a person could notice, not targets. The hidden read's wall
// time against the static C reference; 100,000 invalid arguments against the
// null program; the cost per argument, highest over lowest, from 1,000 to
// 100,000 arguments.
constexpr double kWallGuard = 1.15;
constexpr double kArgumentsGuard = 6;
constexpr double kFlatGuard = 1.5;

const char* Within(bool within) { return within ? "within" : "ABOVE"; }

struct TCommand {
  std::string Name;
  TRunPlan Plan;
  std::vector<TRunResult> Runs;  // one per round
  double Instructions = 0;       // callgrind's count; 0: not counted
};

struct TSettings {
  int Rounds = 200;
  bool Scale = true;
  std::string Quillet = QUILLET_BENCH_QUILLET;
  std::string Reference = QUILLET_BENCH_REFERENCE;
  std::string Bash = QUILLET_BENCH_BASH;
  std::string Python = QUILLET_BENCH_PYTHON;
  std::string Launcher = QUILLET_BENCH_LAUNCHER;
  std::string Null = QUILLET_BENCH_NULL;
  std::string Valgrind = QUILLET_BENCH_VALGRIND;  // empty: no instruction counts
  std::vector<std::pair<std::string, std::string>> Also;
};

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "quillet_peer_bench: %s\n", message);
  std::fprintf(stderr,
               "usage: quillet_peer_bench [--rounds N] [--quillet PATH] [--reference PATH]\n"
               "         [--bash PATH] [--python PATH] [--also NAME=PATH]... [--no-scale]\n");
  std::exit(2);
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
    } else if (arg == "--quillet") {
      settings.Quillet = value();
    } else if (arg == "--reference") {
      settings.Reference = value();
    } else if (arg == "--bash") {
      settings.Bash = value();
    } else if (arg == "--python") {
      settings.Python = value();
    } else if (arg == "--also") {
      const std::string pair = value();
      const std::size_t equals = pair.find('=');
      if (equals == std::string::npos || equals == 0) Usage("--also needs NAME=PATH");
      settings.Also.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    } else if (arg == "--no-scale") {
      settings.Scale = false;
    } else {
      Usage("unknown argument");
    }
  }
  return settings;
}

TRunPlan QuilletPlan(const std::string& path) {
  return {{path, "-p", std::string(kPrompt), "-q"}, std::string(kPrompt), false, ""};
}

std::vector<TCommand> HiddenReadCommands(const TSettings& s) {
  std::vector<TCommand> commands;
  // The reference comes first: every ratio is taken against it.
  commands.push_back({"static C reference", {{s.Reference}, std::string(kPrompt), false, ""}, {}});
  commands.push_back({"quillet -p ... -q", QuilletPlan(s.Quillet), {}});
  for (const auto& [name, path] : s.Also) commands.push_back({name, QuilletPlan(path), {}});
  // bash's read -p writes its prompt to standard error.
  commands.push_back({"bash read -rs",
                      {{s.Bash, "-c", "read -rs -p \"Password: \" x; printf \"%s\\n\" \"$x\""},
                       std::string(kPrompt),
                       true,
                       ""},
                      {}});
  // getpass writes its prompt to /dev/tty.
  commands.push_back(
      {"python3 getpass",
       {{s.Python, "-c",
         "import getpass,sys; sys.stdout.write(getpass.getpass(\"Password: \")+\"\\n\")"},
        std::string(kPrompt),
        false,
        ""},
       {}});
  for (TCommand& command : commands) command.Plan.Typed = std::string(kSecret) + "\r";
  return commands;
}

// Fails the whole benchmark: a number from a run that did the wrong thing
// means nothing.
[[noreturn]] void Abort(const std::string& name, const TRunResult& run, const char* what) {
  std::fprintf(stderr, "%s: %s (exit code %d%s%s)\nstdout: %s\nstderr: %s\n", name.c_str(), what,
               run.ExitCode, run.Error.empty() ? "" : ", ", run.Error.c_str(),
               run.Stdout.c_str(), run.Stderr.c_str());
  std::exit(1);
}

void CheckHiddenRead(const TCommand& command, const TRunResult& run) {
  const std::string expected = std::string(kSecret) + "\n";
  if (!run.Exited || run.ExitCode != 0) Abort(command.Name, run, "did not succeed");
  if (run.Stdout != expected) Abort(command.Name, run, "standard output is not the typed line");
  if (run.Terminal.find(kSecret) != std::string::npos)
    Abort(command.Name, run, "the typed line was echoed on the terminal");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename F>
std::vector<double> Each(const std::vector<TRunResult>& runs, F field) {
  std::vector<double> values;
  for (const TRunResult& run : runs) values.push_back(field(run));
  return values;
}

template <typename F>
std::vector<double> PairedRatios(const TCommand& command, const TCommand& reference, F field) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < command.Runs.size(); ++i) {
    const double base = field(reference.Runs[i]);
    if (base > 0) ratios.push_back(field(command.Runs[i]) / base);
  }
  return ratios;
}

// The instructions that one run of the command executes in user space, as
// callgrind counts them (0 when valgrind is missing or the run failed).
double CountInstructions(const TSettings& settings, const TCommand& command) {
  if (settings.Valgrind.empty()) return 0;
  const std::string out =
      "/tmp/quillet_peer_bench." + std::to_string(getpid()) + ".callgrind";
  TRunPlan plan = command.Plan;
  plan.Argv.insert(plan.Argv.begin(), {settings.Valgrind, "-q", "--tool=callgrind",
                                       "--callgrind-out-file=" + out});
  TRunResult run;
  if (!RunOnPty(settings.Launcher, plan, run)) Abort(command.Name, run, "could not be run");
  CheckHiddenRead(command, run);
  std::ifstream file(out);
  std::string line;
  double total = 0;
  while (std::getline(file, line))
    if (line.rfind("totals:", 0) == 0) total = std::atof(line.c_str() + 7);
  (void)std::remove(out.c_str());
  return total;
}

double Wall(const TRunResult& r) { return r.WallSeconds; }
double Cpu(const TRunResult& r) { return r.CpuSeconds; }
double Rss(const TRunResult& r) { return static_cast<double>(r.MaxRssKiB); }
double PromptRss(const TRunResult& r) { return static_cast<double>(r.PromptRssKiB); }
double Faults(const TRunResult& r) { return static_cast<double>(r.MinorFaults); }

void RunHiddenReads(const TSettings& settings) {
  std::vector<TCommand> commands = HiddenReadCommands(settings);
  const std::size_t n = commands.size();
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(20261211);  // fixed, so that two runs take the same turns
  for (int round = 0; round < settings.Rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t k : order) {
      TCommand& command = commands[k];
      TRunResult run;
      if (!RunOnPty(settings.Launcher, command.Plan, run)) Abort(command.Name, run, "could not be run");
      CheckHiddenRead(command, run);
      command.Runs.push_back(std::move(run));
    }
  }

  for (TCommand& command : commands) command.Instructions = CountInstructions(settings, command);

  const TCommand& reference = commands.front();
  std::printf("Hidden read through a pseudo-terminal, %d interleaved rounds; medians, and\n"
              "the median of the per-round ratios to the static C reference. Peak RSS: the\n"
              "kernel's high-water mark, kept from counters it updates in batches (on some\n"
              "kernels only in steps of many pages); RSS at prompt: the resident set counted\n"
              "page by page (/proc/PID/smaps_rollup) while the command waits for the line.\n"
              "Instructions: user space, one run under callgrind.\n\n",
              settings.Rounds);
  std::printf("| command | wall ms | CPU ms | peak RSS KiB | RSS at prompt KiB | page faults "
              "| instructions | wall ratio | CPU ratio | peak RSS ratio | RSS at prompt ratio "
              "| instructions ratio |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const TCommand& c : commands) {
    std::printf("| %s | %.3f | %.3f | %.0f | %.0f | %.0f | %.0f | %.2f | %.2f | %.2f | %.2f "
                "| %.2f |\n",
                c.Name.c_str(), Median(Each(c.Runs, Wall)) * 1e3,
                Median(Each(c.Runs, Cpu)) * 1e3, Median(Each(c.Runs, Rss)),
                Median(Each(c.Runs, PromptRss)), Median(Each(c.Runs, Faults)), c.Instructions,
                Median(PairedRatios(c, reference, Wall)),
                Median(PairedRatios(c, reference, Cpu)), Median(PairedRatios(c, reference, Rss)),
                Median(PairedRatios(c, reference, PromptRss)),
                reference.Instructions > 0 ? c.Instructions / reference.Instructions : 0.0);
  }

  // The guard for quillet itself (the second command): a wall time a person
  // could notice. Memory and instructions are reported, with no limit.
  const TCommand& quillet = commands[1];
  const double wall = Median(PairedRatios(quillet, reference, Wall));
  std::printf("\nquillet: wall %.2fx the static C reference (guard <= %.2fx): %s\n", wall,
              kWallGuard, Within(wall <= kWallGuard));
  std::printf("reported, no limit: CPU %.2fx, peak RSS %.2fx, RSS at prompt %.2fx",
              Median(PairedRatios(quillet, reference, Cpu)),
              Median(PairedRatios(quillet, reference, Rss)),
              Median(PairedRatios(quillet, reference, PromptRss)));
  if (reference.Instructions > 0)
    std::printf(", instructions %.2fx", quillet.Instructions / reference.Instructions);
  std::printf("\n\n");
}

// Pasted lines: a line of a megabyte into quillet's hidden read (the whole
// line must arrive), and 100,000 tabs then Ctrl+U, which erases them (a
// visible read shows each tab go back to its column, as the terminal would),
// then a short line.
void RunPastedLine(const TSettings& settings) {
  constexpr int kRounds = 5;
  std::string line;
  for (std::size_t i = 0; i < (1u << 20); ++i) line += static_cast<char>('a' + i % 26);
  const std::string tabsKilled = std::string(100000, '\t') + "\x15" "ok\r";
  TRunPlan visible = QuilletPlan(settings.Quillet);
  visible.Argv.pop_back();  // no -q
  struct TPasted {
    TCommand Command;
    std::string Expected;  // standard output
  } cases[] = {
      {{"1 MiB pasted into quillet -p ... -q", QuilletPlan(settings.Quillet), {}}, line + "\n"},
      {{"100,000 tabs, Ctrl+U, a line, into quillet -p ... -q", QuilletPlan(settings.Quillet), {}},
       "ok\n"},
      {{"100,000 tabs, Ctrl+U, a line, into quillet -p ... (visible)", visible, {}}, "ok\n"},
  };
  cases[0].Command.Plan.Typed = line + "\r";
  cases[1].Command.Plan.Typed = tabsKilled;
  cases[2].Command.Plan.Typed = tabsKilled;
  for (TPasted& pasted : cases) {
    TCommand& command = pasted.Command;
    for (int round = 0; round < kRounds; ++round) {
      TRunResult run;
      if (!RunOnPty(settings.Launcher, command.Plan, run)) Abort(command.Name, run, "could not be run");
      if (!run.Exited || run.ExitCode != 0) Abort(command.Name, run, "did not succeed");
      if (run.Stdout != pasted.Expected) {
        run.Stdout = std::to_string(run.Stdout.size()) + " bytes";
        Abort(command.Name, run, "standard output is not the pasted line");
      }
      command.Runs.push_back(std::move(run));
    }
    std::printf("%s, median of %d runs: wall %.1f ms, CPU %.1f ms, peak RSS %.0f KiB\n",
                command.Name.c_str(), kRounds, Median(Each(command.Runs, Wall)) * 1e3,
                Median(Each(command.Runs, Cpu)) * 1e3, Median(Each(command.Runs, Rss)));
  }
  std::printf("\n");
}

// One argument-scale case: quillet and the null program given the same
// arguments.
struct TScaleCase {
  std::string Name;
  std::size_t Bytes = 0;  // of all arguments together
  TCommand Quillet, Null;
};

TScaleCase ScaleCase(const TSettings& settings, const std::string& name,
                     std::vector<std::string> arguments) {
  TScaleCase c{name, 0, {"quillet", {{settings.Quillet}, "", false, ""}, {}},
               {"null program", {{settings.Null}, "", false, ""}, {}}};
  for (std::string& argument : arguments) {
    c.Bytes += argument.size();
    c.Quillet.Plan.Argv.push_back(argument);
    c.Null.Plan.Argv.push_back(std::move(argument));
  }
  return c;
}

void RunArgumentScale(const TSettings& settings) {
  // A 1,000-argument run takes about a millisecond, which this machine's
  // noise moves by a tenth: the medians need more than a handful of rounds.
  constexpr int kRounds = 25;
  std::vector<TScaleCase> cases;
  // One argument first: what quillet's start costs over the null program,
  // which the cost per argument leaves out.
  for (int size : {1, 1000, 10000, 100000}) {
    std::vector<std::string> arguments;
    for (int i = 0; i < size; ++i) arguments.push_back(std::string("x").append(std::to_string(i)));
    cases.push_back(ScaleCase(settings, std::to_string(size), std::move(arguments)));
  }
  // A million bytes of arguments: ten thousand distinct ones of 100 bytes.
  std::vector<std::string> arguments;
  for (int i = 0; i < 10000; ++i) {
    std::string argument = std::to_string(i) + "y";
    argument.resize(100, static_cast<char>('a' + i % 26));
    arguments.push_back(std::move(argument));
  }
  cases.push_back(ScaleCase(settings, "10000 x 100 bytes", std::move(arguments)));

  for (int round = 0; round < kRounds; ++round) {
    for (TScaleCase& c : cases) {
      for (TCommand* command : {&c.Quillet, &c.Null}) {
        TRunResult run;
        if (!RunOnPty(settings.Launcher, command->Plan, run))
          Abort(command->Name, run, "could not be run");
        if (command == &c.Quillet) {
          if (!run.Exited || run.ExitCode != 65) Abort(c.Name, run, "did not exit with 65");
          if (!run.Stdout.empty()) Abort(c.Name, run, "wrote to standard output");
        }
        command->Runs.push_back(std::move(run));
      }
    }
  }
  std::printf("quillet with N distinct invalid arguments (exit code 65) against a static program\n"
              "that does nothing with the same arguments; medians of %d paired runs. The cost\n"
              "per argument: the median extra wall time over the null program, less that of\n"
              "one argument (quillet's start), per further argument.\n\n",
              kRounds);
  std::printf("| arguments | bytes | quillet wall ms | null wall ms | wall ratio | quillet CPU ms "
              "| peak RSS KiB | us per further argument |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  // The median of the paired differences: steadier than the difference of
  // the medians when the machine's load moves both runs of a round.
  auto extra = [](const TScaleCase& c) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < c.Quillet.Runs.size(); ++i)
      differences.push_back(c.Quillet.Runs[i].WallSeconds - c.Null.Runs[i].WallSeconds);
    return Median(differences);
  };
  const double startExtra = extra(cases.front());
  double lowest = 0, highest = 0;
  for (const TScaleCase& c : cases) {
    const double wall = Median(Each(c.Quillet.Runs, Wall));
    const double nullWall = Median(Each(c.Null.Runs, Wall));
    const std::size_t count = c.Quillet.Plan.Argv.size() - 1;
    const double perArgument =
        count > 1 ? (extra(c) - startExtra) * 1e6 / static_cast<double>(count - 1) : 0;
    if (count > 1 && c.Name.find(' ') == std::string::npos) {
      lowest = lowest == 0 ? perArgument : std::min(lowest, perArgument);
      highest = std::max(highest, perArgument);
    }
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.0f | ", c.Name.c_str(), c.Bytes,
                wall * 1e3, nullWall * 1e3, Median(PairedRatios(c.Quillet, c.Null, Wall)),
                Median(Each(c.Quillet.Runs, Cpu)) * 1e3, Median(Each(c.Quillet.Runs, Rss)));
    if (count > 1)
      std::printf("%.3f |\n", perArgument);
    else
      std::printf("(start: %.0f us) |\n", startExtra * 1e6);
  }
  const double ratio = Median(PairedRatios(cases[3].Quillet, cases[3].Null, Wall));
  const double spread = lowest > 0 ? highest / lowest : 0;
  std::printf("\n100,000 arguments: %.2fx the null program (guard <= %.0fx): %s; cost per "
              "argument from 1,000 to 100,000 within %.2fx (guard <= %.1fx): %s\n",
              ratio, kArgumentsGuard, Within(ratio <= kArgumentsGuard), spread, kFlatGuard,
              Within(spread > 0 && spread <= kFlatGuard));
}

// The measured programs run from copies, written whole into one new
// directory beside this harness: how a file sits in the page cache moves its
// start-up (a file just written by the linker started 10% slower here than a
// byte-identical copy), and the copies all sit alike, at the same depth.
std::filesystem::path CopyPrograms(TSettings& settings) {
  namespace fs = std::filesystem;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  std::string pattern = (self.parent_path() / "programs-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("quillet_peer_bench: mkdtemp");
    std::exit(1);
  }
  const fs::path dir = pattern;
  auto copy = [&](std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const fs::path to = dir / name;
    std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in || bytes.empty() || fs::file_size(to) != bytes.size()) {
      std::fprintf(stderr, "quillet_peer_bench: cannot copy %s\n", path.c_str());
      std::exit(1);
    }
    fs::permissions(to, fs::perms::owner_all);
    path = to.string();
  };
  copy(settings.Reference, "reference");
  copy(settings.Quillet, "quillet");
  copy(settings.Null, "null");
  for (std::size_t k = 0; k < settings.Also.size(); ++k)
    copy(settings.Also[k].second, "also" + std::to_string(k + 1));
  return dir;
}

}  // namespace

int main(int argc, char** argv) {
  TSettings settings = ParseArguments(argc, argv);
  std::printf("quillet: %s\n\n", settings.Quillet.c_str());
  const std::filesystem::path copies = CopyPrograms(settings);
  RunHiddenReads(settings);
  RunPastedLine(settings);
  if (settings.Scale) RunArgumentScale(settings);
  std::error_code ignored;
  std::filesystem::remove_all(copies, ignored);
  return 0;
}
