// Local time from TZ, a zone file or a POSIX TZ rule string, step for step as
// the GNU C library computes it for the first localtime_r of a process, so
// that the program shows the same date as before without the library's time
// zone code. Malformed input takes the library's path as far as the library
// itself stays within its data; where it would read outside them, the zone
// counts as UTC.
#include "platform/posix/local_time.h"

#include <cstring>

namespace plat {
namespace {

using std::int64_t;
using std::uint64_t;

constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kDefaultZoneDir = "/usr/share/zoneinfo";
constexpr const char* kDefaultZoneFile = "/etc/localtime";
// The file whose rules serve a TZ string that names a daylight time but no
// rules for it.
constexpr const char* kDefaultRulesFile = "posixrules";

// Days before each month, and the year's length, in a common and a leap year,
// as one run: a rule with a month out of range reads into the other row.
constexpr unsigned short kMonthStarts[26] = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365,
    0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool IsLeap(int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0); }
int64_t LeapsThroughEndOf(int64_t y) {
  return FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400);
}

// `t` seconds since the epoch seen `offset` seconds east of UTC. False when
// the year does not fit the int of a struct tm.
bool BreakDown(int64_t t, int64_t offset, CivilTime* out) {
  int64_t days = t / kSecondsPerDay;
  int64_t rem = t % kSecondsPerDay + offset;
  days += FloorDiv(rem, kSecondsPerDay);
  rem -= FloorDiv(rem, kSecondsPerDay) * kSecondsPerDay;
  out->Hour = static_cast<int>(rem / 3600);
  out->Minute = static_cast<int>(rem % 3600 / 60);
  out->Second = static_cast<int>(rem % 60);
  int64_t y = 1970;
  while (days < 0 || days >= (IsLeap(y) ? 366 : 365)) {
    const int64_t guess = y + days / 365 - (days % 365 < 0);
    days -= (guess - y) * 365 + LeapsThroughEndOf(guess - 1) - LeapsThroughEndOf(y - 1);
    y = guess;
  }
  if (y - 1900 < -2147483648LL || y - 1900 > 2147483647LL) return false;
  const unsigned short* starts = &kMonthStarts[IsLeap(y) ? 13 : 0];
  int month = 11;
  while (days < starts[month]) --month;
  out->Year = y;
  out->Month = month + 1;
  out->Day = static_cast<int>(days - starts[month]) + 1;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One "%hu" of scanf: blanks, an optional sign and decimal digits, valued as
// strtoul values them (a minus negates, too many digits give the largest
// value) and cut to 16 bits.
bool ScanUShort(const char*& text, unsigned short* value) {
  const char* p = text;
  while (IsSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!IsDigit(*p)) return false;
  uint64_t v = 0;
  bool overflow = false;
  for (; IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (v > (~uint64_t{0} - digit) / 10) overflow = true;
    v = v * 10 + digit;
  }
  if (overflow)
    v = ~uint64_t{0};
  else if (negative)
    v = 0 - v;
  *value = static_cast<unsigned short>(v);
  text = p;
  return true;
}

// "%hu%n:%hu%n:%hu%n": up to three fields; returns how many were read and
// moves `text` past the last of them.
int ScanClock(const char*& text, unsigned short* h, unsigned short* m, unsigned short* s) {
  const char* p = text;
  if (!ScanUShort(p, h)) return 0;
  text = p;
  if (*p++ != ':' || !ScanUShort(p, m)) return 1;
  text = p;
  if (*p++ != ':' || !ScanUShort(p, s)) return 2;
  text = p;
  return 3;
}

// ---- TZ rule strings ---------------------------------------------------------

enum class RuleKind { ZeroBasedDay, JulianDay, MonthWeekDay };

struct Rule {
  RuleKind Kind = RuleKind::ZeroBasedDay;
  unsigned short Month = 0, Week = 0, Day = 0;
  int Seconds = 0;  // time of day of the change
  int Offset = 0;   // seconds east of UTC
  int64_t Change = 0;
  int ComputedFor = 0;  // the year Change belongs to
};

// ---- zone files --------------------------------------------------------------

int64_t ReadBig(const unsigned char* p, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = v << 8 | p[i];
  return width == 4 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                    : static_cast<int64_t>(v);
}

// The data block of a zone file in use: views into the buffer. A file that
// stands in for the rules of a TZ string ("posixrules") keeps its
// transitions but is seen with two types, the string's standard and
// daylight offsets, its transition times moved by the difference.
struct ZoneFile {
  int Width = 4;
  std::size_t TransitionCount = 0, TypeCount = 0, LeapCount = 0;
  std::size_t StdFlagCount = 0, UtFlagCount = 0;
  const unsigned char* Transitions = nullptr;
  const unsigned char* TypeIndexes = nullptr;
  const unsigned char* Types = nullptr;  // 6 bytes each
  const unsigned char* Leaps = nullptr;  // Width + 4 bytes each
  const unsigned char* StdFlags = nullptr;
  const unsigned char* UtFlags = nullptr;
  const char* Footer = nullptr;  // the TZ string after the data, if any
  int64_t RuleStdOffset = 0;
  bool Substitute = false;
  int SubStdOffset = 0, SubDstOffset = 0;
  int64_t ShiftStd = 0, ShiftDst = 0;
};

int FileTypeOffset(const ZoneFile& f, std::size_t type) {
  return static_cast<int>(ReadBig(f.Types + 6 * type, 4));
}
bool FileTypeIsDst(const ZoneFile& f, std::size_t type) { return f.Types[6 * type + 4] != 0; }

std::size_t TypeCount(const ZoneFile& f) { return f.Substitute ? 2 : f.TypeCount; }
std::size_t TypeAt(const ZoneFile& f, std::size_t i) {
  const std::size_t type = f.TypeIndexes[i];
  return f.Substitute ? (FileTypeIsDst(f, type) ? 1 : 0) : type;
}
int TypeOffset(const ZoneFile& f, std::size_t type) {
  if (f.Substitute) return type == 0 ? f.SubStdOffset : f.SubDstOffset;
  return FileTypeOffset(f, type);
}
bool TypeIsDst(const ZoneFile& f, std::size_t type) {
  return f.Substitute ? type == 1 : FileTypeIsDst(f, type);
}

int64_t TransitionAt(const ZoneFile& f, std::size_t i) {
  const int64_t t = ReadBig(f.Transitions + i * static_cast<std::size_t>(f.Width), f.Width);
  if (!f.Substitute) return t;
  // The file's times are its own wall-clock changes: standard or daylight
  // time of the state before, unless flagged as standard or universal time.
  const std::size_t type = f.TypeIndexes[i];
  if (type < f.UtFlagCount && f.UtFlags[type] != 0) return t;
  const bool std_flag = type < f.StdFlagCount && f.StdFlags[type] != 0;
  const bool after_dst = i > 0 && FileTypeIsDst(f, f.TypeIndexes[i - 1]);
  const int64_t shift = after_dst && !std_flag ? f.ShiftDst : f.ShiftStd;
  return static_cast<int64_t>(static_cast<uint64_t>(t) + static_cast<uint64_t>(shift));
}

struct State {
  const ZoneInputs* In = nullptr;
  Rule Rules[2];
  bool UseFile = false;
  ZoneFile File;
  // The daylight offset that a zone file without transitions leaves behind;
  // the library moves the default rules' daylight transitions by it.
  int64_t RuleDstOffset = 0;
};

// Bounds-checked reading through the file's bytes.
struct Cursor {
  const unsigned char* Data;
  std::size_t Size, Pos;
  const unsigned char* Take(uint64_t n) {
    if (n > Size - Pos) return nullptr;
    const unsigned char* p = Data + Pos;
    Pos += static_cast<std::size_t>(n);
    return p;
  }
};

bool ParseZoneFile(unsigned char* data, std::size_t size, State& st) {
  ZoneFile f;
  Cursor in{data, size, 0};
  uint64_t times, types, chars, leaps, stds, uts;
  for (;;) {
    const unsigned char* h = in.Take(44);
    if (h == nullptr || std::memcmp(h, "TZif", 4) != 0) return false;
    // The counts as the library takes them: signed, then widened.
    const auto count = [h](int at) { return static_cast<uint64_t>(ReadBig(h + 20 + 4 * at, 4)); };
    uts = count(0), stds = count(1), leaps = count(2), times = count(3), types = count(4),
    chars = count(5);
    if (stds > types || uts > types) return false;
    if (f.Width == 8 || h[4] == 0) break;
    // Version 2 and later: the 64-bit block after the 32-bit one.
    f.Width = 8;
    const uint64_t skip = times * 5 + types * 6 + chars + leaps * 8 + stds + uts;
    const int64_t move = static_cast<int64_t>(skip);
    if (move < 0 ? -static_cast<uint64_t>(move) > in.Pos : skip > size - in.Pos) return false;
    in.Pos = static_cast<std::size_t>(static_cast<int64_t>(in.Pos) + move);
  }
  uint64_t footer_length = 0;
  if (f.Width == 8) {
    // The library's checks on the size left for the footer, in its
    // arithmetic: it needs a newline and at least one more byte.
    const uint64_t rest = size - in.Pos;
    const uint64_t data_size = times * 9 + types * 6 + chars;
    if (rest < data_size) return false;
    footer_length = rest - data_size;
    if (leaps > ~uint64_t{0} / 12 || footer_length < leaps * 12) return false;
    footer_length -= leaps * 12;
    if (footer_length < stds) return false;
    footer_length -= stds;
    if (footer_length == 0 || footer_length - 1 < uts) return false;
    footer_length -= uts + 1;
    if (footer_length == 0) return false;
  }
  if (times > size || types > size || leaps > size) return false;
  f.TransitionCount = times, f.TypeCount = types, f.LeapCount = leaps;
  f.StdFlagCount = stds, f.UtFlagCount = uts;
  f.Transitions = in.Take(times * f.Width);
  f.TypeIndexes = in.Take(times);
  if (f.TypeIndexes == nullptr) return false;
  for (std::size_t i = 0; i < times; ++i)
    if (f.TypeIndexes[i] >= types) return false;
  f.Types = in.Take(types * 6);
  if (f.Types == nullptr) return false;
  for (std::size_t i = 0; i < types; ++i)
    if (f.Types[6 * i + 4] > 1 || f.Types[6 * i + 5] > chars) return false;
  f.Leaps = in.Take(chars) ? in.Take(leaps * (f.Width + 4)) : nullptr;
  f.StdFlags = f.Leaps ? in.Take(stds) : nullptr;
  f.UtFlags = f.StdFlags ? in.Take(uts) : nullptr;
  if (f.UtFlags == nullptr) return false;
  // The footer runs to the end of the file, whose last byte the library
  // replaces with the string's end.
  if (f.Width == 8 && in.Pos < size && data[in.Pos] == '\n') {
    data[size - 1] = '\0';
    const char* footer = reinterpret_cast<const char*>(data + in.Pos + 1);
    if (*footer != '\0') f.Footer = footer;
  }
  // Without any type the library reads outside its data.
  if (types == 0) return false;
  if (times == 0) {
    f.RuleStdOffset = st.RuleDstOffset = FileTypeOffset(f, 0);
  } else {
    for (std::size_t i = times; i-- > 0;) {
      if (!FileTypeIsDst(f, f.TypeIndexes[i])) {
        f.RuleStdOffset = FileTypeOffset(f, f.TypeIndexes[i]);
        break;
      }
    }
  }
  st.File = f;
  return true;
}

// Loads the zone file `name` (relative names under TZDIR or the default
// directory); st.UseFile tells whether it is usable.
void ReadZone(State& st, const char* name) {
  st.UseFile = false;
  st.File = ZoneFile{};
  if (*name == '\0') return;
  // A set-user-ID or set-group-ID run reads no file of the caller's
  // choosing: only the default file and names under the zone directory.
  if (st.In->Secure &&
      ((*name == '/' && std::strcmp(name, kDefaultZoneFile) != 0 &&
        std::strncmp(name, kDefaultZoneDir, std::strlen(kDefaultZoneDir)) != 0) ||
       std::strstr(name, "../") != nullptr))
    return;
  char path[4096];
  if (*name != '/') {
    const char* dir =
        st.In->TzDir != nullptr && *st.In->TzDir != '\0' ? st.In->TzDir : kDefaultZoneDir;
    const std::size_t dir_length = std::strlen(dir), name_length = std::strlen(name);
    // A longer path is one the system refuses to open.
    if (dir_length + 1 + name_length >= sizeof path) return;
    std::memcpy(path, dir, dir_length);
    path[dir_length] = '/';
    std::memcpy(path + dir_length + 1, name, name_length + 1);
    name = path;
  }
  const long size = st.In->Read(name, st.In->Buffer, st.In->Capacity);
  if (size < 0 || static_cast<std::size_t>(size) > st.In->Capacity) return;
  st.UseFile = ParseZoneFile(st.In->Buffer, static_cast<std::size_t>(size), st);
}

// A TZ string with a daylight time and no rules takes the transitions of the
// default rules file, moved to its own offsets.
void UseDefaultRules(State& st, int std_offset, int dst_offset) {
  ReadZone(st, kDefaultRulesFile);
  if (!st.UseFile) return;
  if (st.File.TypeCount < 2) {
    st.UseFile = false;
    return;
  }
  ZoneFile& f = st.File;
  f.Substitute = true;
  f.SubStdOffset = std_offset;
  f.SubDstOffset = dst_offset;
  f.ShiftStd = std_offset - f.RuleStdOffset;
  f.ShiftDst = dst_offset - st.RuleDstOffset;
}

bool ParseName(const char*& text) {
  const char* p = text;
  while (IsLetter(*p)) ++p;
  if (p - text < 3) {
    p = text;
    if (*p++ != '<') return false;
    const char* start = p;
    while (IsLetter(*p) || IsDigit(*p) || *p == '+' || *p == '-') ++p;
    if (*p++ != '>' || p - 1 - start < 3) return false;
  }
  text = p;
  return true;
}

int ClampedOffset(unsigned short h, unsigned short m, unsigned short s) {
  return (s > 59 ? 59 : s) + (m > 59 ? 59 : m) * 60 + (h > 24 ? 24 : h) * 3600;
}

bool ParseOffset(State& st, const char*& text, int which) {
  const char* p = text;
  if (which == 0 && *p != '+' && *p != '-' && !IsDigit(*p)) return false;
  int sign = -1;  // the string's offsets are west of UTC
  if (*p == '-' || *p == '+') sign = *p++ == '-' ? 1 : -1;
  text = p;
  unsigned short h = 0, m = 0, s = 0;
  if (ScanClock(text, &h, &m, &s) > 0) {
    st.Rules[which].Offset = sign * ClampedOffset(h, m, s);
  } else if (which == 0) {
    st.Rules[0].Offset = 0;
    return false;
  } else {
    st.Rules[1].Offset = st.Rules[0].Offset + 3600;
  }
  return true;
}

bool ParseRule(State& st, const char*& text, int which) {
  const char* p = text;
  Rule& r = st.Rules[which];
  if (*p == ',') ++p;
  if (*p == 'J' || IsDigit(*p)) {
    r.Kind = *p == 'J' ? RuleKind::JulianDay : RuleKind::ZeroBasedDay;
    if (r.Kind == RuleKind::JulianDay && !IsDigit(*++p)) return false;
    unsigned long day = 0;
    for (; IsDigit(*p); ++p) {
      day = day * 10 + static_cast<unsigned long>(*p - '0');
      if (day > 365) {
        return false;  // however many digits follow, above the limit
      }
    }
    if (r.Kind == RuleKind::JulianDay && day == 0) return false;
    r.Day = static_cast<unsigned short>(day);
  } else if (*p == 'M') {
    r.Kind = RuleKind::MonthWeekDay;
    ++p;
    if (!ScanUShort(p, &r.Month) || *p++ != '.' || !ScanUShort(p, &r.Week) || *p++ != '.' ||
        !ScanUShort(p, &r.Day) || r.Month < 1 || r.Month > 12 || r.Week < 1 || r.Week > 5 ||
        r.Day > 6)
      return false;
  } else if (*p == '\0') {
    // The US rules since 2007: second Sunday of March to first of November.
    r.Kind = RuleKind::MonthWeekDay;
    r.Month = which == 0 ? 3 : 11;
    r.Week = which == 0 ? 2 : 1;
    r.Day = 0;
  } else {
    return false;
  }
  if (*p != '\0' && *p != '/' && *p != ',') return false;
  if (*p == '/') {
    ++p;
    if (*p == '\0') return false;
    const bool negative = *p == '-';
    if (negative) ++p;
    unsigned short h = 2, m = 0, s = 0;
    ScanClock(p, &h, &m, &s);
    r.Seconds = (negative ? -1 : 1) * (h * 3600 + m * 60 + s);
  } else {
    r.Seconds = 2 * 3600;
  }
  r.ComputedFor = -1;
  text = p;
  return true;
}

void ParseTzString(State& st, const char* text) {
  st.Rules[0] = Rule{};
  st.Rules[1] = Rule{};
  if (!ParseName(text) || !ParseOffset(st, text, 0)) return;
  if (*text == '\0') {
    st.Rules[1].Offset = st.Rules[0].Offset;
    return;
  }
  if (ParseName(text)) {
    ParseOffset(st, text, 1);
    if (*text == '\0' || (text[0] == ',' && text[1] == '\0')) {
      // The text may lie in the buffer that the file read overwrites.
      const char* rest = *text == '\0' ? "" : ",";
      UseDefaultRules(st, st.Rules[0].Offset, st.Rules[1].Offset);
      if (st.UseFile) return;
      text = rest;
    }
  }
  if (ParseRule(st, text, 0)) ParseRule(st, text, 1);
}

// The time of `r`'s change in `year`; false when the library would read
// outside its month table.
bool ComputeChange(Rule& r, int year) {
  if (year != -1 && r.ComputedFor == year) return true;
  int64_t t = 0;
  // Years up to 1970 start at the epoch. The library counts the days in an
  // int, which wraps around in the last of the years it can show.
  if (year > 1970) {
    const std::uint32_t days = static_cast<std::uint32_t>(year - 1970) * 365u +
                               static_cast<std::uint32_t>((year - 1) / 4 - 1970 / 4) -
                               static_cast<std::uint32_t>((year - 1) / 100 - 1970 / 100) +
                               static_cast<std::uint32_t>((year - 1) / 400 - 1970 / 400);
    t = static_cast<std::int32_t>(days) * kSecondsPerDay;
  }
  const bool leap = IsLeap(year);
  switch (r.Kind) {
    case RuleKind::JulianDay:
      t += (r.Day - 1) * kSecondsPerDay;
      if (r.Day >= 60 && leap) t += kSecondsPerDay;
      break;
    case RuleKind::ZeroBasedDay:
      t += r.Day * kSecondsPerDay;
      break;
    case RuleKind::MonthWeekDay: {
      // The month's length is read only when a later week is wanted.
      const int before = (leap ? 13 : 0) + r.Month - 1;
      if (before < 0 || before + (r.Week > 1 ? 1 : 0) >= 26) return false;
      const int days_before = kMonthStarts[before];
      t += days_before * kSecondsPerDay;
      // Zeller's congruence: the weekday of the month's first day.
      const int m1 = (r.Month + 9) % 12 + 1;
      const int yy0 = r.Month <= 2 ? year - 1 : year;
      const int yy1 = yy0 / 100, yy2 = yy0 % 100;
      int dow = ((26 * m1 - 2) / 10 + 1 + yy2 + yy2 / 4 + yy1 / 4 - 2 * yy1) % 7;
      if (dow < 0) dow += 7;
      int d = r.Day - dow;
      if (d < 0) d += 7;
      for (unsigned i = 1; i < r.Week; ++i) {
        if (d + 7 >= kMonthStarts[before + 1] - days_before) break;
        d += 7;
      }
      t += d * kSecondsPerDay;
      break;
    }
  }
  r.Change = t - r.Offset + r.Seconds;
  r.ComputedFor = year;
  return true;
}

// The offset east of UTC that the TZ rules give at `t`; false when unusable.
bool RuleOffset(State& st, int64_t t, int* offset) {
  CivilTime utc;
  if (!BreakDown(t, 0, &utc)) return false;
  const int year = static_cast<int>(utc.Year);
  if (!ComputeChange(st.Rules[0], year) || !ComputeChange(st.Rules[1], year)) {
    *offset = 0;
    return true;
  }
  const Rule& start = st.Rules[0];
  const Rule& end = st.Rules[1];
  // Southern zones' daylight time spans the turn of the year.
  const bool dst = start.Change > end.Change ? (t < end.Change || t >= start.Change)
                                             : (t >= start.Change && t < end.Change);
  *offset = st.Rules[dst ? 1 : 0].Offset;
  return true;
}

// The type in force at `t`, searched the library's way (a guess from the
// last transition, then a short linear or a binary search), so that even a
// file whose times are out of order gives its result. False when that search
// would leave the table.
bool FindType(const ZoneFile& f, int64_t t, std::size_t* type) {
  const std::size_t n = f.TransitionCount;
  const int64_t last = TransitionAt(f, n - 1);
  std::size_t lo = 0, hi = n - 1, i;
  i = static_cast<std::size_t>(
      static_cast<int64_t>(static_cast<uint64_t>(last) - static_cast<uint64_t>(t)) / 15778476);
  if (i < n) {
    i = n - 1 - i;
    if (t < TransitionAt(f, i)) {
      if (i < 10 || t >= TransitionAt(f, i - 10)) {
        for (;;) {
          if (i == 0) return false;
          if (!(t < TransitionAt(f, i - 1))) break;
          --i;
        }
        *type = TypeAt(f, i - 1);
        return true;
      }
      hi = i - 10;
    } else {
      if (i + 10 >= n || t < TransitionAt(f, i + 10)) {
        while (t >= TransitionAt(f, i)) {
          if (++i == n) return false;
        }
        *type = TypeAt(f, i - 1);
        return true;
      }
      lo = i + 10;
    }
  }
  while (lo + 1 < hi) {
    i = (lo + hi) / 2;
    if (t < TransitionAt(f, i))
      hi = i;
    else
      lo = i;
  }
  if (hi == 0) return false;
  *type = TypeAt(f, hi - 1);
  return true;
}

bool FileOffset(State& st, int64_t t, int* offset) {
  const ZoneFile& f = st.File;
  std::size_t type = 0;
  if (f.TransitionCount == 0 || t < TransitionAt(f, 0)) {
    // Before the first transition: the first standard-time type, or the
    // first type when all are daylight time.
    while (type < TypeCount(f) && TypeIsDst(f, type)) ++type;
    if (type == TypeCount(f)) type = 0;
  } else if (t >= TransitionAt(f, f.TransitionCount - 1)) {
    CivilTime utc;
    if (f.Footer == nullptr || !BreakDown(t, 0, &utc)) {
      type = TypeAt(f, f.TransitionCount - 1);
    } else {
      // The footer may replace the file in use (a daylight time without
      // rules): the leap seconds then come from the replacement.
      ParseTzString(st, f.Footer);
      return RuleOffset(st, t, offset);
    }
  } else if (!FindType(f, t, &type)) {
    return false;
  }
  *offset = TypeOffset(f, type);
  return true;
}

}  // namespace

