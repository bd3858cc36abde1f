// Running the built program on a pseudo-terminal, for the end-to-end tests:
// the outcome, what the terminal and the two standard streams received, and
// the terminal's modes afterwards.
#pragma once

#include <stdlib.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline const std::string kExe = QUILLET_EXE;

struct Result {
  pty::Outcome Outcome;
  std::string Terminal, Stdout, Stderr;
  termios Modes{};  // after the end
};

inline bool Echoes(const termios& modes) { return (modes.c_lflag & ECHO) != 0; }
inline bool LineMode(const termios& modes) { return (modes.c_lflag & ICANON) != 0; }

// The whole of a terminal's modes, readable in a failure message.
inline std::string ModesText(const termios& m) {
  std::ostringstream text;
  text << std::hex << "iflag " << m.c_iflag << " oflag " << m.c_oflag << " cflag " << m.c_cflag
       << " lflag " << m.c_lflag << " cc";
  for (cc_t c : m.c_cc) text << ' ' << static_cast<unsigned>(c);
  return text.str();
}

inline pty::Options WithArgs(std::vector<std::string> args, pty::Options options = {}) {
  options.Argv = {kExe};
  options.Argv.insert(options.Argv.end(), args.begin(), args.end());
  return options;
}

inline Result Finish(pty::Session& session, std::chrono::milliseconds timeout = 30s) {
  Result r;
  r.Outcome = pty::Wait(session, timeout);
  r.Terminal = session.Terminal;
  r.Stdout = session.Stdout;
  r.Stderr = session.Stderr;
  r.Modes = pty::TerminalModes(session);
  return r;
}

// Runs it with nothing typed.
inline Result RunToEnd(const pty::Options& options) {
  pty::Session session;
  std::string error;
  if (!pty::Start(session, options, &error)) {
    ADD_FAILURE() << "cannot start: " << error;
    return {};
  }
  return Finish(session);
}

// A fresh directory, removed at the end of the test.
struct TempDir {
  fs::path Path;
  TempDir() {
    char pattern[] = "/tmp/quillet-e2e-XXXXXX";
    if (::mkdtemp(pattern)) Path = fs::canonical(pattern);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);  // best effort: /tmp is cleaned anyway
  }
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits until the terminal's modes satisfy `wanted`.
template <typename Wanted>
bool WaitForModes(pty::Session& session, Wanted wanted, std::chrono::milliseconds timeout = 10s) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!wanted(pty::TerminalModes(session))) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pty::Collect(session, 10ms);
  }
  return true;
}

}  // namespace e2e
