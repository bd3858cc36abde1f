// The compiler that builds the program, as its own predefined macros name it.
#pragma once

#include <cstddef>
#include <string_view>

#define QUILLET_STRINGIFY_(x) #x
#define QUILLET_STRINGIFY(x) QUILLET_STRINGIFY_(x)

namespace plat {

namespace toolchain {

// A short text made when the program is built.
struct TName {
  char Bytes[96] = {};
  std::size_t Length = 0;
  constexpr void Append(std::string_view text) {
    for (char c : text) Bytes[Length++] = c;  // out of bounds stops the build
  }
};

constexpr TName MakeName() {
  TName name;
#if defined(__clang__)
#  if defined(__apple_build_version__)
  name.Append("Apple Clang ");
#  else
  name.Append("Clang ");
#  endif
  name.Append(QUILLET_STRINGIFY(__clang_major__) "." QUILLET_STRINGIFY(__clang_minor__) "."
              QUILLET_STRINGIFY(__clang_patchlevel__));
#elif defined(__GNUC__)
  // __VERSION__ rather than __GNUC_MINOR__ and __GNUC_PATCHLEVEL__: some
  // distributions build GCC with a version text of their own ("12-posix")
  // and leave those two at 0. Anything after the first blank (a build date,
  // a vendor note) is left out.
  const std::string_view version = __VERSION__;
#  if defined(__MINGW64__)
  name.Append("MinGW-w64 GCC ");
#  elif defined(__MINGW32__)
  name.Append("MinGW GCC ");
#  else
  name.Append("GCC ");
#  endif
  name.Append(version.substr(0, version.find(' ')));
#elif defined(_MSC_FULL_VER)
  name.Append("MSVC " QUILLET_STRINGIFY(_MSC_FULL_VER));
#else
  name.Append("an unnamed C++ compiler");
#endif
  return name;
}

inline constexpr TName kName = MakeName();

}  // namespace toolchain

// Name and version, such as "GCC 12.2.0" or "Clang 14.0.6".
constexpr std::string_view ToolchainName() {
  return {toolchain::kName.Bytes, toolchain::kName.Length};
}

}  // namespace plat
