// The ASCII body of TextEqualNoCase (platform/console.h): the comparison on
// POSIX and in the fake, and Windows' own for texts too long for the locale
// comparison.
#pragma once

#include <string_view>

namespace plat {

// Whole texts equal with the ASCII letters compared without case.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat
