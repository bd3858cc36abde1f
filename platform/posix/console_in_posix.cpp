// The console input device: one line read from the terminal, with the typing
// hidden on request.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/terminal_guard.h"

namespace plat {

namespace {

int consoleIn = -1;

// How many characters the text shows as: UTF-8 continuation bytes add none.
std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80 || byte > 0xBF) ++count;
  }
  return count;
}

}  // namespace

void OpenConsoleIn() {
  consoleIn = posix::OpenTerminal(O_RDWR);
  if (consoleIn < 0) posix::FailWithErrno("open console input device");
}

void BeginLineRead(std::string_view prompt, bool hidden) {
  // ECHONL goes too, so that not even Enter shows. TCSANOW keeps what was
  // typed ahead: it is the start of the line.
  if (hidden) (void)posix::GuardEngage(consoleIn, ECHO | ECHONL, false, TCSANOW);
  if (prompt.empty()) return;
  ConsoleOutWrite(prompt);
  ConsoleOutFlush();
}

std::size_t ConsoleInRead(char* buffer, std::size_t size) {
  while (true) {
    ssize_t n = ::read(consoleIn, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) posix::FailWithErrno("read from console input device");
  }
}

void EndLineRead() { posix::GuardRelease(TCSANOW); }

void MarkHiddenLineEnd(std::string_view prompt) {
  const std::size_t count = CharCount(prompt);
  if (count == 0) return;
  ConsoleOutWrite(std::string(count, '\b'));
  ConsoleOutFlush();
}

}  // namespace plat
