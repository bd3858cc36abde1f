/*
 * Builds the one-line failure diagnostic, which starts with the program's file name without
 * directory or extension.
 */
#include "platform/diagnostic.h"

namespace plat {

std::string ProgramStem(std::string_view path) {
  std::string_view name = path;
  std::size_t sep = name.find_last_of("\\/:");
  if (sep != std::string_view::npos) name.remove_prefix(sep + 1);
  std::size_t dot = name.rfind('.');
  // The check dot > 0 keeps a name that begins with its only dot, so ".rc" stays whole. An empty
  // name falls back to a fixed one.
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name.empty() ? std::string_view("quillet") : name);
}

std::string FailureDiagnostic(std::string_view arg0, std::string_view what,
                              std::string_view reason) {
  std::string line = ProgramStem(arg0);
  line += ": ";
  line += what;
  if (!reason.empty()) {
    line += ": ";
    line += reason;
  }
  return line;
}

}  // namespace plat
