// Runs the whole program in-process against the fake platform.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/driver.h"
#include "platform/fake/fake_console.h"

struct ProgramRun {
  int Code = -1;
  std::string Out, Err, Console;
  std::vector<std::string> Events;  // the fake's console operations, in order
  int Beeps = 0, Pauses = 0;
  bool EchoOffAtEnd = false;
};

inline bool Happened(const std::vector<std::string>& events, std::string_view event) {
  return std::find(events.begin(), events.end(), event) != events.end();
}

inline int TimesHappened(const std::vector<std::string>& events, std::string_view event) {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// Whether the events hold `order` in this order, with any others between.
inline testing::AssertionResult InOrder(const std::vector<std::string>& events,
                                        std::initializer_list<std::string_view> order) {
  auto at = events.begin();
  for (const std::string_view event : order) {
    at = std::find(at, events.end(), event);
    if (at == events.end()) {
      testing::AssertionResult failure = testing::AssertionFailure();
      failure << "\"" << event << "\" missing or out of order in:";
      for (const std::string& e : events) failure << " [" << e << "]";
      return failure;
    }
    ++at;
  }
  return testing::AssertionSuccess();
}

// Starts from a fresh fake machine with these arguments; `prepare` may script
// the machine further before the run. The raw command line is the program
// name and the arguments as given (tests that care set it themselves).
template <typename Prepare>
ProgramRun RunProgram(const std::vector<std::string>& args, Prepare prepare) {
  fake::Reset();
  fake::State& m = fake::Machine();
  m.Args = args;
  m.RawCommandLine = "Quillet";
  for (const std::string& a : args) m.RawCommandLine += " " + a;
  prepare(m);
  plat::Startup(0, nullptr);
  ProgramRun run;
  try {
    run.Code = RunQuillet();
  } catch (const fake::ProcessExit& e) {
    run.Code = e.Code;
  }
  run.Out = m.StdOut;
  run.Err = m.StdErr;
  run.Console = m.ConsoleOut;
  run.Events = m.Events;
  run.Beeps = m.Beeps;
  run.Pauses = m.Pauses;
  run.EchoOffAtEnd = m.EchoOff;
  return run;
}

inline ProgramRun RunProgram(const std::vector<std::string>& args,
                             std::vector<std::string> typed = {}) {
  return RunProgram(args, [&](fake::State& m) { m.ConsoleInput = typed; });
}
