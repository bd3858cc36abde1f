// The runs of a growing text (its stretches between spaces), kept so that
// most questions "does this query occur in the text?" are settled cheaply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A query without a space occurs in the text exactly when it occurs inside
// one run. A run shorter than the query cannot hold it, one of the same
// length holds it only by being equal to it, which a hash table of the
// distinct runs answers; only the runs longer than the query need a search.
// Runs are kept by where they begin in the text, so the text itself must be
// kept beside them; offsets are 32-bit.
struct TTextRuns {
  static constexpr std::size_t kLengthClasses = 32;  // the last holds every longer run
  // The distinct closed runs, by hash; 0: empty. Zeroed by writing, at once:
  // its pages are all touched soon anyway, and a page first read from memory
  // that comes zeroed from the system faults twice, on the read and on the
  // first write.
  std::vector<std::uint64_t> Table;
  std::size_t Distinct = 0;
  // Where the distinct closed runs begin, by length, and their bytes. A
  // length class is listed only while it holds at most kListedBytes: a search
  // of longer runs is never allowed more, so a class past it is never read.
  static constexpr std::size_t kListedBytes = 4096;
  std::array<std::vector<std::uint32_t>, kLengthClasses> ByLength;
  std::array<std::size_t, kLengthClasses> Bytes{};
  std::size_t Longest = 0;
  std::size_t Split = 0;      // text bytes looked at so far
  std::size_t OpenStart = 0;  // where the run that no space has closed yet begins
  // The last query found absent, kept so that adding it as a run needs no
  // second search: the text's size then, its size, hash and empty slot.
  struct TMiss {
    std::size_t TextSize = 0, Size = 0;
    std::uint64_t Hash = 0;
    std::size_t Slot = 0;
  } Missed;
};

enum class TRunAnswer { Absent, Present, Unsettled };

// Eight bytes lower-cased at once: A to Z are the bytes below 0x80 whose low
// seven bits lie from 'A' to 'Z', and each gets its 0x20 bit.
[[gnu::always_inline]] inline std::uint64_t AsciiLowerWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t fromA = low7 + kOnes * (0x80 - 'A');      // high bit: at least 'A'
  const std::uint64_t pastZ = low7 + kOnes * (0x80 - 'Z' - 1);  // high bit: above 'Z'
  return word | (fromA & ~pastZ & ~word & kHigh) >> 2;
}

// Makes room for `count` distinct runs, so that the table is not rebuilt on
// the way there.
void TextRunsReserve(TTextRuns& runs, std::size_t count);

// Starts fetching the part of the table where `query` (in any letter case)
// will be looked for, so that a caller that knows its next query can have it
// arrive while it works on the current one.
void TextRunsPrefetch(const TTextRuns& runs, std::string_view query);

// Takes in the text appended since the last call; `text` is the whole text.
void TextRunsUpdate(TTextRuns& runs, std::string_view text);

// Whether `query` (not empty, without a space) occurs in `text`, the text
// the runs were made of, comparing bytes as they are. Unsettled when the runs
// longer than the query hold more than `searchBytes` bytes (or kListedBytes).
TRunAnswer TextRunsFind(TTextRuns& runs, std::string_view text, std::string_view query,
                        std::size_t searchBytes);

// TextRunsUpdate for a text that has grown by the query last found absent
// and one space, which then need no second search; any other text is taken
// in as TextRunsUpdate takes it.
void TextRunsAddMissed(TTextRuns& runs, std::string_view text);
