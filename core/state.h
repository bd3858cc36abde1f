// The core unit's process-wide state, its start-up and shutdown, and the small
// text operations that start-up needs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"
#include "core/textout.h"

// Date conventions of the system default locale.
struct TFormatSettings {
  bool Loaded = false;
  std::array<std::string, 12> ShortMonthNames;
  std::string TimeSeparator;
};

// Settings and collected texts (initial values are restored by CoreStartup);
// each comment says who sets the variable, then who reads it.
extern std::int32_t ParamSyntaxMode;  // driver, to 2 before its lookups; option matching
extern bool DoubleDashRequired;       // nothing (true); option matching, ExpandSwitchForms
extern bool RecordLookupHistory;      // nothing (false); FindParam
extern std::string KnownKeywords;     // every lookup adds its keywords; validation
extern std::string InfoSwitchList;    // every validation; the missing-parameter error
extern bool ErrorDelayEnabled;        // driver's error-delay and debug options; error exit
extern bool AudibleErrorEnabled;      // driver's audible-error and debug options; error exit
extern bool BannerOnRequest;          // nothing (true); dispatch
extern bool BannerShown;              // ShowBanner, at its first banner; ShowBanner

// Streams, path, argument list and records.
extern TOutStream CoreOutput;  // start-up, error report (to stderr); help, line input, wait
extern TOutStream CoreErrOutput;           // start-up; banner, syntax-error report
extern std::string ProgramPath;            // start-up; syntax-error report
extern TParamStatusArray ParamList;        // start-up, marked by lookups; validation
extern TParamRecArray LookupHistory;       // FindParam while recording; nothing
extern TParamStatisticsRec CustomValidation;   // driver's validation; dispatch
extern TParamStatisticsRec DefaultValidation;  // the run's first validation; nothing

// Results of the driver's lookups of the standard options, kept there by the
// option table's rows. Each comment: driver; then who reads it.
extern TFindParamRec DebugModeParam;    // driver
extern TFindParamRec HelpParam;         // dispatch
extern TFindParamRec VerboseParam;      // dispatch, error exit, help screen
extern TFindParamRec VersionOnlyParam;  // dispatch
extern TFindParamRec BannerParam;       // dispatch
extern TFindParamRec InfoParam;         // dispatch

// The identity of the running program: driver; banner, dispatch, help screen.
extern TFileVersionInfoRec AppVersionInfo;

extern TFormatSettings FormatSettings;

// FormatSettings, loaded from the system on first use in a run: most runs
// format no date.
const TFormatSettings& DefaultFormatSettings();

inline constexpr std::string_view kCustomValidationLabel = "Custom Syntax Validation Record";
inline constexpr std::string_view kDefaultValidationLabel = "Default Syntax Validation Record";

// Resets every variable above to its initial value, then prepares the run:
// exit code 0, the streams, ProgramPath, ParamList and the validation records.
void CoreStartup();
// Releases the state. Streams are neither flushed nor closed: every write has
// already reached its handle.
void CoreShutdown();

// The text in double quotation marks when it is empty or holds a space.
std::string QuoteIfSpaced(std::string_view text);

// The directory part of a path: the text before the last "\" or "/", or up to
// and including the last "\", "/" or ":" when that keeps a root ("D:\", "/").
// A view into `path`.
std::string_view DirectoryPart(std::string_view path);
