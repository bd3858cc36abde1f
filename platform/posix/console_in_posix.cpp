// The console input device: one line read from the terminal with canonical
// mode off and the program's own line editing, the typing hidden on request.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/sysmacros.h>  // major(), minor()
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/posix_io.h"
#include "platform/posix/secrets_in_process.h"
#include "platform/posix/terminal_guard.h"

namespace plat {

namespace {

// The read's modes: no canonical mode (no limit on the line's length, and
// each byte as it comes), no echo from the terminal (the program shows a
// visible line itself). ISIG and the input flags stay as they are.
constexpr tcflag_t kClearedLocal = ICANON | ECHO | ECHONL;

// The signals of the keys that EditKeys::FlushKeys lists, in its order.
constexpr int kKeySignals[3] = {SIGINT, SIGQUIT, SIGTSTP};

int consoleIn = -1;
int terminalLock = -1;  // the terminal's device, locked while a read has it
bool hiddenRead = false;
std::string shownPrompt;  // written again after a return to the foreground
posix::LineEditor editor;
std::size_t handedOut = 0;  // bytes of the finished line given to the caller

const char* ModesWhat() {
  return hiddenRead ? "hide the typing on console input device /dev/tty"
                    : "set the modes of console input device /dev/tty";
}

// Finds the path of the terminal device that the descriptor of /dev/tty
// reaches: ttyname() names /dev/tty itself, which is one file for every
// terminal. Linux tells the device's number (TIOCGDEV); a pseudo-terminal's
// path follows from it, any other is looked for in /dev. False where it
// cannot be found.
bool TerminalDevice(int fd, std::string& path) {
#if defined(TIOCGDEV)
  unsigned int number = 0;
  if (::ioctl(fd, TIOCGDEV, &number) < 0) return false;
  const dev_t device = number;  // the kernel's encoding, which major() and minor() read
  auto is = [device](const std::string& candidate) {
    struct stat status;
    return ::stat(candidate.c_str(), &status) == 0 && S_ISCHR(status.st_mode) &&
           status.st_rdev == device;
  };
  // Unix 98 pseudo-terminals: majors 136 to 143, 256 minors each.
  if (major(device) >= 136 && major(device) <= 143) {
    path = "/dev/pts/" + std::to_string((major(device) - 136) * 256 + minor(device));
    if (is(path)) return true;
  }
  DIR* dev = ::opendir("/dev");
  if (dev == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dev)) {
    path = std::string("/dev/") + entry->d_name;
    if ((found = is(path))) break;
  }
  (void)::closedir(dev);  // only read
  return found;
#else
  char name[256];
  if (::ttyname_r(fd, name, sizeof name) != 0 || std::strcmp(name, "/dev/tty") == 0) return false;
  path = name;
  return true;
#endif
}

// Two reads on one terminal (two prompts of one script, of make -j2) take
// turns: each holds an exclusive lock on the terminal's device from before it
// saves the modes until after it has put them back, so that neither puts
// back modes that the other set. Waiting shows nothing and changes nothing,
// so a signal ends it as it would end any process. Where the device cannot
// be found or opened (another user's terminal), the read goes on without the
// lock.
void LockTerminal() {
  std::string device;
  if (!TerminalDevice(consoleIn, device)) return;
  int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && fd <= 2) {  // a closed standard stream must stay closed
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    (void)::close(fd);  // nothing was read through it
    fd = moved;
  }
  if (fd < 0) return;
  while (::flock(fd, LOCK_EX) < 0)
    if (errno != EINTR) {
      (void)::close(fd);  // a terminal that cannot be locked is read all the same
      return;
    }
  terminalLock = fd;
}

void UnlockTerminal() {
  if (terminalLock < 0) return;
  (void)::close(terminalLock);  // closing gives the lock up
  terminalLock = -1;
}

// Gives the terminal the read's modes, or ends the run: a read never begins
// on a terminal that does not have them.
void TakeTerminal() {
  const posix::TakeFailure failure = posix::GuardTakeTerminal();
  if (failure == posix::TakeFailure::None) {
    (void)posix::GuardTakeResumed();  // a stop while waiting needs no second prompt
    return;
  }
  if (failure == posix::TakeFailure::Orphaned)
    FailStream(ModesWhat(), std::string(std::strerror(EIO)) +
                                " (the terminal belongs to another process group)");
  if (errno != 0) posix::FailWithErrno(ModesWhat());
  FailStream(ModesWhat(), "the terminal did not keep the modes");
}

// Writes what the read shows; the line it is on is open until a line end
// shows. It counts as open from before the write: a signal that comes while
// the prompt is being written still ends its line.
void Show(std::string& echo) {
  if (echo.empty()) return;
  const bool open = echo.back() != '\n';
  if (open) posix::GuardLineOpen(true);
  ConsoleOutWrite(echo);
  ConsoleOutFlush();
  posix::GuardLineOpen(open);
  echo.clear();
}

// The prompt and, for a visible read, the line typed so far.
void ShowPrompt() {
  std::string echo = shownPrompt;
  posix::EditReprint(editor, echo);
  Show(echo);
}

