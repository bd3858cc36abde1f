#include "app/app_state.h"

#include "platform/console.h"

TFindParamRec PromptParam;
TFindParamRec QuietParam;
TSecretString InputLine;
char ConsoleInBuffer[kConsoleInBufferSize];

namespace {

// The failure exit ends the process without returning, so it wipes the line
// itself. The storage is only overwritten: the heap may be in any state then.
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
}

void ProgramStateRelease() {
  PromptParam = TFindParamRec{};
  QuietParam = TFindParamRec{};
  WipeSecret(InputLine);
  plat::WipeMemory(ConsoleInBuffer, sizeof ConsoleInBuffer);
}
