// The argument list of the real platforms, kept once at start-up; ArgCount
// and Arg of platform/console.h read it. The arguments are C strings that the
// platform keeps until the process ends (POSIX: argv itself, so that a long
// command line is not copied).
#pragma once

#include <span>
#include <string>

namespace plat {

void KeepArguments(std::string programFile, std::span<const char* const> arguments);

}  // namespace plat
