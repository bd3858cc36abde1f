/*
 * Runs the single outcome of a run from the validation record and the options found, in a fixed
 * order: syntax errors, then help, version-only, info, and last the line input. An error outcome
 * shows the banner, the error report and brief help, then sets its exit code (64, 65 or 67). Help
 * sets 255.
 */
#include "app/dispatch.h"

#include <string>

#include "app/help.h"
#include "app/line_input.h"
#include "core/banner.h"
#include "core/report.h"
#include "core/state.h"
#include "platform/console.h"

void ExitWithSyntaxError(std::int32_t code, std::initializer_list<std::string_view> message,
                         bool brief) {
  ShowBanner(AppVersionInfo, VerboseParam.Found, true);
  ShowSyntaxError(message, ErrorDelayEnabled, AudibleErrorEnabled);
  ShowSyntax(brief);
  plat::SetExitCode(code);
}

void ExitMissingParameters() {
  ExitWithSyntaxError(64, {"Missing Essential Parameters (e.g. -p ", InfoSwitchList, ")"}, true);
}

void DispatchOutcome() {
  // A found help option overrides any syntax error.
  if (!CustomValidation.SyntaxOK && !HelpParam.Found) {
    // An incomplete option is reported before an invalid one. When SyntaxOK is false but both
    // counts are zero, control falls through to the other outcomes.
    if (CustomValidation.IncompleteCount > 0) {
      ExitWithSyntaxError(67, {"Incomplete Parameters Provided: ", CustomValidation.IncompleteList},
                          true);
      return;
    }
    if (CustomValidation.InvalidCount > 0) {
      ExitWithSyntaxError(65, {"Invalid Parameters Provided: ", CustomValidation.InvalidList},
                          true);
      return;
    }
  }
  if (HelpParam.Found) {
    ShowBanner(AppVersionInfo, VerboseParam.Found, true);
    ShowSyntax(false);
    plat::SetExitCode(255);
    return;
  }
  if (VersionOnlyParam.Found) {
    ShowBanner(AppVersionInfo, true, false);
    return;
  }
  if (InfoParam.Found) {
    ShowBanner(AppVersionInfo, true, true);
    return;
  }
  // The banner shows only when BannerOnRequest is set and -b or -v was found.
  if (BannerOnRequest && (BannerParam.Found || VerboseParam.Found))
    ShowBanner(AppVersionInfo, VerboseParam.Found, true);
  // RunLineInput returns false when neither the prompt nor the quiet option was found, which gives
  // exit code 64.
  if (!RunLineInput()) ExitMissingParameters();
}
