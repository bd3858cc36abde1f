// Process start-up, the argument list, the exit code and the failure exit.
#include <signal.h>
#include <sys/mman.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/diagnostic.h"
#include "platform/failure_wipe.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/shellquote.h"

namespace plat {

namespace {

std::string programFile;  // for the diagnostic of a failure exit
int exitCode = 0;
// The running executable's full path. Where /proc does not tell it, the path
// the program was started by, made absolute when it names a file by its
// directory (a bare name was found on PATH and cannot be resolved here).
std::string ExecutablePath(const char* argv0) {
  std::string path(256, '\0');
  while (true) {
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);  // it may have been cut: try again, larger
  }
  std::string given = argv0 ? argv0 : "";
  if (given.find('/') != std::string::npos) {
    if (char* real = ::realpath(given.c_str(), nullptr)) {
      given = real;
      std::free(real);
    }
  }
  return given;
}

}  // namespace

void Startup(int argc, char** argv) {
  // A write to a closed pipe then fails like any other write (exit 217)
  // instead of killing the process without a word.
  (void)::signal(SIGPIPE, SIG_IGN);  // cannot fail for SIGPIPE
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) words.emplace_back(argv[i]);
  programFile = ExecutablePath(argc > 0 ? argv[0] : nullptr);
  std::vector<std::string> arguments;
  if (!words.empty()) arguments.assign(words.begin() + 1, words.end());
  KeepArguments(programFile, std::move(arguments), ShellCommandLine(words));
}

std::string_view LineEnd() { return "\n"; }

namespace posix {
const char* ProgramFile() { return programFile.c_str(); }
}  // namespace posix

void SetExitCode(int code) { exitCode = code; }
int ExitCode() { return exitCode; }

void ExitProcess(int code) { std::exit(code); }

void FailStream(std::string_view what, std::string_view reason) {
  // No signal handler may run between the restore and the end.
  sigset_t all;
  sigfillset(&all);
  (void)::sigprocmask(SIG_BLOCK, &all, nullptr);  // cannot fail with valid arguments
  posix::GuardRestoreNow();
  // The process ends here: no caller wipes what it holds afterwards.
  WipeBeforeFailureExit();
  posix::WipeLineRead();
  std::string line = FailureDiagnostic(posix::ProgramFile(), what, reason);
  line += LineEnd();
  // Standard error may be the stream that failed; nothing is left to tell.
  (void)::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kStreamFailureExitCode);
}

void WipeMemory(void* data, std::size_t size) { ::explicit_bzero(data, size); }

void LockMemory(void* data, std::size_t size) {
  (void)::mlock(data, size);  // without the right or the room, the bytes stay swappable
}

}  // namespace plat
