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

// The exit code of a process ended by Ctrl+C, Ctrl+Break or a closed console.
inline constexpr std::uint32_t kInterruptExitCode = 0xC000013A;

// ERROR_OPERATION_ABORTED: the last error of a console read that Ctrl+C
// ended.
inline constexpr std::uint32_t kOperationAborted = 995;

// What one console read (ReadConsoleW) brought.
enum class ConsoleReadEnd { Characters, EndOfInput, Interrupt, Failure };

// `returned` is what the call returned, `count` the characters it read and
// `error` the last error, cleared before the call. Ctrl+C ends a read with
// no characters and ERROR_OPERATION_ABORTED; with Ctrl+C disabled for the
// process (no handler runs then) the call even returns TRUE. Either way it
// is an interrupt, never an empty line.
constexpr ConsoleReadEnd ClassifyConsoleRead(bool returned, std::uint32_t count,
                                             std::uint32_t error) {
  if (count == 0 && error == kOperationAborted) return ConsoleReadEnd::Interrupt;
  if (!returned) return ConsoleReadEnd::Failure;
  return count == 0 ? ConsoleReadEnd::EndOfInput : ConsoleReadEnd::Characters;
}

// After a hidden line, input still on its way (the rest of a paste, which a
// pseudo console or a remote session passes on in pieces) is discarded too:
// until none has come for kLateInputQuiet milliseconds, and for no longer
// than kLateInputLimit milliseconds in all when it keeps coming.
inline constexpr unsigned kLateInputQuiet = 500;
inline constexpr unsigned kLateInputLimit = 2000;

// Discards what waits, then what arrives until the input is quiet or the
// limit is reached. `waitForInput(ms)` tells whether input came within `ms`
// milliseconds, `discard()` drops what waits, `elapsed()` gives the
// milliseconds since the start.
template <typename WaitForInput, typename Discard, typename Elapsed>
void DiscardUntilQuiet(WaitForInput waitForInput, Discard discard, Elapsed elapsed) {
  discard();
  for (;;) {
    const auto spent = elapsed();
    if (spent >= kLateInputLimit) return;
    const unsigned left = static_cast<unsigned>(kLateInputLimit - spent);
    if (!waitForInput(left < kLateInputQuiet ? left : kLateInputQuiet)) return;
    discard();
  }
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
