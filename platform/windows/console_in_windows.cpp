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

wchar_t wideText[kWideChars];
char byteText[kBytesSize];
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

// After a hidden read, how long input still on its way (a pseudo console
// passes it on a moment later) is waited for before it is discarded again.
constexpr DWORD kLateInputWait = 50;

[[noreturn]] void FailRead(DWORD error) {
  FailStream("read from console input device", win::SystemMessage(error));
}

[[noreturn]] void EndInterrupted() {
  WipeMemory(wideText, sizeof wideText);
  win::RestoreTypingForExit();
  ::ExitProcess(win::kInterruptExitCode);
}

// Ctrl+C ends the pending read with no characters while the control handler
// runs on another thread: the read must not come back as an empty line, so
// it waits for the handler to end the process. A read that the handler ended
// with Enter holds typed text, which goes nowhere.
void StopIfInterrupted(bool cutShort) {
  if (!win::Interrupted(cutShort ? kInterruptGrace : 0)) return;
  WipeMemory(wideText, sizeof wideText);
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

// Converts `units` characters of wideText into byteText. A character that
// the code page lacks ends the run: a changed secret must never reach the
// script.
std::size_t Convert(DWORD units) {
  const UINT codePage = LineCodePage();
  const CodePageCheck check = CheckFor(codePage);
  const DWORD flags = check == CodePageCheck::DefaultCharacter ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(
      codePage, flags, wideText, static_cast<int>(units), byteText, static_cast<int>(kBytesSize),
      nullptr, check == CodePageCheck::DefaultCharacter ? &usedDefault : nullptr);
  const DWORD error = length > 0 ? 0 : GetLastError();
  bool lossless = length > 0 && usedDefault == FALSE;
  if (lossless && check == CodePageCheck::RoundTrip) {
    static wchar_t back[kWideChars];
    const int backLength = MultiByteToWideChar(codePage, 0, byteText, length, back, kWideChars);
    lossless = backLength == static_cast<int>(units) &&
               std::memcmp(back, wideText, units * sizeof(wchar_t)) == 0;
    WipeMemory(back, sizeof back);
  }
  WipeMemory(wideText, sizeof wideText);
  if (length <= 0) FailRead(error);
  if (!lossless) {
    WipeMemory(byteText, sizeof byteText);
    FailStream(UnrepresentableWhat(codePage), UnrepresentableReason());
  }
  return static_cast<std::size_t>(length);
}

// Reads characters from the console into byteText; false at the end of the
// input.
bool Refill() {
  DWORD units = 0;
  while (units == 0) {
    if (heldHalf != 0) {
      wideText[0] = heldHalf;
      heldHalf = 0;
      units = 1;
    }
    DWORD read = 0;
    reading = true;
    const BOOL ok = ReadConsoleW(consoleIn, wideText + units, kWideChars - units, &read, nullptr);
    const DWORD error = ok ? 0 : GetLastError();
    reading = false;
    // The console host ends a read with this when Ctrl+C was pressed, also
    // when the program runs with Ctrl+C disabled and no handler is called.
    if (!ok && error == ERROR_OPERATION_ABORTED && read == 0) EndInterrupted();
    StopIfInterrupted(!ok || read == 0);
    if (!ok) {
      WipeMemory(wideText, sizeof wideText);
      FailRead(error);
    }
    if (read == 0) break;
    units += read;
    if (IS_HIGH_SURROGATE(wideText[units - 1])) heldHalf = wideText[--units];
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

// Discards what waits in the console input: after a hidden read, a pasted
// second line would otherwise reach the next program or run as a command.
void DiscardInput() {
  (void)FlushConsoleInputBuffer(consoleIn);  // nothing to be done should it fail
  if (WaitForSingleObject(consoleIn, kLateInputWait) == WAIT_OBJECT_0)
    (void)FlushConsoleInputBuffer(consoleIn);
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
  WipeMemory(wideText, sizeof wideText);
  WipeMemory(byteText, sizeof byteText);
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
  std::memcpy(buffer, byteText + carryBegin, count);
  WipeMemory(byteText + carryBegin, count);
  carryBegin += count;
  return count;
}

}  // namespace plat
