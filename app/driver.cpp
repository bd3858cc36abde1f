#include "app/driver.h"

#include <string>

#include "app/app_state.h"
#include "app/dispatch.h"
#include "app/options.h"
#include "core/identity.h"
#include "core/state.h"
#include "core/validate.h"
#include "platform/console.h"

namespace {

// The version and the description come from the build (CMakeLists.txt).
inline constexpr std::string_view kShortVersion = QUILLET_SHORT_VERSION;
inline constexpr std::string_view kFullVersion = QUILLET_VERSION;
inline constexpr std::string_view kDescription = QUILLET_DESCRIPTION;

// Every option of the table, in its order: look up, then keep the result
// where the row says.
void LookUpOptions() {
  // A lookup resets its result first, so it fills the row's record in place.
  TFindParamRec unkept;
  for (const TOptionRow& row : kOptionTable)
    LookUpOption(row, row.Result != nullptr ? *row.Result : unkept);
}

}  // namespace

void RunDriver() {
  ParamSyntaxMode = 2;
  FillVersionInfo(AppVersionInfo, kShortVersion, kFullVersion, kDescription, false);
  LookUpOptions();
  if (DebugModeParam.Found) {
    ErrorDelayEnabled = true;
    AudibleErrorEnabled = true;
  }
  ValidateSyntax(CustomValidation, ParamList, kMandatoryKeywords, true, -1, -1);
  DispatchOutcome();
}

int RunQuillet() {
  CoreStartup();
  ProgramStateCreate();
  // The program state holds the typed line; release (and so wipe) it when the
  // driver returns, and when a test's fake platform ends the run by throwing.
  // A failure exit of a real platform ends the process inside the driver:
  // there FailStream() wipes the line and the read buffer first, through the
  // wipe that ProgramStateCreate() registers. An interrupt or a terminating
  // signal ends the process without either wipe.
  struct ReleaseAtEnd {
    ~ReleaseAtEnd() {
      ProgramStateRelease();
      CoreShutdown();
    }
  } releaseAtEnd;
  RunDriver();
  return plat::ExitCode();
}
