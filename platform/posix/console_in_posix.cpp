// The console input device: one line read from the terminal with canonical
// mode off and the program's own line editing, the typing hidden on request.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/secret_memory.h"
#include "platform/posix/terminal_guard.h"

namespace plat {

namespace {

// The read's modes: no canonical mode (no limit on the line's length, and
// each byte as it comes), no echo from the terminal (the program shows a
// visible line itself). ISIG and the input flags stay as they are.
constexpr tcflag_t kClearedLocal = ICANON | ECHO | ECHONL;

int consoleIn = -1;
bool hiddenRead = false;
std::string shownPrompt;  // written again after a return to the foreground
posix::LineEditor editor;
std::size_t handedOut = 0;  // bytes of the finished line given to the caller

// Gives the terminal the read's modes, or ends the run: a read never begins
// on a terminal that does not have them.
void TakeTerminal() {
  const posix::TakeFailure failure = posix::GuardTakeTerminal();
  if (failure == posix::TakeFailure::None) {
    (void)posix::GuardTakeResumed();  // a stop while waiting needs no second prompt
    return;
  }
  const char* what = hiddenRead ? "hide the typing on console input device /dev/tty"
                                : "set the modes of console input device /dev/tty";
  if (failure == posix::TakeFailure::Orphaned)
    FailStream(what, std::string(std::strerror(EIO)) +
                         " (the terminal belongs to another process group)");
  if (errno != 0) posix::FailWithErrno(what);
  FailStream(what, "the terminal did not keep the modes");
}

void ShowPrompt() {
  if (shownPrompt.empty()) return;
  ConsoleOutWrite(shownPrompt);
  ConsoleOutFlush();
}

void Show(std::string& echo) {
  if (echo.empty()) return;
  ConsoleOutWrite(echo);
  ConsoleOutFlush();
  echo.clear();
}

// Back from a stop: the terminal is taken again and, since the screen has
// moved on, the prompt and a visible line typed so far are shown anew.
void Resume() {
  TakeTerminal();
  std::string echo = shownPrompt;
  posix::EditReprint(editor, echo);
  Show(echo);
}

// Reads and edits until the line is finished. A visible read takes one byte
// per call, so that what follows its line end stays for the next reader; a
// hidden read takes what is there, since the rest is discarded.
void EditLine(char* buffer, std::size_t size) {
  const std::size_t chunk = hiddenRead ? size : 1;
  std::string echo;
  while (editor.State == posix::EditState::Typing) {
    ssize_t n = ::read(consoleIn, buffer, chunk);
    if (n < 0) {
      if (errno != EINTR) posix::FailTerminal("read from console input device /dev/tty", consoleIn);
      if (posix::GuardTakeResumed()) Resume();
      continue;
    }
    if (n == 0) {  // the terminal hung up
      editor.State = posix::EditState::EndOfInput;
      break;
    }
    posix::EditBytes(editor, reinterpret_cast<const unsigned char*>(buffer),
                     static_cast<std::size_t>(n), echo);
    WipeMemory(buffer, static_cast<std::size_t>(n));
    posix::GuardLiteralKeys(editor.Literal);
    Show(echo);
  }
  posix::GuardLiteralKeys(false);
}

}  // namespace

void OpenConsoleIn() {
  consoleIn = posix::ConsoleTerminal();
  if (consoleIn < 0) posix::FailTerminal("open console input device /dev/tty");
}

void BeginLineRead(std::string_view prompt, bool hidden) {
  hiddenRead = hidden;
  shownPrompt.assign(prompt);
  handedOut = 0;
  if (hidden) posix::KeepSecretsInProcess();
  if (!posix::GuardEngage(consoleIn, kClearedLocal, true, TCSANOW))
    posix::FailWithErrno(hidden ? "hide the typing on console input device /dev/tty"
                                : "set the modes of console input device /dev/tty");
  TakeTerminal();
  const termios& own = posix::GuardSavedModes();
  posix::EditStart(editor, posix::KeysOf(own, !hidden, prompt));
  posix::GuardEchoSignalKeys(!hidden && (own.c_lflag & ECHO) != 0);
  posix::GuardDiscardAtEnd(hidden);
  ShowPrompt();
}

std::size_t ConsoleInRead(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  LockMemory(buffer, size);
  if (editor.State == posix::EditState::Typing) EditLine(buffer, size);
  const std::size_t left = editor.Line.Size - handedOut;
  const std::size_t n = left < size ? left : size;
  if (n == 0) return 0;
  std::memcpy(buffer, editor.Line.Data + handedOut, n);
  handedOut += n;
  if (handedOut == editor.Line.Size) {
    posix::SecretFree(editor.Line);
    handedOut = 0;
  }
  return n;
}

void EndLineRead() {
  posix::SecretFree(editor.Line);
  handedOut = 0;
  // After a hidden read, whatever was typed after the line (a pasted second
  // line, say) is discarded: it must not reach the shell.
  posix::GuardRelease(hiddenRead ? TCSAFLUSH : TCSANOW);
}

namespace posix {
void WipeLineRead() {
  if (editor.Line.Data != nullptr) WipeMemory(editor.Line.Data, editor.Line.Capacity);
}
}  // namespace posix

}  // namespace plat
