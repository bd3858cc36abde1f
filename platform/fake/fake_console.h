// An in-memory implementation of platform/console.h for tests.
//
// It lets the whole program run inside a test process, again and again:
// the command line, the typed console bytes, the keys and the clock are
// scripted; standard output, standard error and the console output device are
// captured as bytes; the exit code and the console operations are recorded.
// Line ends are CR LF, as on Windows. Any stream operation can be made to fail,
// and ending the process throws fake::ProcessExit instead, so a test can catch
// it and look at what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console.h"

namespace fake {

// Thrown by plat::ExitProcess() and plat::FailStream().
struct ProcessExit {
  int Code;
};

// Thrown when the program uses the fake in a way the real platforms do not
// allow (a console device used before it was opened).
struct Misuse {
  const char* What;
};

struct State {
  // Command line: argument 0 (the program path), the arguments, and the raw
  // text the report shows.
  std::string Arg0 = "D:\\Tools\\Quillet.exe";
  std::vector<std::string> Args;
  std::string RawCommandLine = "Quillet";

  // Console input: each ConsoleInRead() call hands out at most one chunk
  // (cut to the caller's buffer size, the rest kept for the next call). When
  // the chunks are used up, reads return 0 (end of input). A chunk is wiped
  // once it has been read whole.
  std::vector<std::string> ConsoleInput;
  // How the console read that finds the chunks used up ends, as ReadConsoleW
  // reports it: what the call returns and the last error it leaves (0: none).
  // By default that is the end of the input; returning either value with
  // kOperationAborted is how the console host ends a read on Ctrl+C.
  bool EndReadReturns = true;
  std::uint32_t EndReadError = 0;
  // Input that arrives only after the line was read, while a hidden read's
  // end discards what follows the line: each with its arrival, in
  // milliseconds after the read. LateInputDiscarded counts those discarded;
  // the rest is left for the next program.
  struct Arrival {
    unsigned AfterMs;
    std::string Text;
  };
  std::vector<Arrival> LateInput;
  std::size_t LateInputDiscarded = 0;

  // Keys: a key waiting on standard input (set before the run, it was typed
  // ahead: KeyPollStart discards it, so it never ends a wait), and the pause,
  // counted from 1 while keys are polled, during which a key is pressed (0:
  // never). KeyPoll tells whether a key waits.
  bool KeyPending = false;
  int KeyDuringPause = 0;

  // Captured output. ConsoleOut holds only what was flushed.
  std::string StdOut, StdErr, ConsoleOut;

  // The console operations, in order, for tests of their order:
  //   "open console out", "open console in",
  //   "hide typing" / "show typing" (the mode of a hidden / visible read set),
  //   "prompt" (written and flushed), "read", "interrupted",
  //   "discard typed input",
  //   "restore mode", "mark hidden line end" (written and flushed),
  //   "beep", "pause", "poll start", "poll", "poll stop".
  std::vector<std::string> Events;
  int Beeps = 0;
  int Pauses = 0;
  bool EchoOff = false;  // a hidden read's mode is in force
  std::size_t LockedBytes = 0;  // memory locked through LockMemory(), in all
  // The console devices are open. Using one before its open is a fault of
  // the program, which the fake reports by throwing fake::Misuse.
  bool ConsoleOutOpen = false;
  bool ConsoleInOpen = false;

  // The console input mode, as Windows keeps it: what the parent left
  // before the run, the read's mode during it. The mode calls fail when
  // ModeCallsFail is set. ModeAtRead is the mode of the last read.
  std::uint32_t InputMode = 0x1F7;  // a new Windows console's default
  bool ModeCallsFail = false;
  std::uint32_t ModeAtRead = 0;

  // The console's output code page, and the chunk of ConsoleInput (counted
  // from 0) that holds a character this code page lacks (none by default).
  unsigned OutputCodePage = 437;
  std::size_t UnrepresentableChunk = static_cast<std::size_t>(-1);

  // Clock: Now() returns this; each Pause() moves it forward.
  plat::LocalTime Clock{2026, 12, 11, 9, 30, 0, 0};

  // Locale conventions.
  std::vector<std::string> MonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string TimeSeparator = ":";

  // Fault injection: the stream operation with this 1-based number fails
  // (0: none). Stream operations are the opens, writes, flushes and reads.
  int FailOperation = 0;
  int StreamOperations = 0;  // counted so far
  std::string FailReason = "Input/output error";
  // The diagnostic of the failure, as written to StdErr.
  std::string FailureWhat;

  int ExitCode = 0;

  // Working state of the fake itself.
  std::string PendingConsoleOut;  // written to the console, not yet flushed
  std::size_t NextChunk = 0;        // index of the ConsoleInput chunk read next
  std::size_t ConsumedOfFront = 0;  // bytes of that chunk already read
  std::uint32_t SavedMode = 0;      // the mode to put back
  bool ModeSaved = false;
  bool Polling = false;
  int PausesWhilePolling = 0;
};

// The one fake machine. Reset() gives it fresh defaults.
State& Machine();
void Reset();

}  // namespace fake
