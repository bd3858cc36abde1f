/*
 * Fills the version record from the program file's path and the given version texts. Directory,
 * name, extension and base name come from Arg(0), and the three titles join a name, " v" and a
 * version.
 */
#include "core/identity.h"

#include <cstddef>
#include <string>

#include "core/build_stamp.h"
#include "core/state.h"
#include "platform/console.h"
#include "platform/locale_ascii.h"

namespace {

// Every occurrence of `part` removed, scanning from the left, letter case
// ignored.
std::string RemoveEveryNoCase(std::string_view text, std::string_view part) {
  // An empty part would match at every position without moving pos, so the loop would never end;
  // with no extension the text comes back unchanged.
  if (part.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // substr clips at the text's end, so a match needs the whole part to fit. For example,
    // "tool.exe" with ".EXE" copies "tool" and then skips four bytes.
    if (plat::AsciiEqualNoCase(text.substr(pos, part.size()), part)) {
      pos += part.size();
    } else {
      result += text[pos];
      ++pos;
    }
  }
  return result;
}

}  // namespace

void FillVersionInfo(TFileVersionInfoRec& info, std::string_view shortVersion,
                     std::string_view fullVersion, std::string_view description,
                     bool upperCaseNames) {
  // The whole path: a cut one would give a wrong name and extension.
  const std::string_view path = plat::Arg(0);
  const std::size_t separator = path.find_last_of("\\/:");
  const std::string_view fileName =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  const std::size_t dot = fileName.rfind('.');

  info.Directory = DirectoryPart(path);
  info.FileExt.assign(dot == std::string_view::npos ? std::string_view() : fileName.substr(dot));
  info.FileName.assign(fileName);
  if (upperCaseNames)
    for (char& c : info.FileName) c = plat::AsciiUpper(c);
  // FileExt was cut before FileName was upper-cased, but the removal ignores case, so ".exe" still
  // strips "TOOL.EXE" down to "TOOL".
  info.BaseName = RemoveEveryNoCase(info.FileName, info.FileExt);
  info.FileVersionTitle.assign(info.FileName).append(" v").append(fullVersion);
  info.FullVersionTitle.assign(info.BaseName).append(" v").append(fullVersion);
  info.ShortVersionTitle.assign(info.BaseName).append(" v").append(shortVersion);
  info.Description.assign(description);
  info.Notice.assign(NoticeLine);
  info.Attribution.assign(AttributionLine);
  info.Reserved1.clear();
  info.Reserved2.clear();
  info.Reserved3.clear();
  info.Reserved4.clear();
  info.Reserved5.clear();
  info.Reserved6.clear();
  info.Reserved7.clear();
  info.Filled = true;
}
