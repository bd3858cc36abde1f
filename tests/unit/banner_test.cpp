// The banner and the build-information line: what each combination writes,
// once per run, with the locale's month names and time separator.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/banner.h"
#include "core/build_stamp.h"
#include "core/identity.h"
#include "core/state.h"
#include "golden.h"
#include "platform/fake/fake_console.h"

namespace {

// Build texts for the tests: the date, the date and time, a platform tag with its leading space,
// and the toolchain text. The banner shows only the date; the build line shows the hour of
// 14:46:08 as 14:00:00.
const TBuildTexts kBuild{"2023/08/27", "2023/08/27 14:46:08", " x64", " using GCC 12.2.0"};

// Each test starts from a freshly reset fake platform with this program path; the expected build
// line names Quillet.exe, the file part of that path.
class Banner : public testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    fake::Machine().Arg0 = R"(D:\Tools\Quillet.exe)";
  }

  // Start-up reads the locale conventions from the platform, so a test that
  // changes them does so before this.
  TFileVersionInfoRec Start() {
    CoreStartup();
    TFileVersionInfoRec info;
    // The banner line shows the first version, 1.2.0, and the build line shows the file version,
    // 1.2.0.100.
    FillVersionInfo(info, "1.2.0", "1.2.0.100",
                    "Read a line of Input from the Windows Command-Line", false);
    // Fixed notice and attribution texts make the two lines after the banner line predictable.
    info.Notice = "Notice line.";
    info.Attribution = "Attribution line.";
    return info;
  }
};

struct BannerCase {
  const char* Why;
  bool WithBuildInfo, WithBanner;
  std::string Expected;
  // Lets gtest name a failing parameter by its Why text instead of dumping the struct.
  friend void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.Why; }
};

// The trailing empty entry is the empty line that ends the banner.
const std::string kBannerLines = golden::Lines({
    "Quillet v1.2.0 x64 (27 Aug 2023) - Read a line of Input from the Windows Command-Line",
    "Notice line.",
    "Attribution line.",
    "",
});
const std::string kBuildLine = golden::Lines({
    "Quillet.exe v1.2.0.100 x64 was compiled on 27 Aug 2023 @ 14:00:00 using GCC 12.2.0",
});

const BannerCase kBannerCases[] = {
    {"banner and build line, each followed by an empty line", true, true,
     kBannerLines + kBuildLine + golden::Lines({""})},
    {"banner alone", false, true, kBannerLines},
    {"build line alone, no empty line after it", true, false, kBuildLine},
    {"nothing asked, nothing written", false, false, ""},
};

class BannerCombinations : public Banner, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerCombinations, WriteToStandardErrorOnce) {
  const BannerCase& c = GetParam();
  const TFileVersionInfoRec info = Start();
  ShowBanner(info, c.WithBuildInfo, c.WithBanner, kBuild);
  EXPECT_EQ(fake::Machine().StdErr, c.Expected);
  EXPECT_EQ(fake::Machine().StdOut, "");
  // The flag is set even when nothing was asked for, so the later calls below stay silent.
  EXPECT_TRUE(BannerShown);

  // Whatever the first call wrote, a later call writes nothing.
  ShowBanner(info, true, true, kBuild);
  // The overload without build texts takes this build's own texts, and it still writes nothing.
  ShowBanner(info, true, true);
  EXPECT_EQ(fake::Machine().StdErr, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BannerCombinations, testing::ValuesIn(kBannerCases));

TEST_F(Banner, DatesFollowTheLocale) {
  // Index 7 is the eighth month, August, so "Aug" becomes "ago"; the separator "." turns 14:00:00
  // into 14.00.00.
  fake::Machine().MonthNames.at(7) = std::string_view("ago");
  fake::Machine().TimeSeparator = ".";
  const TFileVersionInfoRec info = Start();
  ShowBanner(info, true, true, kBuild);
  const std::string& out = fake::Machine().StdErr;
  EXPECT_NE(out.find("Quillet v1.2.0 x64 (27 ago 2023) - "), std::string::npos) << out;
  EXPECT_NE(out.find(" was compiled on 27 ago 2023 @ 14.00.00 using "), std::string::npos) << out;
}

TEST_F(Banner, BuildTimeShowsTheHourOnly) {
  const TFileVersionInfoRec info = Start();
  // A time of 09:59:59 shows 09:00:00, so minutes and seconds are dropped rather than rounded, and
  // day 05 keeps its leading zero.
  ShowBanner(info, true, false, {"2023/01/05", "2023/01/05 09:59:59", " arm64", " using X"});
  EXPECT_EQ(fake::Machine().StdErr,
            golden::Lines({"Quillet.exe v1.2.0.100 arm64 was compiled on 05 Jan 2023 @ 09:00:00 "
                           "using X"}));
}

TEST_F(Banner, UsesThisBuildsTexts) {
  const TFileVersionInfoRec info = Start();
  ShowBanner(info, true, true);
  const std::string& out = fake::Machine().StdErr;
  // PlatformTag and ToolchainText are this build's values, so only the shape of the lines is
  // checked; rfind at position 0 tests for a prefix.
  EXPECT_EQ(out.rfind("Quillet v1.2.0" + std::string(PlatformTag) + " (", 0), 0u) << out;
  EXPECT_NE(out.find("\r\nQuillet.exe v1.2.0.100" + std::string(PlatformTag) + " was compiled on "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string(ToolchainText) + "\r\n\r\n"), std::string::npos) << out;
}

}  // namespace
