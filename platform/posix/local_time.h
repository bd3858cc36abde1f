// The local time of a UTC instant, computed the way the GNU C library's
// localtime_r does in a process that has not looked at the time zone before,
// without its time zone code (which brings the whole scanf and strtod
// machinery into a static binary).
//
// The zone comes from TZ: unset means /etc/localtime; empty means the zone
// file "Universal"; a leading colon is dropped; then the value names a zone
// file (absolute, or relative to TZDIR or /usr/share/zoneinfo), and when no
// usable file has that name it is read as a POSIX TZ rule string. The
// results follow the library's, quirks included (hours of a UTC offset capped
// at 24, rules of the years before 1970 placed in 1970, a daylight name
// without rules taking the US rules of the "posixrules" file shifted to the
// given offsets, leap-second records applied when a zone file has them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct CivilTime {
  std::int64_t Year = 0;
  int Month = 0, Day = 0;                // 1..12, 1..31
  int Hour = 0, Minute = 0, Second = 0;  // Second is 60 inside a leap second
};

// Reads the whole file at `path` into `buffer` and returns its size, or -1
// when it cannot be opened or read or does not fit.
using ZoneFileReader = long (*)(const char* path, unsigned char* buffer, std::size_t capacity);

struct ZoneInputs {
  const char* Tz = nullptr;     // the value of TZ; null when it is unset
  const char* TzDir = nullptr;  // the value of TZDIR; null when it is unset
  bool Secure = false;          // the process runs set-user-ID or set-group-ID
  ZoneFileReader Read = nullptr;
  unsigned char* Buffer = nullptr;  // holds one zone file at a time
  std::size_t Capacity = 0;
};

// Fills `out` with the local time of `utc_seconds` (seconds since the epoch)
// in the zone that `zone` names. Returns false, as localtime_r does, when the
// year does not fit in an int.
bool LocalTimeAt(std::int64_t utc_seconds, const ZoneInputs& zone, CivilTime* out);

// Reads a zone file with open/read/close (the reader the program uses).
long ReadZoneFile(const char* path, unsigned char* buffer, std::size_t capacity);

}  // namespace plat