bool LocalTimeAt(int64_t utc_seconds, const ZoneInputs& zone, CivilTime* out) {
  State st;
  st.In = &zone;
  const char* tz = zone.Tz;
  if (tz != nullptr && *tz == '\0') tz = "Universal";
  if (tz != nullptr && *tz == ':') ++tz;
  if (tz == nullptr) tz = kDefaultZoneFile;
  ReadZone(st, tz);
  // Without a usable file the value is a rule string (which may still bring
  // in the default rules file). An empty one, and the default file's name,
  // fail at the zone name: UTC.
  if (!st.UseFile) ParseTzString(st, tz);
  int offset = 0;
  int64_t correction = 0;
  int extra_seconds = 0;
  if (!st.UseFile) {
    if (!RuleOffset(st, utc_seconds, &offset)) return false;
  } else {
    if (!FileOffset(st, utc_seconds, &offset)) offset = 0;
    const ZoneFile& f = st.File;
    const int width = f.Width;
    const auto leap_time = [&](std::size_t i) { return ReadBig(f.Leaps + i * (width + 4), width); };
    const auto leap_change = [&](std::size_t i) {
      return ReadBig(f.Leaps + i * (width + 4) + width, 4);
    };
    std::size_t i = f.LeapCount;
    while (i > 0 && utc_seconds < leap_time(i - 1)) --i;
    if (i > 0) {
      --i;
      correction = leap_change(i);
      // Inside an inserted leap second the seconds field reads 60.
      if (utc_seconds == leap_time(i) && leap_change(i) > (i == 0 ? 0 : leap_change(i - 1))) {
        extra_seconds = 1;
        while (i > 0 && leap_time(i) == leap_time(i - 1) + 1 &&
               leap_change(i) == leap_change(i - 1) + 1) {
          ++extra_seconds;
          --i;
        }
      }
    }
  }
  if (!BreakDown(utc_seconds, offset - correction, out)) return false;
  out->Second += extra_seconds;
  return true;
}

}  // namespace plat
