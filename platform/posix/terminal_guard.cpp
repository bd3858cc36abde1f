#include "platform/posix/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace plat::posix {

namespace {

// The guard's three handlers, by the slot of their action.
enum Slot : unsigned char { kOnEnd, kOnStop, kOnContinue, kNoSlot };

// Which handler answers a classic signal (one below 32): every catchable
// signal whose default action ends the process ends it (after the restore);
// the four job-control stops stop it; SIGCONT applies the modes again.
// Signals whose default is to be ignored are left alone.
constexpr Slot ClassicSlotOf(int signal) {
  switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return kNoSlot;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return kOnStop;
    case SIGCONT:
      return kOnContinue;
    default:
      return kOnEnd;
  }
}

struct GuardedSignal {
  unsigned char Signal;
  Slot Handler;
};

constexpr std::size_t kClassicGuardedCount = [] {
  std::size_t count = 0;
  for (int signal = 1; signal < 32; ++signal) count += ClassicSlotOf(signal) != kNoSlot;
  return count;
}();

// The classic signals the guard answers, listed when the program is built,
// since every read installs them. Past them, the real-time signals end the
// process too; those the C library keeps for itself (between the classic ones
// and SIGRTMIN) are left alone.
constexpr std::array<GuardedSignal, kClassicGuardedCount> kClassicGuarded = [] {
  std::array<GuardedSignal, kClassicGuardedCount> guarded{};
  std::size_t n = 0;
  for (int signal = 1; signal < 32; ++signal)
    if (ClassicSlotOf(signal) != kNoSlot)
      guarded[n++] = {static_cast<unsigned char>(signal), ClassicSlotOf(signal)};
  return guarded;
}();

// All of it starts as zero, so that it lies in pages that a process which
// never reads a line does not touch.
struct GuardState {
  int Fd = 0;
  termios Saved{};  // the modes to put back
  tcflag_t ClearLocal = 0;
  bool SingleKeys = false;
  int ApplyAction = TCSANOW;  // how the modes are applied: TCSAFLUSH discards pending input
  int IgnoredKeys = 0;  // bits of kSignalKeys whose signal the caller ignores
  volatile sig_atomic_t Engaged = 0;   // the program wants its own modes
  volatile sig_atomic_t Applied = 0;   // the terminal has them now
  volatile sig_atomic_t Literal = 0;   // signal keys off for one byte
  volatile sig_atomic_t EchoKeys = 0;  // show a signal key that ends the run
  volatile sig_atomic_t DiscardAtEnd = 0;  // an early end discards pending input
  volatile sig_atomic_t Resumed = 0;   // back from a stop
  volatile sig_atomic_t LineOpen = 0;  // the read's line shows without its end
  struct sigaction Actions[3] = {};  // the guard's own, by Slot
  int Restores = 0;  // how many signals had an action of the caller's own (rare)
};

GuardState guard;

// The terminal's signal keys with their signals.
struct SignalKey {
  int Signal;
  int Slot;
};
constexpr SignalKey kSignalKeys[] = {{SIGINT, VINTR}, {SIGQUIT, VQUIT}, {SIGTSTP, VSUSP}};

// The previous actions that the release puts back: those that were neither
// the default nor ignored. Apart from the guard, so that a run that finds
// only defaults (nearly every run) never touches these pages.
struct sigaction previousAction[NSIG];
bool restoreAtRelease[NSIG];

// The handlers run here, so that a fault from a stack overflow can still
// put the terminal back.
alignas(16) char alternateStack[64 * 1024];

sigset_t SetOf(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  return set;
}

sigset_t AllSignals() {
  sigset_t set;
  sigfillset(&set);
  return set;
}

int SetModes(const termios& modes, int action) {
  int result;
  do result = ::tcsetattr(guard.Fd, action, &modes);
  while (result < 0 && errno == EINTR);
  return result;
}

termios Changed(termios modes) {
  modes.c_lflag &= ~guard.ClearLocal;
  if (guard.SingleKeys) {
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
  }
  if (guard.Literal) {
    // Also the flow keys: Ctrl+S would stop the output instead.
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    for (const SignalKey& key : kSignalKeys) modes.c_cc[key.Slot] = _POSIX_VDISABLE;
  }
  // A key whose signal is ignored reaches the read as a byte, which then
  // does what the terminal would do with it.
  for (std::size_t i = 0; i < std::size(kSignalKeys); ++i)
    if (guard.IgnoredKeys & (1 << i)) modes.c_cc[kSignalKeys[i].Slot] = _POSIX_VDISABLE;
  return modes;
}

