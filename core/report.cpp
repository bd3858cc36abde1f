#include "core/report.h"

#include <initializer_list>
#include <string>

#include "core/state.h"
#include "core/textout.h"
#include "platform/console.h"

namespace {

constexpr std::string_view kHeading = "Invalid or Incomplete Syntax!";
constexpr std::string_view kPathLeader = "Execution Path ... ";
constexpr std::string_view kCommandLineLeader = "You entered ...... ";
constexpr std::string_view kWaitPrompt = "Press Any Key to Continue...";
constexpr std::string_view kTickMark = ".";

// The parts leave in one write (a line is never split between two), joined
// once at their final size: with a long command line the command line and
// the lists run to megabytes.
void WriteJoined(const TOutStream& stream, std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (std::string_view part : parts) text.append(part);
  Write(stream, text);
}

}  // namespace

void ShowSyntaxError(std::string_view message, bool errorDelay, bool audibleError) {
  // From here on the help and the wait belong to the report: they go to
  // standard error too, so a script reading standard output gets nothing.
  CoreOutput = CoreErrOutput;

  const std::string_view lineEnd = plat::LineEnd();
  WriteJoined(CoreErrOutput, {kHeading, lineEnd, lineEnd});
  WriteJoined(CoreErrOutput, {kPathLeader, ProgramPath, lineEnd, kCommandLineLeader,
                              plat::RawCommandLine(), lineEnd});
  WriteErrorLine(message, lineEnd);
  if (audibleError) plat::Beep();
  if (errorDelay) WaitForKeyOrTimeout(kErrorWaitTicks, kWaitPrompt);
}

void WriteErrorLine(std::string_view message, std::string_view leader) {
  WriteJoined(CoreErrOutput, {leader, message, plat::LineEnd(), plat::LineEnd()});
}

void WaitForKeyOrTimeout(std::int32_t ticks, std::string_view prompt) {
  // Polling starts before the prompt shows, so keys typed ahead are
  // discarded and cannot cut the wait short.
  plat::KeyPollStart();
  Write(CoreOutput, prompt);
  std::int32_t counted = 0;
  do {
    if (plat::KeyPoll()) break;
    plat::Pause(kErrorWaitTickMilliseconds);
    ++counted;
    Write(CoreOutput, kTickMark);
  } while (counted < ticks);
  plat::KeyPollStop();
  WriteLine(CoreOutput, plat::LineEnd());
}
