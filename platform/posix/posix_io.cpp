// Pieces shared by the files of the POSIX platform layer: the terminal's
// open, whole writes, and the failure exit's diagnostics.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/posix/posix_io.h"

namespace plat {

namespace posix {

// strerror is read while errno still holds the failure of the call the caller just made.
void FailWithErrno(std::string_view what) { FailStream(what, std::strerror(errno)); }

void FailTerminal(std::string_view what, int fd) {
  // Taken at once, because tcgetpgrp and getpgrp below may overwrite errno.
  const int error = errno;
  std::string reason = std::strerror(error);
  if (error == ENXIO) reason += " (no controlling terminal)";
  // The note is added only when the foreground group is known (positive) and is not this process's
  // own; with the default fd of -1 no check is made.
  if (error == EIO && fd >= 0) {
    const pid_t foreground = ::tcgetpgrp(fd);
    if (foreground > 0 && foreground != ::getpgrp())
      reason += " (the terminal belongs to another process group)";
  }
  FailStream(what, reason);
}

int OpenTerminal(int flags) {
  int fd = ::open("/dev/tty", flags | O_NOCTTY | O_CLOEXEC);
  // Only 0, 1 or 2 is moved; for example, with standard input closed, open returns 0, the copy
  // lands at 3 or above, and 0 is closed again.
  if (fd < 0 || fd > 2) return fd;
  int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  // Saved so that close cannot replace the fcntl error that the caller sees when moved is -1.
  int savedErrno = errno;
  (void)::close(fd);  // nothing was written through it
  errno = savedErrno;
  return moved;
}

int ConsoleTerminal() {
  static int fd = -1;
  if (fd < 0) fd = OpenTerminal(O_RDWR);
  return fd;
}

void WriteAll(int fd, std::string_view bytes, std::string_view what) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      // Nothing was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      FailWithErrno(what);
    }
    // A zero return would loop without progress.
    if (n == 0) FailStream(what, "nothing was written");
    // A partial write drops only its prefix: with 10 bytes and n = 4, the next round writes the
    // last 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace posix

}  // namespace plat
