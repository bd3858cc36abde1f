// Standard output and standard error.
#include <unistd.h>

#include "platform/console.h"
#include "platform/posix/posix_io.h"

namespace plat {

void WriteStd(StdStream stream, std::string_view bytes) {
  // Any value other than Output goes to standard error, and a failed write ends the run instead of
  // returning.
  if (stream == StdStream::Output)
    posix::WriteAll(STDOUT_FILENO, bytes, "write to standard output");
  else
    posix::WriteAll(STDERR_FILENO, bytes, "write to standard error");
}

}  // namespace plat
