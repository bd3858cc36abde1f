// Letter case of ASCII letters only, the program's one case helper: texts
// are bytes of any code page, and only a to z and A to Z change. Whole texts
// compared this way are TextEqualNoCase (platform/console.h) on POSIX and in
// the fake, and Windows' own for texts too long for the locale comparison.
#pragma once

#include <string_view>

namespace plat {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whole texts equal with the ASCII letters compared without case.
bool AsciiEqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat
