// What the pieces of the Windows platform layer share among themselves.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/console_rules.h"

namespace plat::win {

// Writes every byte, in as many WriteFile calls as the handle needs; false
// with the error code when one fails or the handle takes nothing.
bool WriteAll(HANDLE handle, std::string_view bytes, DWORD& error);

// The system's text for an error code, without the line end and final dot.
std::string SystemMessage(DWORD code);

// Ends a console read that the main thread still waits in, so that the
// process can end. Called by the control handler.
void EndPendingRead();

// Wipes what the line read holds of typed text: for the failure exit.
void WipeLineRead();

// Puts a hidden console mode back for good: the process is about to end, and
// no later call may hide the typing again.
void RestoreTypingForExit();

// Whether the console control handler has begun to end the process, waiting
// up to `milliseconds` for it.
bool Interrupted(DWORD milliseconds);

// Whether the program runs under wine rather than Windows: ntdll exports
// wine's version only there.
bool UnderWine();

// `text` in `codePage`, without best-fit look-alikes: a character the code
// page lacks becomes its default character, never a quote or a letter that
// looks like it.
std::string ToCodePage(std::wstring_view text, UINT codePage);

// The UTF-16 text of the command-line argument, or of the end of one (a value
// attached to its option), whose ANSI text is `ansi`; empty when there is no
// such argument or when arguments that read alike in ANSI differ in UTF-16.
std::wstring WideArgumentText(std::string_view ansi);

// Writes the prompt at once, in the characters the command line gave it.
void WritePrompt(std::string_view prompt);

// Ends the run with 217 when it is certain that nobody can type into the
// console (it is hidden behind a terminal that never passes the typing on),
// so that a read does not wait forever.
void FailIfConsoleUnseen();

}  // namespace plat::win