// Typed ahead of a visible read, while the terminal was still in canonical
// mode, what the terminal has finished (lines, and text handed over with the
// end-of-file key) is taken as it is, with the meaning the terminal gave it:
// leaving canonical mode would turn an end-of-file key into a NUL byte.
// What is not finished stays in the terminal and is read and edited as typed.
void TakeFinishedTypeAhead() {
  termios modes;
  if (::tcgetpgrp(consoleIn) != ::getpgrp() || ::tcgetattr(consoleIn, &modes) < 0 ||
      (modes.c_lflag & ICANON) == 0)
    return;
  const int flags = ::fcntl(consoleIn, F_GETFL);
  if (flags < 0 || ::fcntl(consoleIn, F_SETFL, flags | O_NONBLOCK) < 0) return;
  // Larger than the longest line a canonical terminal holds, so that each
  // read returns one whole piece.
  unsigned char piece[4096];
  std::string echo;  // shown with the prompt
  while (editor.State == posix::EditState::Typing) {
    const ssize_t n = ::read(consoleIn, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // nothing finished (EAGAIN); the read proper reports a failure
    posix::EditTakeFinished(editor, piece, static_cast<std::size_t>(n), echo);
    WipeMemory(piece, static_cast<std::size_t>(n));
  }
  (void)::fcntl(consoleIn, F_SETFL, flags);  // it was set a moment ago
}

// The editing keys of the modes the read found, with the signal keys that
// reach it as bytes.
posix::EditKeys ReadKeys(const termios& modes) {
  posix::EditKeys keys = posix::KeysOf(modes, !hiddenRead, shownPrompt);
  if ((modes.c_lflag & ISIG) == 0) return keys;
  const int slots[3] = {VINTR, VQUIT, VSUSP};
  for (int i = 0; i < 3; ++i)
    if (posix::GuardKeyIsByte(kKeySignals[i]) && modes.c_cc[slots[i]] != _POSIX_VDISABLE)
      keys.FlushKeys[i] = modes.c_cc[slots[i]];
  return keys;
}

// A signal key that reached the read as a byte still sends its signal to the
// terminal's foreground, as the terminal would: the read ignores it, other
// processes there may not.
void SendFlushedKeySignals() {
  if (editor.FlushedKeys == 0) return;
  const pid_t foreground = ::tcgetpgrp(consoleIn);
  for (int i = 0; i < 3; ++i)
    if ((editor.FlushedKeys & (1u << i)) != 0 && foreground > 0)
      (void)::kill(-foreground, kKeySignals[i]);  // a group that is gone needs nothing
  editor.FlushedKeys = 0;
}

// Back from a stop: the terminal is taken again and, since the screen has
// moved on, the prompt is shown anew. A hidden read starts over: the person
// cannot see what was typed before, and would type it again.
void Resume() {
  TakeTerminal();
  if (hiddenRead) posix::EditRestart(editor);
  ShowPrompt();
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
    // With canonical mode off and each read waiting for a byte, the end of
    // the input is the terminal hanging up, never a key: no line was typed.
    if (n == 0) FailStream("read from console input device /dev/tty", "the terminal hung up");
    posix::EditBytes(editor, reinterpret_cast<const unsigned char*>(buffer),
                     static_cast<std::size_t>(n), echo);
    WipeMemory(buffer, static_cast<std::size_t>(n));
    posix::GuardLiteralKeys(editor.Literal);
    Show(echo);
    SendFlushedKeySignals();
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
  LockTerminal();
  termios found;
  if (::tcgetattr(consoleIn, &found) < 0) posix::FailWithErrno(ModesWhat());
  posix::EditStart(editor, ReadKeys(found));
  if (!hidden) TakeFinishedTypeAhead();
  // A hidden read discards what was typed before it took the terminal: keys
  // typed before the prompt showed were echoed, and a stray Enter must not
  // be taken as the secret.
  if (!posix::GuardEngage(consoleIn, kClearedLocal, true, hidden ? TCSAFLUSH : TCSANOW))
    posix::FailWithErrno(ModesWhat());
  TakeTerminal();
  const termios& own = posix::GuardSavedModes();
  posix::EditSetKeys(editor, ReadKeys(own));
  posix::GuardEchoSignalKeys(!hidden && (own.c_lflag & ECHO) != 0);
  posix::GuardDiscardAtEnd(hidden);
  ShowPrompt();
}

std::size_t ConsoleInRead(char* buffer, std::size_t size) {
  if (size == 0) return 0;
  LockMemory(buffer, size);
  if (editor.State == posix::EditState::Typing) EditLine(buffer, size);
  const std::size_t left = editor.Line.size() - handedOut;
  const std::size_t n = left < size ? left : size;
  if (n == 0) return 0;
  std::memcpy(buffer, editor.Line.data() + handedOut, n);
  handedOut += n;
  if (handedOut == editor.Line.size()) {
    posix::EditFree(editor);
    handedOut = 0;
  }
  return n;
}

void EndLineRead() {
  posix::EditFree(editor);
  handedOut = 0;
  // The Enter that echo would have shown, before anything else is written:
  // what the script prints next starts a line of its own.
  if (hiddenRead) {
    ConsoleOutWrite("\n");
    ConsoleOutFlush();
  }
  posix::GuardLineOpen(false);
  // After a hidden read, whatever was typed after the line (a pasted second
  // line, say) is discarded: it must not reach the shell.
  posix::GuardRelease(hiddenRead ? TCSAFLUSH : TCSANOW);
  UnlockTerminal();
}

namespace posix {
void WipeLineRead() { WipeMemory(editor.Line.data(), editor.Line.capacity() + 1); }
}  // namespace posix

}  // namespace plat
