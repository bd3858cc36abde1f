// Clock and locale conventions. The program runs in the C locale whatever
// the environment says, so the month names and the time separator are fixed.
#include <fcntl.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/console.h"
#include "platform/locale_ascii.h"
#include "platform/posix/local_time.h"

namespace plat {

long ReadZoneFile(const char* path, unsigned char* buffer, std::size_t capacity) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::size_t size = 0;
  bool ok = true;
  for (;;) {
    // One byte more than fits tells a file that is too big.
    unsigned char spare = 0;
    const bool full = size == capacity;
    const ssize_t n = full ? ::read(fd, &spare, 1) : ::read(fd, buffer + size, capacity - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (full && n > 0)) ok = false;
    if (n <= 0 || full) break;
    size += static_cast<std::size_t>(n);
  }
  (void)::close(fd);
  return ok ? static_cast<long>(size) : -1;
}

LocalTime Now() {
  timespec now{};
  (void)::clock_gettime(CLOCK_REALTIME, &now);  // cannot fail for this clock
  // Zone files are a few KiB; zic writes none near this size.
  static unsigned char zone_file[64 * 1024];
  ZoneInputs zone;
  zone.Tz = std::getenv("TZ");
  zone.TzDir = std::getenv("TZDIR");
  zone.Secure = ::getauxval(AT_SECURE) != 0;
  zone.Read = ReadZoneFile;
  zone.Buffer = zone_file;
  zone.Capacity = sizeof zone_file;
  CivilTime local;
  LocalTime t;
  if (!LocalTimeAt(now.tv_sec, zone, &local)) return t;  // the zero date, as before
  t.Year = static_cast<int>(local.Year);
  t.Month = local.Month;
  t.Day = local.Day;
  t.Hour = local.Hour;
  t.Minute = local.Minute;
  t.Second = local.Second;
  t.Millisecond = static_cast<int>(now.tv_nsec / 1000000);
  return t;
}

std::string ShortMonthName(int month) {
  static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

std::string TimeSeparator() { return ":"; }

bool TextEqualNoCase(std::string_view a, std::string_view b) { return AsciiEqualNoCase(a, b); }

}  // namespace plat
