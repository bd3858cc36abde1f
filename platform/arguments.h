// The argument list of the real platforms, kept once at start-up; ArgCount
// and Arg of platform/console.h read it. The arguments are views of texts
// that the platform keeps until the process ends (POSIX: argv itself).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

void KeepArguments(std::string programFile, std::vector<std::string_view> arguments);

}  // namespace plat
