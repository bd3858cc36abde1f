// The program's local time against the C library's localtime_r, which it
// replaces: every zone file of the system, a table of TZ values, and zone
// files damaged on purpose. The library keeps state between calls, and the
// program computes as a fresh process does, so each reference runs in a
// child process of its own.
#include "platform/posix/local_time.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::int64_t;

const char* const kZoneDir = "/usr/share/zoneinfo";

struct Sample {
  int64_t Utc = 0;
  bool Ok = false;
  plat::CivilTime Local;
};

int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

// What the library gives at `t`, and a number that changes whenever the
// local time stops running with UTC (an offset change or a leap second).
struct Reading {
  bool Ok;
  plat::CivilTime Local;
  int64_t Shift;
};
Reading ReadLibrary(int64_t t) {
  const time_t value = static_cast<time_t>(t);
  tm local{};
  if (::localtime_r(&value, &local) == nullptr) return {false, {}, 0};
  plat::CivilTime c;
  c.Year = int64_t{local.tm_year} + 1900;
  c.Month = local.tm_mon + 1;
  c.Day = local.tm_mday;
  c.Hour = local.tm_hour;
  c.Minute = local.tm_min;
  c.Second = local.tm_sec;
  const int64_t seconds =
      DaysFromCivil(c.Year, c.Month, c.Day) * 86400 + c.Hour * 3600 + c.Minute * 60 + c.Second;
  return {true, c, seconds - t};
}

// Windows of years scanned day by day for changes: early standard time, the
// 32-bit range's start, recent rules, the end of 32-bit time, and far years
// where only a zone file's closing rule string applies.
const int kScanYears[][2] = {{1890, 1895}, {1901, 1903},  {1968, 1975}, {1995, 1998},
                             {2005, 2009}, {2022, 2027},  {2036, 2040}, {2099, 2101},
                             {2399, 2400}, {10000, 10001}};

// The instants to compare for one zone: fixed ones far out, samples of the
// scan windows, and each change the library shows there, to the second,
// with the seconds around it.
std::vector<int64_t> InstantsToCheck(bool leap_seconds) {
  std::vector<int64_t> out = {INT64_MIN,
                              -67768040609740801,
                              -67768040609740800,
                              -(int64_t{1} << 40),
                              -2208988800,
                              -2147483649,
                              -2147483648,
                              -1,
                              0,
                              2147483647,
                              2147483648,
                              4294967296,
                              int64_t{1} << 40,
                              67767976233532799,
                              67767976233532800,
                              INT64_MAX};
  const auto scan = [&out](int64_t from, int64_t to, int64_t step, int keep_every) {
    Reading before = ReadLibrary(from);
    int n = 0;
    for (int64_t t = from + step; t <= to; t += step) {
      const Reading now = ReadLibrary(t);
      if (++n % keep_every == 0) out.push_back(t);
      if (now.Shift == before.Shift) {
        before = now;
        continue;
      }
      int64_t lo = t - step, hi = t;  // the change lies in (lo, hi]
      while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        (ReadLibrary(mid).Shift == before.Shift ? lo : hi) = mid;
      }
      for (int64_t d = -2; d <= 1; ++d) out.push_back(hi + d);
      before = now;
    }
  };
  for (const auto& years : kScanYears)
    scan(DaysFromCivil(years[0], 1, 1) * 86400, DaysFromCivil(years[1], 1, 1) * 86400, 86400, 29);
  // The leap seconds of 1972 to 2016, for the zones that count them.
  if (leap_seconds)
    scan(DaysFromCivil(1971, 12, 1) * 86400, DaysFromCivil(2017, 2, 1) * 86400, 86400, 400);
  return out;
}

struct Zone {
  std::optional<std::string> Tz;     // none: the variable is unset
  std::optional<std::string> TzDir;  // none: the variable is unset
};

// Runs `body` in a child process with TZ and TZDIR set and tzset done, and
// returns the records it gave.
template <typename Record, typename Body>
std::vector<Record> InChild(const Zone& zone, Body body) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    if (zone.Tz)
      ::setenv("TZ", zone.Tz->c_str(), 1);
    else
      ::unsetenv("TZ");
    if (zone.TzDir)
      ::setenv("TZDIR", zone.TzDir->c_str(), 1);
    else
      ::unsetenv("TZDIR");
    ::tzset();
    const std::vector<Record> records = body();
    const char* p = reinterpret_cast<const char*>(records.data());
    std::size_t left = records.size() * sizeof(Record);
    while (left > 0) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) ::_exit(1);
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::vector<char> bytes;
  char chunk[65536];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "reference for TZ=" << zone.Tz.value_or("(unset)");
  std::vector<Record> records(bytes.size() / sizeof(Record));
  std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
  return records;
}

Sample SampleOf(int64_t t) {
  const Reading r = ReadLibrary(t);
  return {t, r.Ok, r.Local};
}

// The library's local times at the instants to check. Its first call in a
// process is what the program matches; later calls give the same unless an
// earlier one changed the zone in use (a zone file's closing rule string
// without rules does): then `each_fresh` asks for a process per instant.
std::vector<Sample> LibrarySamples(const Zone& zone, bool leap_seconds, bool each_fresh) {
  if (!each_fresh) {
    return InChild<Sample>(zone, [leap_seconds] {
      std::vector<Sample> samples;
      for (const int64_t t : InstantsToCheck(leap_seconds)) samples.push_back(SampleOf(t));
      return samples;
    });
  }
  std::vector<Sample> samples;
  for (const int64_t t :
       InChild<int64_t>(zone, [leap_seconds] { return InstantsToCheck(leap_seconds); }))
    samples.push_back(
        InChild<Sample>(zone, [t] { return std::vector<Sample>{SampleOf(t)}; }).at(0));
  return samples;
}

std::string Show(const Sample& s) {
  if (!s.Ok) return "no time";
  const plat::CivilTime& c = s.Local;
  return std::to_string(c.Year) + "-" + std::to_string(c.Month) + "-" + std::to_string(c.Day) +
         " " + std::to_string(c.Hour) + ":" + std::to_string(c.Minute) + ":" +
         std::to_string(c.Second);
}

// Compares the program's local time with the library's at every instant;
// reports the first few differences.
void ExpectSameAsLibrary(const Zone& zone, bool leap_seconds = false, bool each_fresh = false) {
  const std::vector<Sample> reference = LibrarySamples(zone, leap_seconds, each_fresh);
  ASSERT_FALSE(reference.empty());
  std::vector<unsigned char> buffer(64 * 1024);
  plat::ZoneInputs in;
  in.Tz = zone.Tz ? zone.Tz->c_str() : nullptr;
  in.TzDir = zone.TzDir ? zone.TzDir->c_str() : nullptr;
  in.Read = plat::ReadZoneFile;
  in.Buffer = buffer.data();
  in.Capacity = buffer.size();
  int failures = 0;
  for (const Sample& want : reference) {
    Sample got{want.Utc, false, {}};
    got.Ok = plat::LocalTimeAt(want.Utc, in, &got.Local);
    const bool same =
        got.Ok == want.Ok &&
        (!got.Ok ||
         (got.Local.Year == want.Local.Year && got.Local.Month == want.Local.Month &&
          got.Local.Day == want.Local.Day && got.Local.Hour == want.Local.Hour &&
          got.Local.Minute == want.Local.Minute && got.Local.Second == want.Local.Second));
    if (!same && ++failures <= 3)
      ADD_FAILURE() << "TZ=" << zone.Tz.value_or("(unset)")
                    << " TZDIR=" << zone.TzDir.value_or("(unset)") << " at " << want.Utc
                    << ": library " << Show(want) << ", program " << Show(got);
  }
  EXPECT_EQ(failures, 0) << "TZ=" << zone.Tz.value_or("(unset)");
}

bool IsZoneFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string(magic, 4) == "TZif";
}

TEST(LocalTime, EveryZoneFileOfTheSystemAsTheLibrary) {
  if (!fs::is_directory(kZoneDir)) GTEST_SKIP() << kZoneDir << " is missing";
  int zones = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kZoneDir)) {
    if (!entry.is_regular_file() || !IsZoneFile(entry.path())) continue;
    const std::string name = fs::relative(entry.path(), kZoneDir).string();
    ExpectSameAsLibrary({name, std::nullopt}, name.rfind("right/", 0) == 0);
    ++zones;
    if (HasFailure()) break;
  }
  EXPECT_GT(zones, 0);
}

