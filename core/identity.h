// The identity record of the running program, made from its own file name,
// so that a renamed copy shows that name everywhere.
#pragma once

#include <string_view>

#include "core/records.h"

// Fills `info` from the program file's path (plat::Arg(0)), the versions, the
// description and the build's notice and attribution lines. upperCaseNames
// upper-cases the file name and the base name, not the extension.
void FillVersionInfo(TFileVersionInfoRec& info, std::string_view shortVersion,
                     std::string_view fullVersion, std::string_view description,
                     bool upperCaseNames);
