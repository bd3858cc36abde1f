// Temporary terminal modes that are always put back.
//
// While a guard is engaged the terminal has modes of the program's own (the
// line read's: no canonical mode, no echo; key polling's: single keys
// without echo). They are put back when the guard is released, and also when
// the run ends early: every catchable signal whose default action ends the
// process (SIGINT, SIGTERM, SIGALRM, SIGUSR1, the real-time signals, the
// faults and the rest) restores them before the process ends by that same
// signal; a stop (Ctrl+Z, or a terminal access from the background) restores
// them before the process stops, and SIGCONT applies them again once the
// process is back in the foreground (also after a stop that no handler saw,
// SIGSTOP, when a shell has put other modes in place meanwhile); a failed
// stream operation restores them before exit 217. A signal key whose signal
// the caller ignores is switched off, so that the key reaches the reader as a
// byte.
//
// All of it lives in plain static storage that is set before the handlers
// are installed, so the handlers only read it and make async-signal-safe
// calls. One guard at a time.
#pragma once

#include <termios.h>

namespace plat::posix {

// Saves the modes of the terminal `fd`, clears `clearLocal` in its local
// flags (with `singleKeys`, reads also return each byte at once: VMIN 1,
// VTIME 0), installs the handlers and, when the process is in the terminal's
// foreground, applies the modes with `action` (TCSANOW, or TCSAFLUSH to
// discard pending input too; every later apply, after a stop, does the
// same). Returns false, changing nothing, when `fd` is not a terminal.
// Failures are otherwise silent.
bool GuardEngage(int fd, tcflag_t clearLocal, bool singleKeys, int action);

// What GuardTakeTerminal() found when it could not give the terminal the
// guard's modes.
enum class TakeFailure {
  None,
  Orphaned,  // background, and no job-control shell can bring it back (EIO)
  Refused,   // the terminal refused the modes (errno set) or did not keep them
};

// Makes sure the terminal has the guard's modes before the caller uses it.
// From the background the process stops as a job that needs the terminal
// (SIGTTOU, whatever the caller had set for it) and goes on once it is
// continued in the foreground. The modes are then applied and read back.
TakeFailure GuardTakeTerminal();

// The modes the terminal had when the guard was engaged (or when the process
// last came back to the foreground).
const termios& GuardSavedModes();

// Whether the process came back from a stop (Ctrl+Z, or a terminal access
// from the background) since the last call: the screen may have moved on.
bool GuardTakeResumed();

// While `literal` is true the terminal's signal keys (VINTR, VQUIT, VSUSP)
// and its flow control (IXON) are switched off, so that the next key typed
// reaches the read as a byte.
void GuardLiteralKeys(bool literal);

// With `echo`, a signal key that ends or stops the run while the guard is
// engaged shows on the terminal as the terminal's own echo would show it
// (^C).
void GuardEchoSignalKeys(bool echo);

// With `discard`, an early end (a signal that ends the run, a failed stream
// operation) also discards input still waiting to be read: the rest of a
// secret must not reach the shell.
void GuardDiscardAtEnd(bool discard);

// With `open`, the terminal's current line holds the read's prompt or typing
// without a line end: an early end (a signal that ends the run, a failed
// stream operation) writes one first.
void GuardLineOpen(bool open);

// Whether the terminal's key for `signal` (SIGINT, SIGQUIT, SIGTSTP) reaches
// the reader as a byte, because the caller ignores the signal.
bool GuardKeyIsByte(int signal);

// Puts the saved modes back with `action`. The handlers that replaced a
// default action stay installed and from now on act as that default action
// (SIGCONT still interrupts a waiting system call); any other previous
// action is put back. Nothing happens when no guard is engaged.
void GuardRelease(int action);

// Ends an open line (see GuardLineOpen) and puts the saved modes back
// without removing anything: for the way out of a failed stream operation.
// Async-signal-safe.
void GuardRestoreNow();

}  // namespace plat::posix
