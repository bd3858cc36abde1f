// The texts fixed when the program is built. The build passes the date, the
// platform and the maker's lines as definitions (cmake/buildinfo.cmake).
#include "core/build_stamp.h"
#include "platform/toolchain.h"

namespace {
constexpr plat::toolchain::TName kToolchainText = [] {
  plat::toolchain::TName text;
  text.Append(" using ");
  text.Append(plat::ToolchainName());
  return text;
}();
}  // namespace

const std::string_view BuildDate = QUILLET_BUILD_DATE;
const std::string_view BuildDateTime = QUILLET_BUILD_DATETIME;
const std::string_view PlatformTag = QUILLET_PLATFORM_TAG;
const std::string_view ToolchainText(kToolchainText.Bytes, kToolchainText.Length);
const std::string_view NoticeLine = QUILLET_NOTICE;
const std::string_view AttributionLine = QUILLET_ATTRIBUTION;
