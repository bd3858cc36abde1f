/*
 * Defines the core unit's process-wide variables and brings them to a known state. CoreStartup
 * resets everything, then fills the streams, ProgramPath, ParamList and the two validation
 * records, and CoreShutdown resets again and frees the lists' memory. DefaultFormatSettings reads
 * the month names and time separator from the system at most once per run, because a reset clears
 * Loaded. QuoteIfSpaced and DirectoryPart turn argument 0 into the directory shown in the
 * syntax-error report.
 */
#include "core/state.h"

std::int32_t ParamSyntaxMode = 0;
bool DoubleDashRequired = true;
bool RecordLookupHistory = false;
bool ErrorDelayEnabled = false;
bool AudibleErrorEnabled = false;
bool BannerOnRequest = true;
bool BannerShown = false;

TOutStream CoreOutput{plat::StdStream::Output};
TOutStream CoreErrOutput{plat::StdStream::Error};

std::string KnownKeywords;
std::string InfoSwitchList;
std::string ProgramPath;
TParamStatusArray ParamList;
TParamRecArray LookupHistory;
TParamStatisticsRec CustomValidation;
TParamStatisticsRec DefaultValidation;
TFindParamRec DebugModeParam;
TFindParamRec HelpParam;
TFindParamRec VerboseParam;
TFindParamRec VersionOnlyParam;
TFindParamRec BannerParam;
TFindParamRec InfoParam;
TFileVersionInfoRec AppVersionInfo;
TFormatSettings FormatSettings;

namespace {

// Puts every variable back to the value it has when the process starts, so
// that a test can run the whole flow again in the same process.
void ResetToInitialValues() {
  ParamSyntaxMode = 0;
  DoubleDashRequired = true;
  RecordLookupHistory = false;
  KnownKeywords.clear();
  InfoSwitchList.clear();
  ErrorDelayEnabled = false;
  AudibleErrorEnabled = false;
  BannerOnRequest = true;
  BannerShown = false;
  ProgramPath.clear();
  ParamList.clear();
  LookupHistory.clear();
  for (TFindParamRec* result :
       {&DebugModeParam, &HelpParam, &VerboseParam, &VersionOnlyParam, &BannerParam, &InfoParam})
    *result = TFindParamRec{};
  AppVersionInfo = TFileVersionInfoRec{};
  FormatSettings = TFormatSettings{};
  CustomValidation = TParamStatisticsRec{};
  DefaultValidation = TParamStatisticsRec{};
}

}  // namespace

void CoreStartup() {
  ResetToInitialValues();
  plat::SetExitCode(0);
  // ResetToInitialValues leaves the streams alone, and a syntax-error report points CoreOutput at
  // standard error, so both streams are rebuilt here.
  CoreOutput = TOutStream{plat::StdStream::Output};
  CoreErrOutput = TOutStream{plat::StdStream::Error};
  // For example, C:\Program Files\app.exe gives the directory C:\Program Files, which is then
  // quoted because it holds a space. A bare app.exe gives an empty directory, which becomes two
  // quotation marks.
  ProgramPath = QuoteIfSpaced(DirectoryPart(plat::Arg(0)));
  ParamList = LoadParamList();
  LookupHistory = NewParamRecArray(0);
  InitStatisticsRec(CustomValidation, kCustomValidationLabel);
  InitStatisticsRec(DefaultValidation, kDefaultValidationLabel);
}

const TFormatSettings& DefaultFormatSettings() {
  if (!FormatSettings.Loaded) {
    for (int month = 1; month <= 12; ++month)
      FormatSettings.ShortMonthNames[static_cast<std::size_t>(month - 1)] =
          plat::ShortMonthName(month);
    FormatSettings.TimeSeparator = plat::TimeSeparator();
    FormatSettings.Loaded = true;
  }
  return FormatSettings;
}

void CoreShutdown() {
  ResetToInitialValues();
  // clear keeps the vectors' capacity, and only these calls give that memory back.
  ParamList.shrink_to_fit();
  LookupHistory.shrink_to_fit();
}

std::string QuoteIfSpaced(std::string_view text) {
  if (!text.empty() && text.find(' ') == std::string_view::npos) return std::string(text);
  return '"' + std::string(text) + '"';
}

std::string_view DirectoryPart(std::string_view path) {
  const std::size_t pos = path.find_last_of("\\/:");
  if (pos == std::string_view::npos) return {};
  const char c = path[pos];
  const bool separator = c == '\\' || c == '/';
  const bool afterSeparator =
      pos > 0 && (path[pos - 1] == '\\' || path[pos - 1] == '/' || path[pos - 1] == ':');
  // For D:\dir\a.exe the last separator follows 'r', giving D:\dir. For D:\a.exe it follows ':',
  // giving D:\, and /a gives /. For D:a.exe the ':' is kept, giving D:.
  if (separator && pos > 0 && !afterSeparator) return path.substr(0, pos);
  return path.substr(0, pos + 1);
}