bool IsGuards(const termios& modes) {
  if ((modes.c_lflag & guard.ClearLocal) != 0) return false;
  return !guard.SingleKeys || (modes.c_cc[VMIN] == 1 && modes.c_cc[VTIME] == 0);
}

// Whether the terminal holds the guard's modes.
bool Holds() {
  termios now;
  return ::tcgetattr(guard.Fd, &now) == 0 && IsGuards(now);
}

// Whether someone else changed the modes the guard had applied (a shell
// puts its own back while the process is stopped from outside). A terminal
// that cannot tell (hung up) has not changed.
bool Lost() {
  termios now;
  return guard.Applied && ::tcgetattr(guard.Fd, &now) == 0 && !IsGuards(now);
}

// Gives the terminal the program's modes, unless it has them or the process
// is not in the terminal's foreground: a background process would be stopped
// (or, with no shell left to resume it, refused). When the job is brought to
// the foreground, SIGCONT comes and this runs again. The modes found are the
// ones to put back: while the process was stopped, the user may have changed
// them.
void Apply() {
  if (!guard.Engaged || guard.Applied) return;
  if (::tcgetpgrp(guard.Fd) != ::getpgrp()) return;
  termios found;
  if (::tcgetattr(guard.Fd, &found) < 0) return;
  guard.Saved = found;
  if (SetModes(Changed(found), guard.ApplyAction) == 0) guard.Applied = 1;
}

// Puts the saved modes back. Every caller has all signals blocked (the
// handlers by their mask), SIGTTOU included: a process moved to the
// background is then allowed to change the modes, instead of being stopped
// in the middle of a restore that has to happen.
void PutBack(int action) {
  if (!guard.Applied) return;
  // A failure leaves the modes as they are; nothing better can be done.
  (void)SetModes(guard.Saved, action);
  guard.Applied = 0;
}

// Shows a key that the terminal turned into `signal`, as ECHOCTL would.
void EchoSignalKey(int signal, const siginfo_t* info) {
#if defined(SI_KERNEL)
  // Only a key: the same signal sent by a process shows nothing.
  if (info == nullptr || info->si_code != SI_KERNEL) return;
#else
  if (info == nullptr || info->si_code == SI_USER) return;
#endif
  if (!guard.EchoKeys) return;
  const int slot = signal == SIGINT ? VINTR : signal == SIGQUIT ? VQUIT : signal == SIGTSTP ? VSUSP : -1;
  if (slot < 0) return;
  const unsigned char key = guard.Saved.c_cc[slot];
  if (key == _POSIX_VDISABLE) return;
  char shown[2] = {'^', static_cast<char>(key ^ 0x40)};
  if (key >= 0x20 && key != 0x7f) {
    (void)::write(guard.Fd, &key, 1);  // only shown: nothing depends on it
    return;
  }
  (void)::write(guard.Fd, shown, sizeof shown);
}

void SetDefaultAction(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  (void)::sigaction(signal, &action, nullptr);  // cannot fail for these signals
}

// Raises the signal with its default action in force and unblocked.
void RaiseDefault(int signal) {
  SetDefaultAction(signal);
  sigset_t set = SetOf(signal);
  (void)::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  (void)::raise(signal);  // cannot fail for a valid signal
}

// Ends the line that the read's prompt and typing are on, so that what the
// caller writes next starts a line of its own.
void EndOpenLine() {
  if (!guard.LineOpen) return;
  guard.LineOpen = 0;
  (void)::write(guard.Fd, "\n", 1);  // only shown: nothing depends on it
}

void OnEnd(int signal, siginfo_t* info, void*) {
  EchoSignalKey(signal, info);
  EndOpenLine();
  PutBack(guard.DiscardAtEnd ? TCSAFLUSH : TCSANOW);
  RaiseDefault(signal);
  ::_exit(128 + signal);  // not reached: the default action ends the process
}

// Continued after a stop that no handler saw (SIGSTOP), the terminal may
// have the modes that a shell put back meanwhile: then the modes are taken
// again, and the reader starts over.
void OnContinue(int, siginfo_t*, void*) {
  int savedErrno = errno;
  if (Lost()) {
    guard.Applied = 0;
    guard.Resumed = 1;
  }
  Apply();
  errno = savedErrno;
}

