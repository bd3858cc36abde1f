// Process start-up, the argument list, the exit code and the failure exit.
#include <signal.h>
#include <sys/mman.h>
#include <string.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/diagnostic.h"
#include "platform/failure_wipe.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"
#include "platform/shellquote.h"

namespace plat {

namespace {

int exitCode = 0;
// The words of the command line as the process received them, argv[0] first.
int wordCount = 0;
char** words = nullptr;
// The running executable's full path. Where /proc does not tell it, the path
// the program was started by, made absolute when it names a file by its
// directory (a bare name was found on PATH and cannot be resolved here).
std::string ExecutablePath(const char* argv0) {
  // Most paths fit the stack buffer; a longer one is read again into a
  // growing string.
  char shortPath[256];
  const ssize_t length = ::readlink("/proc/self/exe", shortPath, sizeof shortPath);
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof shortPath)
    return std::string(shortPath, static_cast<std::size_t>(length));
  for (std::string path(length < 0 ? 0 : 2 * sizeof shortPath, '\0'); !path.empty();
       path.resize(path.size() * 2)) {  // it may have been cut: try again, larger
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) break;
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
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
  wordCount = argc;
  words = argv;
  const std::span<const char* const> arguments =
      argc > 1 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
               : std::span<const char* const>();
  KeepArguments(ExecutablePath(argc > 0 ? argv[0] : nullptr), arguments);
}

// Only a syntax-error report shows it, so it is written on first use.
const std::string& RawCommandLine() {
  static const std::string line =
      ShellCommandLine(std::span<const char* const>(words, static_cast<std::size_t>(wordCount)));
  return line;
}

std::string_view LineEnd() { return "\n"; }

void SetExitCode(int code) { exitCode = code; }
int ExitCode() { return exitCode; }

// Nothing is buffered (every write goes straight to its descriptor) and the
// line is wiped before this point, so the run ends at once: the global
// destructors would only free memory that the system takes back anyway.
void ExitProcess(int code) { ::_exit(code); }

void FailStream(std::string_view what, std::string_view reason) {
  // No signal handler may run between the restore and the end.
  sigset_t all;
  sigfillset(&all);
  (void)::sigprocmask(SIG_BLOCK, &all, nullptr);  // cannot fail with valid arguments
  posix::GuardRestoreNow();
  // The process ends here: no caller wipes what it holds afterwards.
  WipeBeforeFailureExit();
  posix::WipeLineRead();
  std::string line = FailureDiagnostic(Arg(0), what, reason);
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

