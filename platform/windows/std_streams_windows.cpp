// The standard output and error handles.
#include <string>

#include "platform/console.h"
#include "platform/windows/windows_internal.h"

namespace plat {

namespace win {

bool WriteAll(HANDLE handle, std::string_view bytes, DWORD& error) {
  while (!bytes.empty()) {
    // Each call takes at most 0x40000000 bytes so the count fits a DWORD, and a 3 GiB text goes
    // out in at least three writes.
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) {
      error = GetLastError();
      return false;
    }
    // A write that succeeds with nothing taken would otherwise loop forever, so it counts as a
    // write fault.
    if (written == 0) {
      error = ERROR_WRITE_FAULT;
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

std::string SystemMessage(DWORD code) {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  // FormatMessageA returns zero when it has no text for the code, and the decimal code is shown
  // instead.
  if (length == 0) return "system error " + std::to_string(code);
  return std::string(text, length);
}

}  // namespace win

void WriteStd(StdStream stream, std::string_view bytes) {
  if (bytes.empty()) return;
  const bool output = stream == StdStream::Output;
  const HANDLE handle = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  // This start value is what gets reported when the handle is missing or invalid, since WriteAll
  // never runs then.
  DWORD error = ERROR_INVALID_HANDLE;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !win::WriteAll(handle, bytes, error))
    FailStream(output ? "write to standard output" : "write to standard error",
               win::SystemMessage(error));
}

}  // namespace plat