// Makes the guard's handler answer `signal`; false when the system refuses.
bool Install(int signal, int slot, struct sigaction* previous = nullptr) {
  return ::sigaction(signal, &guard.Actions[slot], previous) == 0;
}

void OnStop(int signal, siginfo_t* info, void*) {
  int savedErrno = errno;
  EchoSignalKey(signal, info);
  PutBack(TCSANOW);
  RaiseDefault(signal);
  // Back after SIGCONT, or at once when the kernel discarded the stop (a
  // process group that no shell watches). The handler is made ours again
  // with the signal blocked, so that a second stop waits for this one.
  sigset_t set = SetOf(signal);
  (void)::sigprocmask(SIG_BLOCK, &set, nullptr);
  (void)Install(signal, kOnStop);  // it was installed before
  guard.Resumed = 1;
  Apply();
  errno = savedErrno;
}

// Fills the guard's three actions once, before the handlers are installed.
void PrepareActions() {
  void (*const handlers[3])(int, siginfo_t*, void*) = {OnEnd, OnStop, OnContinue};
  for (int slot = 0; slot < 3; ++slot) {
    struct sigaction& action = guard.Actions[slot];
    action = {};
    action.sa_sigaction = handlers[slot];
    sigfillset(&action.sa_mask);
    // No SA_RESTART: a read interrupted by a stop and a return to the
    // foreground comes back with EINTR, so that the reader can take the
    // terminal again and show its prompt anew.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  }
}

// Installs the handler of `slot` for `signal`, and keeps a previous action
// that the release must put back.
void Guard(int signal, int slot) {
  struct sigaction previous;
  if (!Install(signal, slot, &previous)) return;
  if (previous.sa_handler == SIG_DFL) return;
  // A signal the caller had ignored (nohup, a shell without job control)
  // stays ignored; SIGCONT resumes the process whatever its handler.
  if (signal != SIGCONT && previous.sa_handler == SIG_IGN) {
    (void)::sigaction(signal, &previous, nullptr);
    for (std::size_t i = 0; i < std::size(kSignalKeys); ++i)
      if (kSignalKeys[i].Signal == signal) guard.IgnoredKeys |= 1 << i;
    return;
  }
  previousAction[signal] = previous;
  restoreAtRelease[signal] = true;
  ++guard.Restores;
}

// Without it, handlers run on the normal stack. A stack that was there
// before is kept: it is put back at once.
void InstallAlternateStack() {
  stack_t mine{}, previous{};
  mine.ss_sp = alternateStack;
  mine.ss_size = sizeof alternateStack;
  if (::sigaltstack(&mine, &previous) == 0 && !(previous.ss_flags & SS_DISABLE) &&
      previous.ss_sp != mine.ss_sp)
    (void)::sigaltstack(&previous, nullptr);
}

}  // namespace

