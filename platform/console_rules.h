// Rules of the Windows console line read that depend on nothing but numbers,
// shared by the Windows layer and the fake so that both follow them and the
// tests can check them on every host.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// Console input mode bits, with the values the console API gives them.
inline constexpr std::uint32_t kProcessedInput = 0x0001;
inline constexpr std::uint32_t kLineInput = 0x0002;
inline constexpr std::uint32_t kEchoInput = 0x0004;
inline constexpr std::uint32_t kVirtualTerminalInput = 0x0200;

// The input mode of one line read, from whatever mode the parent left: line
// editing and Ctrl+C handling on, escape sequences off (with them Backspace
// would arrive as a character of the line), echo on or off as asked. Every
// other bit stays as the parent set it.
constexpr std::uint32_t LineReadMode(std::uint32_t parent, bool hidden) {
  std::uint32_t mode = (parent | kProcessedInput | kLineInput) & ~kVirtualTerminalInput;
  return hidden ? mode & ~kEchoInput : mode | kEchoInput;
}

// How a conversion of UTF-16 text into a code page can tell that a character
// had no equivalent there.
enum class CodePageCheck {
  // UTF-8 and GB 18030 represent every character; the system refuses the
  // flags of the check for them.
  None,
  // Convert without best-fit look-alikes and ask whether the default
  // character was used.
  DefaultCharacter,
  // The system refuses every flag for these (ISO 2022, ISCII, UTF-7,
  // Symbol): convert, convert back and compare.
  RoundTrip,
};

constexpr CodePageCheck CheckFor(unsigned codePage) {
  if (codePage == 65001 || codePage == 54936) return CodePageCheck::None;
  if (codePage == 42 || codePage == 65000 || (codePage >= 50220 && codePage <= 50229) ||
      (codePage >= 57002 && codePage <= 57011))
    return CodePageCheck::RoundTrip;
  return CodePageCheck::DefaultCharacter;
}

// The failure diagnostic's two parts when the line holds a character that
// the code page of standard output lacks.
inline std::string UnrepresentableWhat(unsigned codePage) {
  return "write the line in code page " + std::to_string(codePage);
}
inline std::string UnrepresentableReason() {
  return "it holds a character that this code page lacks; switch the console to UTF-8 and run "
         "again (cmd: \"chcp 65001\"; PowerShell: "
         "\"[Console]::OutputEncoding = [System.Text.Encoding]::UTF8\")";
}

}  // namespace plat
