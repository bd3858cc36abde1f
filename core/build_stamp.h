// The texts fixed when the program is built, and the build date-time read
// as a date-time value.
#pragma once

#include <string_view>

#include "core/datetime.h"

extern const std::string_view BuildDate;      // "yyyy/mm/dd"
extern const std::string_view BuildDateTime;  // "yyyy/mm/dd hh:nn:ss"
extern const std::string_view PlatformTag;    // " x64"
extern const std::string_view ToolchainText;  // " using GCC 12.2.0"
extern const std::string_view NoticeLine;
extern const std::string_view AttributionLine;

// Reads "yyyy/mm/dd hh:nn:ss[.fraction]" or a time alone; a stamp on day zero
// gets today's date. datePattern names the order of today's date fields.
// A stamp that cannot be read gives day zero at midnight.
TDateTime ParseBuildStamp(std::string_view stamp, std::string_view datePattern);
