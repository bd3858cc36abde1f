/*
 * Holds the program file and a view of the later arguments, read back by ArgCount and Arg.
 */
#include "platform/arguments.h"

#include "platform/console.h"

namespace plat {

namespace {
std::string programFile;
std::span<const char* const> arguments;
}  // namespace

void KeepArguments(std::string file, std::span<const char* const> args) {
  programFile = std::move(file);
  arguments = args;
}

int ArgCount() { return static_cast<int>(arguments.size()); }

std::string_view Arg(int index) {
  if (index == 0) return programFile;
  if (index < 0 || index > ArgCount()) return {};
  // The program file is index 0, so index 1 is the span's first element.
  return arguments[static_cast<std::size_t>(index - 1)];
}

}  // namespace plat
