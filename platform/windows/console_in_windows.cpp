// The console input device and its mode: one line read from "CONIN$", with
// the typing hidden on request.
#include <atomic>
#include <cstring>

#include "platform/console.h"
#include "platform/console_rules.h"
#include "platform/windows/windows_internal.h"

namespace plat {
namespace {

// ---- Console mode ----

// The console input device, for the read and for its mode.
HANDLE consoleIn = INVALID_HANDLE_VALUE;
// Setting and restoring may race with the control handler's thread.
SRWLOCK modeLock = SRWLOCK_INIT;
DWORD savedMode = 0;
bool modeSet = false;  // savedMode is to be put back
bool hiddenRead = false;
bool ending = false;

void PutSavedMode() {
  if (!modeSet) return;
  modeSet = false;
  // A failure leaves the read's mode; there is nothing else to try.
  (void)SetConsoleMode(consoleIn, savedMode);
}

// ---- Console input ----

bool consoleInIsConsole = false;

// Characters asked for in one ReadConsoleW call: the classic console host
// lets a person type two less than that into one read. A read of 64 KB or
// more is refused by older versions of Windows. Room for the characters in
// any code page: GB 18030 takes up to four bytes for one UTF-16 unit.
constexpr DWORD kWideChars = 16384;
constexpr std::size_t kBytesSize = kWideChars * 4;

// The conversion's buffers: the characters as read, their bytes in the
// line's code page, and those bytes converted back for the round-trip check.
// Allocated when the console input is opened, so that they take no room in
// the program file; they are never freed, only wiped.
struct ReadBuffers {
  wchar_t Wide[kWideChars];
  char Bytes[kBytesSize];
  wchar_t Back[kWideChars];
};
ReadBuffers* buffers = nullptr;
// The converted bytes that the caller has not taken yet.
std::size_t carryBegin = 0;
std::size_t carryEnd = 0;
// The first half of a surrogate pair whose second half the next read brings.
wchar_t heldHalf = 0;

// How long a read that ended with no characters waits for the control
// handler to end the process.
constexpr DWORD kInterruptGrace = 2000;

// Whether the main thread is inside ReadConsoleW.
std::atomic<bool> reading{false};

[[noreturn]] void FailRead(DWORD error) {
  FailStream("read from console input device", win::SystemMessage(error));
}

void WipeBuffers() {
  if (buffers != nullptr) WipeMemory(buffers, sizeof *buffers);
}

[[noreturn]] void EndInterrupted() {
  WipeBuffers();
  win::RestoreTypingForExit();
  ::ExitProcess(kInterruptExitCode);
}

// Ctrl+C ends the pending read with no characters while the control handler
// runs on another thread: the read must not come back as an empty line, so
// it waits for the handler to end the process. A read that the handler ended
// with Enter holds typed text, which goes nowhere.
void StopIfInterrupted(bool cutShort) {
  if (!win::Interrupted(cutShort ? kInterruptGrace : 0)) return;
  WipeBuffers();
  for (;;) Sleep(INFINITE);
}

// Types Enter into the console, as a key press and its release.
void PressEnter() {
  INPUT_RECORD keys[2] = {};
  for (INPUT_RECORD& key : keys) {
    key.EventType = KEY_EVENT;
    key.Event.KeyEvent.wRepeatCount = 1;
    key.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    key.Event.KeyEvent.wVirtualScanCode = 0x1C;
    key.Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  keys[0].Event.KeyEvent.bKeyDown = TRUE;
  DWORD written = 0;
  // Should it fail, the read stays pending and the process ends all the
  // same.
  (void)WriteConsoleInputW(consoleIn, keys, 2, &written);
}

// The console's output code page, in which the line goes to standard output.
UINT LineCodePage() {
  const UINT codePage = GetConsoleOutputCP();
  return codePage != 0 ? codePage : GetACP();
}

// Why a line with half of a surrogate pair is refused.
constexpr const char* kBrokenCharacter =
    "it holds a broken character (half of a UTF-16 surrogate pair), which no code page carries";

// Converts `units` characters of the wide buffer into the byte buffer. A
// line that the code page cannot carry exactly ends the run: a changed
// secret must never reach the script.
std::size_t Convert(DWORD units) {
  const UINT codePage = LineCodePage();
  const CodePageCheck check = CheckFor(codePage);
  // UTF-8 and GB 18030 take this flag alone: with it a lone surrogate fails
  // the conversion instead of becoming U+FFFD.
  DWORD flags = 0;
  if (check == CodePageCheck::DefaultCharacter) flags = WC_NO_BEST_FIT_CHARS;
  if (check == CodePageCheck::None) flags = WC_ERR_INVALID_CHARS;
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(
      codePage, flags, buffers->Wide, static_cast<int>(units), buffers->Bytes,
      static_cast<int>(kBytesSize), nullptr,
      check == CodePageCheck::DefaultCharacter ? &usedDefault : nullptr);
  const DWORD error = length > 0 ? 0 : GetLastError();
  bool lossless = length > 0 && usedDefault == FALSE;
  if (lossless && check == CodePageCheck::RoundTrip) {
    const int backLength =
        MultiByteToWideChar(codePage, 0, buffers->Bytes, length, buffers->Back, kWideChars);
    lossless = backLength == static_cast<int>(units) &&
               std::memcmp(buffers->Back, buffers->Wide, units * sizeof(wchar_t)) == 0;
    WipeMemory(buffers->Back, sizeof buffers->Back);
  }
  WipeMemory(buffers->Wide, sizeof buffers->Wide);
  if (error == ERROR_NO_UNICODE_TRANSLATION) {
    WipeMemory(buffers->Bytes, sizeof buffers->Bytes);
    FailStream(UnrepresentableWhat(codePage), kBrokenCharacter);
  }
  if (length <= 0) FailRead(error);
  if (!lossless) {
    WipeMemory(buffers->Bytes, sizeof buffers->Bytes);
    FailStream(UnrepresentableWhat(codePage), UnrepresentableReason());
  }
  return static_cast<std::size_t>(length);
}

// Reads characters from the console into the byte buffer; false at the end
// of the input.
bool Refill() {
  wchar_t* const wide = buffers->Wide;
  DWORD units = 0;
  while (units == 0) {
    if (heldHalf != 0) {
      wide[0] = heldHalf;
      heldHalf = 0;
      units = 1;
    }
    DWORD read = 0;
    reading = true;
    // Cleared first: a read that succeeds may leave the last error alone,
    // and an old ERROR_OPERATION_ABORTED must not pass for an interrupt.
    SetLastError(ERROR_SUCCESS);
    const BOOL ok = ReadConsoleW(consoleIn, wide + units, kWideChars - units, &read, nullptr);
    const DWORD error = GetLastError();
    reading = false;
    const ConsoleReadEnd end = ClassifyConsoleRead(ok != FALSE, read, error);
    if (end == ConsoleReadEnd::Interrupt) EndInterrupted();
    StopIfInterrupted(end != ConsoleReadEnd::Characters);
    if (end == ConsoleReadEnd::Failure) {
      WipeBuffers();
      FailRead(error);
    }
    if (end == ConsoleReadEnd::EndOfInput) break;
    units += read;
    if (IS_HIGH_SURROGATE(wide[units - 1])) heldHalf = wide[--units];
  }
  if (units == 0) return false;
  carryBegin = 0;
  carryEnd = Convert(units);
  return true;
}

std::size_t ReadBytes(char* buffer, std::size_t size) {
  DWORD read = 0;
  const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  const BOOL ok = ReadFile(consoleIn, buffer, ask, &read, nullptr);
  const DWORD error = ok ? 0 : GetLastError();
  StopIfInterrupted(!ok || read == 0);
  if (!ok && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) FailRead(error);
  return read;
}

// Gives the console the read's mode; 0 when it has it, else the error. The
// mode is read back, since a console may take a mode call without taking
// the mode.
DWORD SetReadMode(bool hidden) {
  AcquireSRWLockExclusive(&modeLock);
  if (ending) {
    // The control handler is ending the process as interrupted.
    ReleaseSRWLockExclusive(&modeLock);
    for (;;) Sleep(INFINITE);
  }
  DWORD error = 0;
  DWORD mode = 0;
  if (!GetConsoleMode(consoleIn, &mode)) {
    error = GetLastError();
  } else {
    savedMode = mode;
    modeSet = true;
    const DWORD wanted = LineReadMode(mode, hidden);
    DWORD now = 0;
    if (!SetConsoleMode(consoleIn, wanted))
      error = GetLastError();
    else if (!GetConsoleMode(consoleIn, &now) || (now & kEchoInput) != (wanted & kEchoInput))
      error = ERROR_INVALID_FUNCTION;
  }
  ReleaseSRWLockExclusive(&modeLock);
  return error;
}

void RestoreMode() {
  AcquireSRWLockExclusive(&modeLock);
  PutSavedMode();
  ReleaseSRWLockExclusive(&modeLock);
}

// Discards what waits in the console input and what is still on its way:
// after a hidden read, a pasted second line would otherwise reach the next
// program or run as a command.
void DiscardInput() {
  const ULONGLONG start = GetTickCount64();
  DiscardUntilQuiet(
      [](unsigned milliseconds) {
        return WaitForSingleObject(consoleIn, milliseconds) == WAIT_OBJECT_0;
      },
      [] { (void)FlushConsoleInputBuffer(consoleIn); },  // nothing to be done should it fail
      [start] { return GetTickCount64() - start; });
}

}  // namespace

// wine's console keeps a read pending after its process has ended, with the
// characters typed so far: they show when echo comes back on, and the next
// line typed goes to the ended process instead of the next program. wine
// does not end the read on Ctrl+C either, so under wine the read is ended
// with Enter: the console has taken it when the call returns. No time is
// lost waiting for more: `wine cmd /c` hands the Unix terminal back to the
// shell as soon as it has seen the interrupt, and wine's console keeps the
// terminal raw until its last program has ended, by which time the shell
// may have taken the raw modes for its own. A Windows console host ends the
// read with the process, and an Enter typed there would reach the next
// program.
void win::EndPendingRead() {
  if (reading && UnderWine()) PressEnter();
}

void win::WipeLineRead() {
  WipeBuffers();
  heldHalf = 0;
}

void win::RestoreTypingForExit() {
  AcquireSRWLockExclusive(&modeLock);
  PutSavedMode();
  ending = true;
  ReleaseSRWLockExclusive(&modeLock);
}

// Every console device is opened with both share flags: the console host
// checks them against the handles already open, the parent's among them.
void OpenConsoleIn() {
  consoleIn = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (consoleIn == INVALID_HANDLE_VALUE)
    FailStream("open console input device", win::SystemMessage(GetLastError()));
  DWORD mode = 0;
  consoleInIsConsole = GetConsoleMode(consoleIn, &mode) != 0;
  win::FailIfConsoleUnseen();
  if (!consoleInIsConsole) return;
  buffers = static_cast<ReadBuffers*>(
      VirtualAlloc(nullptr, sizeof(ReadBuffers), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (buffers == nullptr)
    FailStream("open console input device", win::SystemMessage(GetLastError()));
}

// A visible read whose mode cannot be set still reads; a hidden one does
// not, since the typing would show.
void BeginLineRead(std::string_view prompt, bool hidden) {
  hiddenRead = hidden;
  const DWORD error = SetReadMode(hidden);
  if (error != 0 && hidden)
    FailStream("hide the typing on console input device", win::SystemMessage(error));
  win::WritePrompt(prompt);
}

// Input is discarded while the typing is still hidden, so that none of it is
// echoed when the mode goes back.
void EndLineRead() {
  if (hiddenRead && consoleInIsConsole) DiscardInput();
  RestoreMode();
}

std::size_t ConsoleInRead(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  if (!consoleInIsConsole) return ReadBytes(buffer, size);
  if (carryBegin == carryEnd && !Refill()) return 0;
  const std::size_t count = size < carryEnd - carryBegin ? size : carryEnd - carryBegin;
  std::memcpy(buffer, buffers->Bytes + carryBegin, count);
  WipeMemory(buffers->Bytes + carryBegin, count);
  carryBegin += count;
  return count;
}

}  // namespace plat
