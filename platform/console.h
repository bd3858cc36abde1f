// The console and process services that the program and the core unit use.
//
// This is the only door to the operating system. Three implementations exist
// and one is chosen when the program is linked:
//   platform/windows/  Win32 console and process calls
//   platform/posix/    the same contract on a POSIX terminal (/dev/tty)
//   platform/fake/     in memory, for tests (see platform/fake/fake_console.h)
// Each section below names the file stem that implements it, the same in
// posix/ and windows/ (process_posix.cpp beside process_windows.cpp, ...).
//
// Stream operations test their own outcome: when a write, flush, open or read
// fails, the call does not return. It ends the process through FailStream()
// with one diagnostic on standard error and exit code 217, after putting the
// console input mode back if typing was hidden.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Exit code of a run that ended because a stream operation failed.
inline constexpr int kStreamFailureExitCode = 217;

// ---- process_*: start-up, command line, line end, exit, failure exit -------

// Stores the raw command line and the argument list. Runs once, first.
// POSIX takes argc/argv; Windows reads GetCommandLineA and ignores them.
void Startup(int argc, char** argv);

// Number of arguments after the program name.
int ArgCount();
// 0 gives the program file's full path; 1..ArgCount() the arguments; any
// other index an empty text. The text stays valid until the process ends.
std::string_view Arg(int index);
// The command line as the system handed it over (POSIX: rebuilt from argv).
const std::string& RawCommandLine();

// The line end of every text the program writes: CR LF on Windows (and in the
// fake), LF on POSIX.
std::string_view LineEnd();

// The process exit code that ExitProcess() reports; 0 until set.
void SetExitCode(int code);
int ExitCode();

// Flushes nothing (every write has already reached its handle) and ends the
// process with `code`.
[[noreturn]] void ExitProcess(int code);

// Ends the run after a failed stream operation: restores a hidden console
// mode, writes "<program>: <what>: <reason>" and a line end to standard error
// and exits with kStreamFailureExitCode. `what` names the operation,
// `reason` is the system's explanation.
[[noreturn]] void FailStream(std::string_view what, std::string_view reason);

// Overwrites memory in a way the compiler may not remove.
void WipeMemory(void* data, std::size_t size);

// Keeps memory that will hold typed text out of swap where the system allows
// it; best effort and silent. The pages stay locked until the process ends:
// unlocking one block could unlock a page that another still shares.
void LockMemory(void* data, std::size_t size);

// Registers what FailStream() wipes before it ends the process: memory of
// the program's own that may hold typed text. On the real platforms the
// process ends inside FailStream(), so no caller's clean-up runs after it.
// `wipe` only overwrites memory (WipeMemory), it neither frees nor writes.
void SetFailureWipe(void (*wipe)());

// ---- std_streams_*: standard output and standard error ---------------------

enum class StdStream { Output, Error };

// Writes all bytes to the handle before returning.
void WriteStd(StdStream stream, std::string_view bytes);

// ---- console_out_*: the console output device ------------------------------

// The console output device ("CONOUT$", POSIX /dev/tty). Text written is held
// until ConsoleOutFlush().
void OpenConsoleOut();
void ConsoleOutWrite(std::string_view bytes);
void ConsoleOutFlush();
// Marks the end of a hidden read on the console output device, where the
// typed Enter did not show: Windows steps back over the prompt with one
// backspace per character; POSIX ends the line.
void MarkHiddenLineEnd(std::string_view prompt);

// ---- console_in_*: the console input device and its modes -------------------

// The console input device ("CONIN$", POSIX /dev/tty), opened both for the
// read and for the input mode.
void OpenConsoleIn();

// Gives the console input the modes of one line read, typing hidden or
// shown, and once the console really has them writes `prompt` (when not
// empty) to the console output device and flushes it. Until EndLineRead()
// the saved modes are put back on every early end (interrupt, termination,
// failure exit). A hidden read whose typing cannot be hidden ends the run
// through FailStream(): nothing is read. POSIX: a process outside the
// terminal's foreground stops as a job that needs the terminal and goes on
// once it is in the foreground (in a process group that nobody can bring
// there, the run ends through FailStream()); a hidden read also makes the
// process not dumpable, with core size limit 0.
void BeginLineRead(std::string_view prompt, bool hidden);

// Reads up to `size` bytes of the current line into `buffer` and returns how
// many; 0 means the input has ended. Bytes that held typed text inside the
// platform layer, and any part of `buffer` past the returned bytes that it
// used on the way, are wiped before the call returns: the caller wipes only
// what it was given. POSIX: the terminal's
// canonical mode is off, so no line is cut; the platform edits the line with
// the terminal's own keys (erase, kill, word erase, literal next, end of
// file), echoes a visible line itself, and hands over the finished line with
// its line end (without one when the input ended after typed bytes).
std::size_t ConsoleInRead(char* buffer, std::size_t size);

// Puts the saved modes back. After a hidden read, input typed after the line
// is discarded, so that it never reaches the next program; after a visible
// read it stays for the next reader.
void EndLineRead();

// ---- keys_*: beep, pause, key polling ---------------------------------------

void Beep();
void Pause(unsigned milliseconds);

// Key polling on standard input: Start discards pending input and begins to
// watch; Poll tells whether a key has been pressed since; Stop ends watching
// and discards pending input again. Without a console nothing is ever seen.
void KeyPollStart();
bool KeyPoll();
void KeyPollStop();

// ---- locale_*: clock, month names, comparison -------------------------------

struct LocalTime {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};
LocalTime Now();

// Conventions of the system default locale used for dates: abbreviated month
// names (month 1..12) and the time separator.
std::string ShortMonthName(int month);
std::string TimeSeparator();

// Option matching: whole texts equal, letter case ignored (Windows: the user's
// default locale; elsewhere ASCII letters).
bool TextEqualNoCase(std::string_view a, std::string_view b);

}  // namespace plat
