// The program's own state for one run: the two lookup results that the line
// input reads, and the buffers of the line input. Created empty before the
// driver starts, released (and wiped) after it ends; a failure exit wipes the
// buffers before the process ends.
#pragma once

#include <cstddef>
#include <string>

#include "core/records.h"
#include "platform/secret_string.h"

inline constexpr std::size_t kConsoleInBufferSize = 4096;

extern TFindParamRec PromptParam;
extern TFindParamRec QuietParam;
extern TSecretString InputLine;
extern char ConsoleInBuffer[kConsoleInBufferSize];
// How much of ConsoleInBuffer reads have filled since it was last wiped.
extern std::size_t ConsoleInBufferUsed;

void ProgramStateCreate();
void ProgramStateRelease();

// Wipes the part of ConsoleInBuffer that reads have filled.
void WipeConsoleInBuffer();
