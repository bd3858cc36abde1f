// Whether the console is certain to get no typing, so that a read would wait
// forever. A console on a window station nobody sees is no such case: the
// OpenSSH server and remote terminals run their sessions there, and the
// person types through the pseudo console they made.
#include "platform/console.h"
#include "platform/windows/windows_internal.h"

namespace plat {
namespace {

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

// mintty (Git Bash, MSYS2, Cygwin) without a pseudo console gives the
// program pipes named after its terminal, and a console whose window is
// hidden: the person types into mintty, which the console never sees.
bool IsMinttyPipe(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_PIPE)
    return false;
  struct {
    FILE_NAME_INFO info;
    wchar_t more[MAX_PATH];
  } name{};
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, &name, sizeof name)) return false;
  const std::wstring_view text(name.info.FileName, name.info.FileNameLength / sizeof(wchar_t));
  return (StartsWith(text, L"\\msys-") || StartsWith(text, L"\\cygwin-")) &&
         text.find(L"-pty") != std::wstring_view::npos;
}

bool HiddenBehindMintty() {
  if (!IsMinttyPipe(GetStdHandle(STD_INPUT_HANDLE)) && !IsMinttyPipe(GetStdHandle(STD_ERROR_HANDLE)))
    return false;
  const HWND window = GetConsoleWindow();
  return window == nullptr || !IsWindowVisible(window);
}

}  // namespace

void win::FailIfConsoleUnseen() {
  if (HiddenBehindMintty())
    FailStream("read from console input device",
               "the console is hidden behind a mintty terminal without a pseudo console; turn on "
               "pseudo-console support (Git Bash: MSYS=enable_pcon, or its installer's option) "
               "or run the program in Windows Terminal");
}

}  // namespace plat
