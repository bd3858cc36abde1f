#include "platform/fake/fake_console.h"

#include <algorithm>
#include <cstring>

#include "platform/console_rules.h"
#include "platform/diagnostic.h"
#include "platform/failure_wipe.h"
#include "platform/locale_ascii.h"

namespace fake {

namespace {
State machine;
}

State& Machine() { return machine; }
void Reset() { machine = State{}; }

}  // namespace fake

namespace plat {

using fake::machine;

namespace {

// Counts one stream operation and fails it when the test asked for that.
void StreamOperation(std::string_view what) {
  ++machine.StreamOperations;
  if (machine.FailOperation == machine.StreamOperations)
    FailStream(what, machine.FailReason);
}

void Note(const char* event) { machine.Events.emplace_back(event); }

void RequireOpen(bool open, const char* what) {
  if (!open) throw fake::Misuse{what};
}

// Writes to the console output device and flushes, as the prompt and the
// mark after a hidden line are written.
void WriteConsoleAndFlush(std::string_view bytes) {
  ConsoleOutWrite(bytes);
  ConsoleOutFlush();
}

// Puts the mode saved by BeginLineRead back.
void RestoreMode() {
  machine.EchoOff = false;
  if (!machine.ModeSaved) return;
  Note("restore mode");
  machine.InputMode = machine.SavedMode;
  machine.ModeSaved = false;
}

void AdvanceClock(unsigned milliseconds) {
  LocalTime& t = machine.Clock;
  long long ms = t.Millisecond + 1000LL * (t.Second + 60LL * (t.Minute + 60LL * t.Hour)) +
                 milliseconds;
  t.Millisecond = static_cast<int>(ms % 1000);
  t.Second = static_cast<int>(ms / 1000 % 60);
  t.Minute = static_cast<int>(ms / 60000 % 60);
  t.Hour = static_cast<int>(ms / 3600000 % 24);  // tests never cross midnight
}

}  // namespace

void Startup(int, char**) {}

int ArgCount() { return static_cast<int>(machine.Args.size()); }

std::string_view Arg(int index) {
  if (index == 0) return machine.Arg0;
  if (index < 0 || index > ArgCount()) return {};
  return machine.Args[static_cast<std::size_t>(index - 1)];
}

const std::string& RawCommandLine() { return machine.RawCommandLine; }

std::string_view LineEnd() { return "\r\n"; }

void WriteStd(StdStream stream, std::string_view bytes) {
  StreamOperation(stream == StdStream::Output ? "write to standard output"
                                              : "write to standard error");
  (stream == StdStream::Output ? machine.StdOut : machine.StdErr).append(bytes);
}

void OpenConsoleOut() {
  Note("open console out");
  StreamOperation("open console output device");
  machine.ConsoleOutOpen = true;
  machine.PendingConsoleOut.clear();
}

void ConsoleOutWrite(std::string_view bytes) {
  RequireOpen(machine.ConsoleOutOpen, "console output written before it was opened");
  StreamOperation("write to console output device");
  machine.PendingConsoleOut.append(bytes);
}

void ConsoleOutFlush() {
  RequireOpen(machine.ConsoleOutOpen, "console output flushed before it was opened");
  StreamOperation("flush console output device");
  machine.ConsoleOut += machine.PendingConsoleOut;
  machine.PendingConsoleOut.clear();
}

void OpenConsoleIn() {
  Note("open console in");
  StreamOperation("open console input device");
  machine.ConsoleInOpen = true;
}

// Like Windows: the read's own mode from whatever the parent left, and a
// hidden read that cannot hide does not read.
void BeginLineRead(std::string_view prompt, bool hidden) {
  RequireOpen(machine.ConsoleInOpen, "console input mode set before it was opened");
  if (machine.ModeCallsFail) {
    if (hidden) FailStream("hide the typing on console input device", machine.FailReason);
  } else {
    Note(hidden ? "hide typing" : "show typing");
    machine.SavedMode = machine.InputMode;
    machine.ModeSaved = true;
    machine.InputMode = plat::LineReadMode(machine.InputMode, hidden);
    machine.EchoOff = hidden;
  }
  if (prompt.empty()) return;
  Note("prompt");
  WriteConsoleAndFlush(prompt);
}

std::size_t ConsoleInRead(char* buffer, std::size_t size) {
  RequireOpen(machine.ConsoleInOpen, "console input read before it was opened");
  Note("read");
  StreamOperation("read from console input device");
  machine.ModeAtRead = machine.InputMode;
  auto& chunks = machine.ConsoleInput;
  if (size == 0) return 0;
  if (machine.NextChunk >= chunks.size()) {
    switch (ClassifyConsoleRead(machine.EndReadReturns, 0, machine.EndReadError)) {
      case ConsoleReadEnd::Interrupt:
        // As on Windows: the mode back, nothing more written.
        Note("interrupted");
        RestoreMode();
        ExitProcess(static_cast<int>(kInterruptExitCode));
      case ConsoleReadEnd::Failure:
        FailStream("read from console input device", machine.FailReason);
      default:
        return 0;
    }
  }
  std::string& chunk = chunks[machine.NextChunk];
  if (machine.NextChunk == machine.UnrepresentableChunk) {
    WipeMemory(chunk.data(), chunk.size());
    FailStream(UnrepresentableWhat(machine.OutputCodePage), UnrepresentableReason());
  }
  std::size_t n = std::min(size, chunk.size() - machine.ConsumedOfFront);
  std::memcpy(buffer, chunk.data() + machine.ConsumedOfFront, n);
  machine.ConsumedOfFront += n;
  if (machine.ConsumedOfFront == chunk.size()) {
    // Like a console, the fake keeps no copy of what was typed once it has
    // been read; tests that look for leftovers of a secret rely on that.
    WipeMemory(chunk.data(), chunk.size());
    ++machine.NextChunk;
    machine.ConsumedOfFront = 0;
  }
  return n;
}

// After a hidden read what was typed after the line is discarded, while
// the typing is still hidden.
// Late input arrives as the Windows layer waits for it, on a clock of the
// fake's own.
void EndLineRead() {
  if (machine.EchoOff) {
    Note("discard typed input");
    const auto& late = machine.LateInput;
    unsigned now = 0;
    std::size_t arrived = 0;
    DiscardUntilQuiet(
        [&](unsigned milliseconds) {
          if (arrived == late.size() || late[arrived].AfterMs > now + milliseconds) {
            now += milliseconds;
            return false;
          }
          now = std::max(now, late[arrived].AfterMs);
          while (arrived < late.size() && late[arrived].AfterMs <= now) ++arrived;
          return true;
        },
        [&] {
          for (std::size_t k = machine.NextChunk; k < machine.ConsoleInput.size(); ++k)
            WipeMemory(machine.ConsoleInput[k].data(), machine.ConsoleInput[k].size());
          machine.NextChunk = machine.ConsoleInput.size();
          machine.ConsumedOfFront = 0;
          machine.LateInputDiscarded = arrived;
        },
        [&] { return now; });
  }
  RestoreMode();
}

void MarkHiddenLineEnd(std::string_view prompt) {
  if (prompt.empty()) return;
  Note("mark hidden line end");
  WriteConsoleAndFlush(std::string(prompt.size(), '\b'));
}

void Beep() {
  Note("beep");
  ++machine.Beeps;
}

void Pause(unsigned milliseconds) {
  Note("pause");
  ++machine.Pauses;
  if (machine.Polling && ++machine.PausesWhilePolling == machine.KeyDuringPause)
    machine.KeyPending = true;
  AdvanceClock(milliseconds);
}

// Like the real platforms, the start and the stop discard a waiting key.
void KeyPollStart() {
  Note("poll start");
  machine.KeyPending = false;
  machine.PausesWhilePolling = 0;
  machine.Polling = true;
}

bool KeyPoll() {
  Note("poll");
  return machine.KeyPending;
}

void KeyPollStop() {
  Note("poll stop");
  machine.KeyPending = false;
  machine.Polling = false;
}

LocalTime Now() { return machine.Clock; }

std::string ShortMonthName(int month) {
  if (month < 1 || month > static_cast<int>(machine.MonthNames.size())) return {};
  return machine.MonthNames[static_cast<std::size_t>(month - 1)];
}

std::string TimeSeparator() { return machine.TimeSeparator; }

bool TextEqualNoCase(std::string_view a, std::string_view b) { return AsciiEqualNoCase(a, b); }

void SetExitCode(int code) { machine.ExitCode = code; }
int ExitCode() { return machine.ExitCode; }

void ExitProcess(int code) {
  machine.ExitCode = code;
  throw fake::ProcessExit{code};
}

void FailStream(std::string_view what, std::string_view reason) {
  WipeBeforeFailureExit();
  RestoreMode();
  machine.FailureWhat = std::string(what);
  std::string line = FailureDiagnostic(machine.Arg0, what, reason);
  line += LineEnd();
  machine.StdErr += line;
  ExitProcess(kStreamFailureExitCode);
}

void LockMemory(void*, std::size_t size) { machine.LockedBytes += size; }

void WipeMemory(void* data, std::size_t size) {
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--) *p++ = 0;
}

}  // namespace plat
