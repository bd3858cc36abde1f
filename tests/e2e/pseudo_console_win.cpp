// quillet.exe started the way the Windows OpenSSH server and remote
// terminals start a program: in a pseudo console, on a window station of its
// own that no person sees. The person's typing comes through the pseudo
// console, so the read must work there. A process without any console still
// ends at once with 217. Runs under wine; the program's path is the first
// argument.
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring programPath;

// Files for the program's standard streams, in a fresh directory.
class Files {
 public:
  Files() {
    wchar_t base[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, base);
    dir_ = std::wstring(base, length) + L"quillet-pcon-" + std::to_wstring(GetCurrentProcessId()) +
           L"-" + std::to_wstring(++count_);
    (void)CreateDirectoryW(dir_.c_str(), nullptr);  // a left-over one serves as well
  }
  ~Files() {
    (void)DeleteFileW(Path(L"out").c_str());  // best effort: the temp directory is cleaned anyway
    (void)DeleteFileW(Path(L"err").c_str());
    (void)RemoveDirectoryW(dir_.c_str());
  }
  std::wstring Path(const wchar_t* name) const { return dir_ + L"\\" + name; }

 private:
  std::wstring dir_;
  static inline int count_ = 0;
};

HANDLE CreateInheritable(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, 0, nullptr);
}

std::string ReadWholeFile(const std::wstring& path) {
  std::string text;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  (void)CloseHandle(file);  // read only
  return text;
}

struct RunEnd {
  DWORD Exit = 0;
  std::string Stdout, Stderr;
};

// How long a run may take before the test gives up on it: a bound against a
// hang, not a measure of anything.
constexpr DWORD kRunBound = 60000;

// Waits for the process and collects what it left.
void Finish(const PROCESS_INFORMATION& process, const Files& files, RunEnd& end) {
  if (WaitForSingleObject(process.hProcess, kRunBound) != WAIT_OBJECT_0) {
    (void)TerminateProcess(process.hProcess, 1);
    ADD_FAILURE() << "the program never ended";
  }
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &end.Exit));
  (void)CloseHandle(process.hThread);
  (void)CloseHandle(process.hProcess);
  end.Stdout = ReadWholeFile(files.Path(L"out"));
  end.Stderr = ReadWholeFile(files.Path(L"err"));
}

// Reads what the pseudo console draws until it ends: unread, the drawing
// would stop the console.
DWORD WINAPI Drain(void* pipe) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(static_cast<HANDLE>(pipe), buffer, sizeof buffer, &got, nullptr) && got > 0) {
  }
  return 0;
}

DWORD WINAPI Close(void* console) {
  ClosePseudoConsole(static_cast<HPCON>(console));
  return 0;
}

// Whether the thread ended within the bound; it is left behind when not, and
// ends with the test process.
bool Ended(HANDLE thread) {
  const bool ended = thread != nullptr && WaitForSingleObject(thread, kRunBound) == WAIT_OBJECT_0;
  if (thread != nullptr) (void)CloseHandle(thread);  // the thread runs on or has ended
  return ended;
}

// A window station of its own with one desktop, as a service's sessions get:
// not the interactive one, so without WSF_VISIBLE.
std::wstring InvisibleDesktop() {
  const std::wstring name = L"quillet-test-" + std::to_wstring(GetCurrentProcessId());
  HWINSTA station = CreateWindowStationW(name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr) return {};
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (!GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, &needed) ||
      (flags.dwFlags & WSF_VISIBLE) != 0)
    return {};
  // A desktop is made on the caller's window station.
  HWINSTA own = GetProcessWindowStation();
  if (!SetProcessWindowStation(station)) return {};
  HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  (void)SetProcessWindowStation(own);  // back where the test runs
  if (desktop == nullptr) return {};
  return name + L"\\Default";  // both stay open until the test ends
}

// Runs the program in a new pseudo console on `desktop`, with its standard
// output and error in files, and types `typed` into the console.
RunEnd RunInPseudoConsole(const std::wstring& commandLine, const std::wstring& desktop,
                          const std::string& typed) {
  RunEnd end;
  Files files;
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  if (!CreatePipe(&inRead, &inWrite, nullptr, 0) || !CreatePipe(&outRead, &outWrite, nullptr, 0)) {
    ADD_FAILURE() << "pipes: error " << GetLastError();
    return end;
  }
  HPCON console = nullptr;
  const HRESULT made = CreatePseudoConsole(COORD{80, 25}, inRead, outWrite, 0, &console);
  if (FAILED(made)) {
    ADD_FAILURE() << "CreatePseudoConsole: 0x" << std::hex << made;
    return end;
  }
  (void)CloseHandle(inRead);  // the pseudo console holds its own
  (void)CloseHandle(outWrite);
  const HANDLE drain = CreateThread(nullptr, 0, Drain, outRead, 0, nullptr);
  EXPECT_NE(drain, nullptr);

  SIZE_T size = 0;
  (void)InitializeProcThreadAttributeList(nullptr, 1, 0, &size);  // asks for the size
  std::string attributes(size, '\0');
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  EXPECT_TRUE(InitializeProcThreadAttributeList(list, 1, 0, &size));
  EXPECT_TRUE(UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console,
                                        sizeof console, nullptr, nullptr));
  HANDLE out = CreateInheritable(files.Path(L"out"));
  HANDLE err = CreateInheritable(files.Path(L"err"));
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = nullptr;
  startup.StartupInfo.hStdOutput = out;
  startup.StartupInfo.hStdError = err;
  std::wstring desktopName = desktop;
  startup.StartupInfo.lpDesktop = desktopName.data();
  startup.lpAttributeList = list;
  std::wstring line = commandLine;
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(programPath.c_str(), line.data(), nullptr, nullptr, TRUE,
                     EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo, &process);
  EXPECT_TRUE(started) << "error " << GetLastError();
  (void)CloseHandle(out);  // the child has its own now
  (void)CloseHandle(err);
  if (started) {
    // The console keeps what is typed until a program reads it.
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(inWrite, typed.data(), static_cast<DWORD>(typed.size()), &written, nullptr));
    Finish(process, files, end);
  }
  DeleteProcThreadAttributeList(list);
  (void)CloseHandle(inWrite);  // nothing more is typed
  // Closing ends the drawing, so the drain ends; neither may hang the test.
  EXPECT_TRUE(Ended(CreateThread(nullptr, 0, Close, console, 0, nullptr)))
      << "ClosePseudoConsole never returned";
  if (Ended(drain))
    (void)CloseHandle(outRead);
  else
    ADD_FAILURE() << "the pseudo console never stopped drawing";
  return end;
}

TEST(PseudoConsole, OnAWindowStationNobodySeesTheTypedLineIsRead) {
  const std::wstring desktop = InvisibleDesktop();
  ASSERT_FALSE(desktop.empty()) << "no window station without WSF_VISIBLE: error " << GetLastError();
  const RunEnd end = RunInPseudoConsole(LR"(quillet.exe -p "Password: " -q)", desktop, "s3cret\r");
  EXPECT_EQ(end.Exit, 0u) << end.Stderr;
  EXPECT_EQ(end.Stdout, "s3cret\r\n");
  EXPECT_EQ(end.Stderr, "");
}

// Nobody can type into a process without a console: it ends at once.
TEST(PseudoConsole, ADetachedProcessEndsWith217) {
  Files files;
  HANDLE out = CreateInheritable(files.Path(L"out"));
  HANDLE err = CreateInheritable(files.Path(L"err"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = err;
  std::wstring line = LR"(quillet.exe -p "Password: " -q)";
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(programPath.c_str(), line.data(), nullptr, nullptr, TRUE,
                             DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
      << "error " << GetLastError();
  (void)CloseHandle(out);
  (void)CloseHandle(err);
  RunEnd end;
  Finish(process, files, end);
  EXPECT_EQ(end.Exit, 217u);
  EXPECT_EQ(end.Stdout, "");
  EXPECT_EQ(end.Stderr.rfind("quillet: open console output device: ", 0), 0u) << end.Stderr;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) {
    const int length = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
    programPath.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    if (length > 0) (void)MultiByteToWideChar(CP_ACP, 0, argv[1], -1, programPath.data(), length);
  }
  if (programPath.empty()) {
    std::fprintf(stderr, "usage: pseudo_console_test PATH-OF-QUILLET.EXE\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
