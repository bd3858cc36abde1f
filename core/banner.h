// The banner and the build-information line, written to CoreErrOutput at
// most once per run.
#pragma once

#include <string_view>

#include "core/records.h"

// The build texts that the banner shows, together, so that a caller can give
// others than this build's.
struct TBuildTexts {
  std::string_view Date;       // as BuildDate
  std::string_view DateTime;   // as BuildDateTime
  std::string_view Platform;   // as PlatformTag
  std::string_view Toolchain;  // as ToolchainText
};

// Writes the banner (withBanner) and/or the build-information line
// (withBuildInfo); the first call of a run sets BannerShown, and while it is
// set nothing is written.
void ShowBanner(const TFileVersionInfoRec& info, bool withBuildInfo, bool withBanner);
// The same with the given build texts in place of this build's.
void ShowBanner(const TFileVersionInfoRec& info, bool withBuildInfo, bool withBanner,
                const TBuildTexts& build);
