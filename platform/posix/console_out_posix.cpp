// The console output device: /dev/tty, written through a small buffer that
// only an explicit flush empties.
#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/posix/posix_io.h"

namespace plat {

namespace {

constexpr std::size_t kConsoleOutBufferSize = 256;

int consoleOut = -1;
char consoleOutBuffer[kConsoleOutBufferSize];
std::size_t consoleOutUsed = 0;

}  // namespace

void OpenConsoleOut() {
  consoleOut = posix::ConsoleTerminal();
  if (consoleOut < 0) posix::FailTerminal("open console output device /dev/tty");
  consoleOutUsed = 0;
}

void ConsoleOutWrite(std::string_view bytes) {
  while (!bytes.empty()) {
    if (consoleOutUsed == kConsoleOutBufferSize) {
      posix::WriteAll(consoleOut, std::string_view(consoleOutBuffer, consoleOutUsed),
                      "write to console output device");
      consoleOutUsed = 0;
    }
    std::size_t n = std::min(bytes.size(), kConsoleOutBufferSize - consoleOutUsed);
    std::memcpy(consoleOutBuffer + consoleOutUsed, bytes.data(), n);
    consoleOutUsed += n;
    bytes.remove_prefix(n);
  }
}

void ConsoleOutFlush() {
  if (consoleOutUsed == 0) return;
  posix::WriteAll(consoleOut, std::string_view(consoleOutBuffer, consoleOutUsed),
                  "flush console output device");
  consoleOutUsed = 0;
}

void MarkHiddenLineEnd(std::string_view) {
  // Nothing more: the read ended the line (the Enter that echo would have
  // shown) when it gave the terminal back, before the line was written out.
}

}  // namespace plat