struct TzCase {
  const char* Why;
  const char* Tz;  // null: TZ unset
};

// Without the zone directory both sides read every value as a rule string.
TEST(LocalTime, TzValuesAsTheLibrary) {
  const TzCase cases[] = {
      {"unset: the system's default zone file", nullptr},
      {"empty: UTC", ""},
      {"a colon alone: UTC", ":"},
      {"a zone file under the zone directory", "America/New_York"},
      {"a colon before a zone file name", ":Europe/Berlin"},
      {"an absolute zone file path", "/usr/share/zoneinfo/Australia/Lord_Howe"},
      {"leap seconds in a right/ zone", ":right/Europe/Paris"},
      {"a directory, not a file: read as a rule string", "America"},
      {"a file that is not a zone file", "zone.tab"},
      {"a name alone: UTC", "XYZ"},
      {"a name of two letters: UTC", "AB5"},
      {"a bracketed name too short: UTC", "<AB>5"},
      {"a sign without digits: UTC", "ABC+"},
      {"standard time only", "XYZ5"},
      {"a bracketed name with a negative offset", "<+03>-3"},
      {"minutes in the offset", "<-0330>3:30"},
      {"hours beyond 24 are capped at 24", "ABC25"},
      {"minutes and seconds beyond 59 are capped", "ABC-5:99:99"},
      {"blanks after the sign are skipped", "ABC+ 5"},
      {"hours wrap at 65536", "ABC65537"},
      {"US rules, stated", "EST5EDT,M3.2.0,M11.1.0"},
      {"European rules with a change at 03:00", "CET-1CEST,M3.5.0,M10.5.0/3"},
      {"southern rules across the new year", "AEST-10AEDT,M10.1.0,M4.1.0/3"},
      {"an explicit daylight offset", "ABC5DEF3,M3.2.0,M11.1.0"},
      {"Julian days without February 29", "ABC5DEF,J60/2,J300/2"},
      {"zero-based days", "ABC5DEF,59,300"},
      {"times of change with minutes and seconds", "ABC5DEF,M3.2.0/2:30:45,M11.1.0/1:2"},
      {"negative and over-24 times of change", "ABC5DEF,M3.2.0/-1,M11.1.0/26"},
      {"times of change up to 167 hours", "ABC5DEF,M3.2.0/167,M11.1.0/-167"},
      {"daylight time all year", "ABC5DEF,J1/0,J365/25"},
      {"no rules: the default rules file, moved", "ABC5DEF"},
      {"no rules after a comma", "CET-1CEST,"},
      {"one rule only: the default end rule", "ABC5DEF,M3.2.0"},
      {"J0 is no day", "ABC5DEF,J0,J300"},
      {"a day past 365", "ABC5DEF,366,300"},
      {"week 0 of a month", "ABC5DEF,M3.0.0,M11.1.0"},
      {"month 13, read the library's way", "ABC5DEF,M13.1.0,M11.1.0"},
      {"a weekday past 6", "ABC5DEF,M3.2.9,M11.1.0"},
      {"a daylight name too short", "EST5X"},
      {"a stray character after the daylight offset", "EST5EDT4;"},
      {"a slash without a time", "ABC5DEF,M3.2.0/,M11.1.0"},
  };
  for (const TzCase& c : cases) {
    SCOPED_TRACE(c.Why);
    ExpectSameAsLibrary({c.Tz ? std::optional<std::string>(c.Tz) : std::nullopt, std::nullopt},
                        c.Tz != nullptr && std::string(c.Tz).find("right/") != std::string::npos);
  }
}

