#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// Runs the one outcome of the run, chosen from the validation and the found
// options.
void DispatchOutcome();
// The error of a command line with neither the prompt nor the quiet option.
void ExitMissingParameters();
// Banner, syntax-error report, help, then the exit code. The message comes
// in parts, so that a long list of arguments is not copied to make it.
void ExitWithSyntaxError(std::int32_t code, std::initializer_list<std::string_view> message,
                         bool brief);
