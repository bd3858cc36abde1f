// Process start-up, the command line, the exit code, the end of a run by
// Ctrl+C, Ctrl+Break or a closed console window, and the failure exit.
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/console_rules.h"
#include "platform/diagnostic.h"
#include "platform/failure_wipe.h"
#include "platform/windows/windows_internal.h"

namespace plat {
namespace {

int exitCode = 0;

// Set by the control handler once it has begun to end the process.
HANDLE interruptEvent = nullptr;

// The arguments as the system handed them over, in UTF-16, beside their
// ANSI texts that the program works with.
std::vector<std::wstring> wideArguments;
std::vector<std::string> ansiArguments;
std::vector<const char*> ansiArgumentTexts;  // what the argument list keeps
std::string rawCommandLine;

// The module path however long it is: a cut path would give the program a
// wrong name and directory.
std::string ModulePath() {
  std::string path(MAX_PATH, '\0');
  while (path.size() <= 1u << 20) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), size);
    if (length == 0) return {};
    if (length < size) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
  return {};
}

// Runs on a thread of its own. On an interrupt or a closed console it puts a
// hidden console mode back and ends the process itself, with the code Windows
// gives an interrupted program: a read cut short must not go on to report an
// empty line as success, and wine's own default handling would end the
// process with 0. Log-off and shut-down events never reach it: the program
// loads user32 (the beep), and the system then treats it as a windowed
// program, whose console handlers do not get those events.
BOOL WINAPI ControlHandler(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      // The event comes first: the read that ends next must see it.
      if (interruptEvent != nullptr) (void)SetEvent(interruptEvent);  // best effort: we exit next
      win::EndPendingRead();
      win::RestoreTypingForExit();
      ::ExitProcess(kInterruptExitCode);
    default:
      return FALSE;
  }
}

// The handler is in place before anything else of the program runs, static
// initialisers included: an interrupt that came before it would end the run
// by the system's default handling, which under wine reports success.
__attribute__((constructor(101))) void InstallControlHandler() {
  interruptEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Without the handler an interrupt still ends the run, only without the
  // console mode put back; nothing better can be done about a failure here.
  (void)SetConsoleCtrlHandler(ControlHandler, TRUE);
}

}  // namespace

namespace win {

bool Interrupted(DWORD milliseconds) {
  return interruptEvent != nullptr &&
         WaitForSingleObject(interruptEvent, milliseconds) == WAIT_OBJECT_0;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string ToCodePage(std::wstring_view text, UINT codePage) {
  if (text.empty()) return {};
  const DWORD flags = CheckFor(codePage) == CodePageCheck::DefaultCharacter ? WC_NO_BEST_FIT_CHARS : 0;
  const int units = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(codePage, flags, text.data(), units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  (void)WideCharToMultiByte(codePage, flags, text.data(), units, bytes.data(), size, nullptr,
                            nullptr);  // sized above
  return bytes;
}

std::wstring WideArgumentText(std::string_view ansi) {
  if (ansi.empty()) return {};
  std::wstring found;
  bool matched = false;
  for (std::size_t i = 0; i < ansiArguments.size(); ++i) {
    const std::string& text = ansiArguments[i];
    if (text.size() < ansi.size() || text.compare(text.size() - ansi.size(), ansi.size(), ansi) != 0)
      continue;
    // The value may be attached to its option: find the character at which
    // the ANSI suffix begins, converting one character at a time.
    const std::wstring& wide = wideArguments[i];
    const std::size_t start = text.size() - ansi.size();
    std::size_t bytes = 0, unit = 0;
    while (bytes < start && unit < wide.size()) {
      const std::size_t length = IS_HIGH_SURROGATE(wide[unit]) && unit + 1 < wide.size() ? 2 : 1;
      bytes += ToCodePage(std::wstring_view(wide).substr(unit, length), GetACP()).size();
      unit += length;
    }
    if (bytes != start) continue;
    const std::wstring candidate = wide.substr(unit);
    // Two arguments that read alike in ANSI but differ in UTF-16: which one
    // the prompt came from is not known, so the ANSI text is shown.
    if (matched && candidate != found) return {};
    found = candidate;
    matched = true;
  }
  return found;
}

}  // namespace win

void Startup(int, char**) {
  // The system's own ANSI text of the command line, shown by the syntax-error
  // report as it was handed over.
  const char* raw = GetCommandLineA();
  rawCommandLine = raw != nullptr ? raw : "";
  // The arguments come from the UTF-16 command line: the system's conversion
  // to ANSI maps look-alikes such as a fullwidth quotation mark to '"', which
  // would split an argument the caller wrote as one word.
  const wchar_t* wide = GetCommandLineW();
  wideArguments = SplitCommandLine(std::wstring_view(wide != nullptr ? wide : L""));
  ansiArguments.clear();
  for (const std::wstring& argument : wideArguments)
    ansiArguments.push_back(win::ToCodePage(argument, GetACP()));
  ansiArgumentTexts.clear();
  for (const std::string& argument : ansiArguments) ansiArgumentTexts.push_back(argument.c_str());
  KeepArguments(ModulePath(), ansiArgumentTexts);
}

const std::string& RawCommandLine() { return rawCommandLine; }

std::string_view LineEnd() { return "\r\n"; }

void SetExitCode(int code) { exitCode = code; }
int ExitCode() { return exitCode; }

void ExitProcess(int code) {
  win::RestoreTypingForExit();
  ::ExitProcess(static_cast<UINT>(code));
}

void FailStream(std::string_view what, std::string_view reason) {
  // The process ends here: no caller wipes what it holds afterwards.
  WipeBeforeFailureExit();
  win::WipeLineRead();
  win::RestoreTypingForExit();
  std::string line = FailureDiagnostic(Arg(0), what, reason);
  line += LineEnd();
  DWORD error = 0;
  // When standard error fails too, there is nowhere left to tell it: the exit
  // code alone reports the failure.
  (void)win::WriteAll(GetStdHandle(STD_ERROR_HANDLE), line, error);
  ::ExitProcess(kStreamFailureExitCode);
}

void WipeMemory(void* data, std::size_t size) { SecureZeroMemory(data, size); }

void LockMemory(void* data, std::size_t size) {
  (void)VirtualLock(data, size);  // beyond the working set's minimum, the bytes stay pageable
}

}  // namespace plat
