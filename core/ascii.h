// Letter case of ASCII letters only: the core's texts are bytes of any code
// page, and only a to z and A to Z change.
#pragma once

[[gnu::always_inline]] constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
[[gnu::always_inline]] constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
