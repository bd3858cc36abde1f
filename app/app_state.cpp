#include "app/app_state.h"

#include "platform/console.h"

TFindParamRec PromptParam;
TFindParamRec QuietParam;
TSecretString InputLine;
char ConsoleInBuffer[kConsoleInBufferSize];
std::size_t ConsoleInBufferUsed = 0;

namespace {

// The failure exit ends the process without returning, so it wipes the line
// itself. The storage is only overwritten: the heap may be in any state then.
// A read may have been under way, so the whole read buffer is wiped.
void WipeLineStorage() {
  plat::WipeMemory(InputLine.data(), InputLine.capacity() + 1);
  plat::WipeMemory(ConsoleInBuffer, sizeof ConsoleInBuffer);
}

}  // namespace

void ProgramStateCreate() {
  plat::SetFailureWipe(WipeLineStorage);
  PromptParam = TFindParamRec{};
  QuietParam = TFindParamRec{};
  WipeSecret(InputLine);
  WipeConsoleInBuffer();
}

void ProgramStateRelease() {
  PromptParam = TFindParamRec{};
  QuietParam = TFindParamRec{};
  WipeSecret(InputLine);
  WipeConsoleInBuffer();
}

void WipeConsoleInBuffer() {
  plat::WipeMemory(ConsoleInBuffer, ConsoleInBufferUsed);
  ConsoleInBufferUsed = 0;
}