bool GuardEngage(int fd, tcflag_t clearLocal, bool singleKeys, int action) {
  termios probe;
  if (fd < 0 || ::tcgetattr(fd, &probe) < 0) return false;
  if (guard.Engaged) GuardRelease(TCSANOW);
  InstallAlternateStack();

  sigset_t all = AllSignals(), before;
  (void)::sigprocmask(SIG_BLOCK, &all, &before);  // cannot fail with valid arguments
  guard.Fd = fd;
  guard.ClearLocal = clearLocal;
  guard.SingleKeys = singleKeys;
  guard.ApplyAction = action;
  guard.IgnoredKeys = 0;
  guard.LineOpen = 0;
  guard.Saved = probe;
  guard.Applied = 0;
  guard.Literal = 0;
  guard.EchoKeys = 0;
  guard.DiscardAtEnd = 0;
  guard.Resumed = 0;
  guard.Engaged = 1;
  PrepareActions();
#if defined(SIGRTMIN)
  const int realTimeMin = SIGRTMIN, realTimeMax = SIGRTMAX;
#else
  const int realTimeMin = NSIG, realTimeMax = 0;  // none
#endif
  for (const GuardedSignal& guarded : kClassicGuarded) Guard(guarded.Signal, guarded.Handler);
  for (int signal = realTimeMin; signal <= realTimeMax; ++signal) Guard(signal, kOnEnd);
  Apply();
  (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
  return true;
}

TakeFailure GuardTakeTerminal() {
  while (true) {
    sigset_t all = AllSignals(), before;
    (void)::sigprocmask(SIG_BLOCK, &all, &before);
    const bool foreground = ::tcgetpgrp(guard.Fd) == ::getpgrp();
    Apply();
    const int applyError = errno;
    const bool holds = foreground && guard.Applied && Holds();
    (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (holds) return TakeFailure::None;
    if (foreground) {
      errno = guard.Applied ? 0 : applyError;
      return TakeFailure::Refused;
    }

    // Outside the foreground. Setting the modes the terminal already has is
    // a change in the eyes of job control: from the background it stops the
    // process with SIGTTOU, and the next round runs once the process is
    // continued; in an orphaned process group it fails with EIO. The
    // caller's handling of SIGTTOU (ignored, or blocked) would let it pass.
    termios current;
    if (::tcgetattr(guard.Fd, &current) < 0) return TakeFailure::Refused;
    struct sigaction stopAction {}, previousAction;
    stopAction.sa_handler = SIG_DFL;
    sigemptyset(&stopAction.sa_mask);
    sigset_t ttou = SetOf(SIGTTOU);
    (void)::sigaction(SIGTTOU, &stopAction, &previousAction);
    (void)::sigprocmask(SIG_UNBLOCK, &ttou, &before);
    const int result = ::tcsetattr(guard.Fd, TCSANOW, &current);
    const int error = errno;
    (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
    (void)::sigaction(SIGTTOU, &previousAction, nullptr);
    if (result < 0 && error != EINTR) {
      errno = error;
      return error == EIO && ::tcgetpgrp(guard.Fd) != ::getpgrp() ? TakeFailure::Orphaned
                                                                   : TakeFailure::Refused;
    }
    // Continued, or the foreground came back meanwhile: the next round sees.
  }
}

const termios& GuardSavedModes() { return guard.Saved; }

bool GuardTakeResumed() {
  const bool resumed = guard.Resumed != 0;
  guard.Resumed = 0;
  return resumed;
}

void GuardLiteralKeys(bool literal) {
  if ((guard.Literal != 0) == literal) return;
  sigset_t all = AllSignals(), before;
  (void)::sigprocmask(SIG_BLOCK, &all, &before);
  guard.Literal = literal ? 1 : 0;
  if (guard.Applied) (void)SetModes(Changed(guard.Saved), TCSANOW);  // a key stays a signal
  (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void GuardEchoSignalKeys(bool echo) { guard.EchoKeys = echo ? 1 : 0; }

void GuardDiscardAtEnd(bool discard) { guard.DiscardAtEnd = discard ? 1 : 0; }

void GuardLineOpen(bool open) { guard.LineOpen = open ? 1 : 0; }

bool GuardKeyIsByte(int signal) {
  for (std::size_t i = 0; i < std::size(kSignalKeys); ++i)
    if (kSignalKeys[i].Signal == signal) return (guard.IgnoredKeys & (1 << i)) != 0;
  return false;
}

void GuardRelease(int action) {
  if (!guard.Engaged) return;
  sigset_t all = AllSignals(), before;
  (void)::sigprocmask(SIG_BLOCK, &all, &before);
  PutBack(action);
  // A handler that replaced the default action stays: released, the guard
  // has nothing to restore, so each handler does what the default action
  // does (ends or stops the process, or nothing for SIGCONT). That spares a
  // system call per signal on every read. Any other previous action is put
  // back.
  for (int signal = 1; guard.Restores > 0 && signal < NSIG; ++signal) {
    if (!restoreAtRelease[signal]) continue;
    (void)::sigaction(signal, &previousAction[signal], nullptr);
    restoreAtRelease[signal] = false;
    --guard.Restores;
  }
  guard.Engaged = 0;
  guard.Literal = 0;
  guard.EchoKeys = 0;
  guard.DiscardAtEnd = 0;
  guard.LineOpen = 0;
  // A signal that came meanwhile now meets the previous action, with the
  // modes already back.
  (void)::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void GuardRestoreNow() {
  EndOpenLine();
  PutBack(guard.DiscardAtEnd ? TCSAFLUSH : TCSANOW);
}

}  // namespace plat::posix