// A set-user-ID run, like the library in one, takes no zone file from
// outside the zone directory: such a TZ is read as a rule string.
TEST(LocalTime, SetUserIdRunReadsOnlyTheZoneDirectory) {
  const fs::path berlin = fs::path(kZoneDir) / "Europe/Berlin";
  if (!fs::is_regular_file(berlin)) GTEST_SKIP() << "no zone files";
  char dir_template[] = "/tmp/quillet-zones-XXXXXX";
  ASSERT_NE(::mkdtemp(dir_template), nullptr);
  const std::string copy = std::string(dir_template) + "/Berlin";
  fs::copy_file(berlin, copy);
  struct Case {
    const char* Why;
    std::string Tz;
    int SecureHour;  // at 2023-11-14 22:13:20 UTC; Berlin shows 23
  } const cases[] = {
      {"a path outside the zone directory", copy, 22},
      {"a name that climbs out of the zone directory", "../zoneinfo/Europe/Berlin", 22},
      {"a path inside the zone directory", berlin.string(), 23},
      {"a name under the zone directory", "Europe/Berlin", 23},
  };
  std::vector<unsigned char> buffer(64 * 1024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    for (const bool secure : {false, true}) {
      plat::ZoneInputs in;
      in.Tz = c.Tz.c_str();
      in.Secure = secure;
      in.Read = plat::ReadZoneFile;
      in.Buffer = buffer.data();
      in.Capacity = buffer.size();
      plat::CivilTime local;
      ASSERT_TRUE(plat::LocalTimeAt(1700000000, in, &local));
      EXPECT_EQ(local.Hour, secure ? c.SecureHour : 23) << (secure ? "set-user-ID" : "ordinary");
    }
  }
  fs::remove_all(dir_template);
}

// Zone files damaged on purpose in a directory of their own, named by TZ
// through TZDIR; "posixrules" there is the system's or missing.
class DamagedZoneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_regular_file(fs::path(kZoneDir) / "Europe/Berlin")) GTEST_SKIP() << "no zone files";
    char dir_template[] = "/tmp/quillet-zones-XXXXXX";
    ASSERT_NE(::mkdtemp(dir_template), nullptr);
    dir_ = dir_template;
    std::ifstream in(fs::path(kZoneDir) / "Europe/Berlin", std::ios::binary);
    berlin_.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(berlin_.back(), '\n');
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(fs::path(dir_) / name, std::ios::binary) << bytes;
  }
  void WithDefaultRules() {
    fs::copy_file(fs::path(kZoneDir) / "posixrules", fs::path(dir_) / "posixrules");
  }
  // Berlin's data with another closing rule string.
  std::string WithFooter(const std::string& footer) const {
    const std::size_t start = berlin_.rfind('\n', berlin_.size() - 2) + 1;
    return berlin_.substr(0, start) + footer;
  }
  void ExpectSame(const std::string& tz, bool each_fresh = false) {
    ExpectSameAsLibrary({tz, dir_}, false, each_fresh);
  }

  std::string dir_, berlin_;
};

TEST_F(DamagedZoneFile, TruncatedFileFallsBackToTheRuleStringOfItsName) {
  Write("EST5", berlin_.substr(0, berlin_.size() / 2));
  ExpectSame("EST5");
}

TEST_F(DamagedZoneFile, FooterWithoutItsNewlineLosesItsLastCharacter) {
  Write("Cut", WithFooter("CET-1CEST,M3.5.0,M10.5.0/3"));
  ExpectSame("Cut");
}

TEST_F(DamagedZoneFile, FileEndingAtItsDataIsNoZoneFile) {
  Write("CET-1", WithFooter(""));
  ExpectSame("CET-1");
}

TEST_F(DamagedZoneFile, EmptyFooterKeepsTheLastTransitionsType) {
  Write("Empty", WithFooter("\n"));
  ExpectSame("Empty");
}

TEST_F(DamagedZoneFile, FooterWithoutRulesTakesTheDefaultRulesFile) {
  WithDefaultRules();
  Write("NoRules", WithFooter("ABC5DEF\n"));
  ExpectSame("NoRules", true);
}

TEST_F(DamagedZoneFile, RuleStringWithoutDefaultRulesFileTakesTheUsRules) { ExpectSame("ABC5DEF"); }

TEST_F(DamagedZoneFile, BadTypeIndexFallsBackToTheRuleString) {
  std::string bytes = berlin_;
  const auto count = [&bytes](std::size_t at) {
    std::size_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // The first transition of the 64-bit block points past the types.
  const std::size_t block =
      44 + count(32) * 5 + count(36) * 6 + count(40) + count(28) * 8 + count(24) + count(20);
  ASSERT_EQ(bytes.compare(block, 4, "TZif"), 0);
  ASSERT_GT(count(block + 32), 0u);
  bytes[block + 44 + 8 * count(block + 32)] = char(200);
  Write("XYZ-2", bytes);
  ExpectSame("XYZ-2");
}

}  // namespace
