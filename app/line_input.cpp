#include "app/line_input.h"

#include <cstring>

#include "app/app_state.h"
#include "core/state.h"
#include "platform/console.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = 26;  // Ctrl+Z

// Reads one line from the console input device into InputLine: every byte up
// to the first CR, LF or Ctrl+Z, through as many buffer refills as the line
// needs. After a CR an LF that directly follows in the buffer is consumed
// with it; no refill is made only for that, because it would block waiting
// for a further line and the rest of the input is never read anyway.
void ReadConsoleLine() {
  InputLine.clear();
  while (true) {
    const std::size_t length = plat::ConsoleInRead(ConsoleInBuffer, kConsoleInBufferSize);
    if (length == 0) return;  // the input ended: what was read is the line
    if (length > ConsoleInBufferUsed) ConsoleInBufferUsed = length;
    const char* begin = ConsoleInBuffer;
    const char* end = begin + length;
    const char* stop = begin;
    while (stop != end && *stop != kCarriageReturn && *stop != kLineFeed && *stop != kEndOfFile)
      ++stop;
    InputLine.append(begin, stop);
    if (stop != end) return;
  }
}

}  // namespace

bool RunLineInput() {
  plat::OpenConsoleOut();
  if (!PromptParam.Found && !QuietParam.Found) return false;

  // The platform writes the prompt only once the console has the read's
  // modes: echo is off before the prompt shows, so nothing typed (or pasted)
  // as soon as it shows can be echoed.
  const bool hidden = QuietParam.Found;
  const std::string_view prompt = PromptParam.Found ? PromptParam.Value : std::string_view{};
  plat::OpenConsoleIn();
  plat::BeginLineRead(prompt, hidden);
  ReadConsoleLine();
  plat::EndLineRead();
  WipeConsoleInBuffer();

  // The line and its line end leave in one write; the copy is a secret string
  // so that the appended line end cannot leave the line in freed memory.
  InputLine.append(plat::LineEnd());
  Write(CoreOutput, std::string_view(InputLine.data(), InputLine.size()));

  if (hidden) {
    WipeSecret(InputLine);
    plat::MarkHiddenLineEnd(prompt);
  }
  return true;
}
