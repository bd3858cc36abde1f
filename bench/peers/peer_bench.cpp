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

  // The targets for quillet itself (the second command).
  const TCommand& quillet = commands[1];
  const double wall = Median(PairedRatios(quillet, reference, Wall));
  const double cpu = Median(PairedRatios(quillet, reference, Cpu));
  const double rss = Median(PairedRatios(quillet, reference, Rss));
  const double promptRss = Median(PairedRatios(quillet, reference, PromptRss));
  const double instructions =
      reference.Instructions > 0 ? quillet.Instructions / reference.Instructions : 0;
  bool fastest = true;
  for (std::size_t k = 2 + settings.Also.size(); k < n; ++k)
    fastest = fastest && Median(Each(quillet.Runs, Wall)) < Median(Each(commands[k].Runs, Wall));
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf("\nquillet: wall %.2fx (target <= 1.05x) %s; peak RSS %.2fx and RSS at prompt "
              "%.2fx (target <= 1.10x) %s, %s; instructions %.2fx (target <= 1.5x) %s; CPU %.2fx; "
              "faster than every peer: %s\n\n",
              wall, verdict(wall <= 1.05), rss, promptRss, verdict(rss <= 1.10),
              verdict(promptRss <= 1.10), instructions,
              instructions > 0 ? verdict(instructions <= 1.5) : "not counted", cpu,
              verdict(fastest));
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
  for (int size : {1000, 10000, 100000}) {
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
              "that does nothing with the same arguments; medians of %d paired runs.\n\n",
              kRounds);
  std::printf("| arguments | bytes | quillet wall ms | null wall ms | wall ratio | quillet CPU ms "
              "| peak RSS KiB | us/argument over null |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  double lowest = 0, highest = 0;
  for (const TScaleCase& c : cases) {
    const double wall = Median(Each(c.Quillet.Runs, Wall));
    const double nullWall = Median(Each(c.Null.Runs, Wall));
    const double perArgument =
        (wall - nullWall) * 1e6 / static_cast<double>(c.Quillet.Plan.Argv.size() - 1);
    if (c.Name.find(' ') == std::string::npos) {
      lowest = lowest == 0 ? perArgument : std::min(lowest, perArgument);
      highest = std::max(highest, perArgument);
    }
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f | %.0f | %.3f |\n", c.Name.c_str(),
                c.Bytes, wall * 1e3, nullWall * 1e3, Median(PairedRatios(c.Quillet, c.Null, Wall)),
                Median(Each(c.Quillet.Runs, Cpu)) * 1e3, Median(Each(c.Quillet.Runs, Rss)),
                perArgument);
  }
  const double ratio = Median(PairedRatios(cases[2].Quillet, cases[2].Null, Wall));
  const double spread = lowest > 0 ? highest / lowest : 0;
  std::printf("\n100,000 arguments: %.2fx the null program (target <= 2x) %s; cost per argument "
              "from 1,000 to 100,000 within %.2fx (target <= 1.5x) %s\n",
              ratio, ratio <= 2 ? "met" : "MISSED", spread,
              spread > 0 && spread <= 1.5 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  const TSettings settings = ParseArguments(argc, argv);
  std::printf("quillet: %s\n\n", settings.Quillet.c_str());
  RunHiddenReads(settings);
  RunPastedLine(settings);
  if (settings.Scale) RunArgumentScale(settings);
  return 0;
}
