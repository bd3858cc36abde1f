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

// The parts, in groups, leave on standard error in one write (a line is
// never split between two), joined once at their final size: with a long
// command line the command line and the lists run to megabytes.
void WriteJoined(std::initializer_list<std::initializer_list<std::string_view>> groups) {
  std::size_t size = 0;
  for (auto parts : groups)
    for (std::string_view part : parts) size += part.size();
  std::string text;
  text.reserve(size);
  for (auto parts : groups)
    for (std::string_view part : parts) text.append(part);
  Write(CoreErrOutput, text);
}

// The leader, the message's parts and a blank line.
void WriteMessageLine(std::initializer_list<std::string_view> message, std::string_view leader) {
  WriteJoined({{leader}, message, {plat::LineEnd(), plat::LineEnd()}});
}

}  // namespace

void ShowSyntaxError(std::string_view message, bool errorDelay, bool audibleError) {
  ShowSyntaxError({message}, errorDelay, audibleError);
}

void ShowSyntaxError(std::initializer_list<std::string_view> message, bool errorDelay,
                     bool audibleError) {
  // From here on the help and the wait belong to the report: they go to
  // standard error too, so a script reading standard output gets nothing.
  CoreOutput = CoreErrOutput;

  const std::string_view lineEnd = plat::LineEnd();
  WriteJoined({{kHeading, lineEnd, lineEnd}});
  WriteJoined({{kPathLeader, ProgramPath, lineEnd, kCommandLineLeader, plat::RawCommandLine(),
                lineEnd}});
  WriteMessageLine(message, lineEnd);
  if (audibleError) plat::Beep();
  if (errorDelay) WaitForKeyOrTimeout(kErrorWaitTicks, kWaitPrompt);
}

void WriteErrorLine(std::string_view message, std::string_view leader) {
  WriteMessageLine({message}, leader);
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
