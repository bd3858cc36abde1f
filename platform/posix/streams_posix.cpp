// Standard streams, the console devices, and the ways the process ends.
#include <fcntl.h>
#include <termios.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/diagnostic.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"

namespace plat {

namespace {

// Console output is held here and leaves in whole-buffer writes, or at a flush.
constexpr std::size_t kConsoleOutBufferSize = 256;

// -1 until OpenConsoleOut succeeds; the writes below use it unchecked, so OpenConsoleOut must run
// first.
int consoleOut = -1;
char consoleOutBuffer[kConsoleOutBufferSize];
// Bytes held in consoleOutBuffer, from 0 to kConsoleOutBufferSize.
std::size_t consoleOutUsed = 0;
int exitCode = 0;

}  // namespace

namespace posix {

void FailWithErrno(std::string_view what) { FailStream(what, std::strerror(errno)); }

void FailTerminal(std::string_view what, int fd) {
  const int error = errno;
  std::string reason = std::strerror(error);
  if (error == ENXIO) reason += " (no controlling terminal)";
  if (error == EIO && fd >= 0) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground > 0 && foreground != ::getpgrp())
      reason += " (the terminal belongs to another process group)";
  }
  FailStream(what, reason);
}

int OpenTerminal(int flags) {
  int fd = ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || fd > 2) return fd;
  // F_DUPFD_CLOEXEC takes the lowest free descriptor at 3 or above, and the copy keeps
  // close-on-exec.
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  int savedErrno = errno;
  (void)::close(fd);  // nothing was written through it
  errno = savedErrno;
  return moved;
}

void WriteAll(int fd, std::string_view bytes, std::string_view what) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(what);
    }
    if (n == 0) FailStream(what, "nothing was written");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace posix

void WriteStd(StdStream stream, std::string_view bytes) {
  if (stream == StdStream::Output)
    posix::WriteAll(STDOUT_FILENO, bytes, "write to standard output");
  else
    posix::WriteAll(STDERR_FILENO, bytes, "write to standard error");
}

void OpenConsoleOut() {
  // Write-only: this descriptor only carries output.
  consoleOut = posix::OpenTerminal(O_WRONLY);
  // FailTerminal does not return, so past this line consoleOut is a valid descriptor.
  if (consoleOut < 0) posix::FailTerminal("open console output device /dev/tty");
  // Bytes left from an earlier device are dropped, not written.
  consoleOutUsed = 0;
}

void ConsoleOutWrite(std::string_view bytes) {
  while (!bytes.empty()) {
    // The buffer is written only when it is full and more bytes wait, so a call that exactly fills
    // it leaves it buffered until the next write or ConsoleOutFlush.
    if (consoleOutUsed == kConsoleOutBufferSize) {
      posix::WriteAll(consoleOut, std::string_view(consoleOutBuffer, consoleOutUsed),
                      "write to console output device");
      consoleOutUsed = 0;
    }
    // With 250 bytes used and 20 given, 6 go in, the full buffer is written on the next round, and
    // the other 14 start it anew.
    std::size_t n = std::min(bytes.size(), kConsoleOutBufferSize - consoleOutUsed);
    std::memcpy(consoleOutBuffer + consoleOutUsed, bytes.data(), n);
    consoleOutUsed += n;
    bytes.remove_prefix(n);
  }
}

void ConsoleOutFlush() {
  // An empty buffer makes no system call.
  if (consoleOutUsed == 0) return;
  posix::WriteAll(consoleOut, std::string_view(consoleOutBuffer, consoleOutUsed),
                  "flush console output device");
  consoleOutUsed = 0;
}

void SetExitCode(int code) { exitCode = code; }
int ExitCode() { return exitCode; }

// std::exit runs atexit handlers and static destructors, unlike the _exit of FailStream.
void ExitProcess(int code) { std::exit(code); }

void FailStream(std::string_view what, std::string_view reason) {
  // No signal handler may run between the restore and the end.
  sigset_t all;
  sigfillset(&all);
  (void)::sigprocmask(SIG_BLOCK, &all, nullptr);  // cannot fail with valid arguments
  // The terminal's modes come back and any open prompt line is ended before the diagnostic, so the
  // message starts a line of its own.
  posix::GuardRestoreNow();
  std::string line = FailureDiagnostic(posix::ProgramFile(), what, reason);
  line += LineEnd();
  // Standard error may be the stream that failed; nothing is left to tell.
  (void)::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(kStreamFailureExitCode);
}

// explicit_bzero is not dropped as a dead store, even when the memory is freed right after.
void WipeMemory(void* data, std::size_t size) { ::explicit_bzero(data, size); }

}  // namespace plat
