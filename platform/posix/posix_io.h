// Pieces shared by the files of the POSIX platform layer.
#pragma once

#include <string_view>

namespace plat::posix {

// Opens the controlling terminal, /dev/tty, close-on-exec, at descriptor 3 or
// above: were 0, 1 or 2 closed at start, the terminal must not take their
// place and receive what belongs to a standard stream. -1 on failure, with
// errno set.
int OpenTerminal(int flags);

// The one read-write descriptor of the controlling terminal that the console
// output and the console input share, opened by the first call. -1 on
// failure, with errno set; a later call tries again.
int ConsoleTerminal();

// Writes all bytes to `fd`, over partial writes and interruptions; a failure
// ends the run through FailStream(what, reason).
void WriteAll(int fd, std::string_view bytes, std::string_view what);

// Ends the run through FailStream(what, the text of errno).
[[noreturn]] void FailWithErrno(std::string_view what);

// The same for an operation on /dev/tty, with what the error means there:
// no controlling terminal (ENXIO), or a terminal that belongs to another
// process group (EIO while the terminal `fd` has another foreground).
[[noreturn]] void FailTerminal(std::string_view what, int fd = -1);

// Wipes what the line read holds of a typed line: for the failure exit.
void WipeLineRead();

}  // namespace plat::posix
