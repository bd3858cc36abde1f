#include "core/text_runs.h"

#include <algorithm>
#include <cstring>

namespace {

// The finaliser of splitmix64: every input bit reaches every output bit, so
// the low bits that pick a slot differ for runs that differ anywhere.
[[gnu::always_inline]] inline std::uint64_t Mix(std::uint64_t h) {
  h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9u;
  h = (h ^ (h >> 27)) * 0x94d049bb133111ebu;
  return h ^ (h >> 31);
}

// Eight bytes at a time, one multiplication each, and Mix at the end: a run
// is an argument, which may be long. The hash of a text is that of its
// lower-cased form; `lower` says whether the text may still need it, so that
// a query can be hashed as it is given.
template <bool lower = false>
[[gnu::always_inline]] inline std::uint64_t RunHash(std::string_view run) {
  constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15u;
  std::uint64_t h = run.size();
  std::size_t k = 0;
  for (; k + 8 <= run.size(); k += 8) {
    std::uint64_t word;
    std::memcpy(&word, run.data() + k, 8);
    h = (h + (lower ? AsciiLowerWord(word) : word)) * kOdd;
  }
  // The last one to seven bytes in one word, without a loop: four bytes from
  // each end (overlapping), or the first, middle and last byte. With the
  // length in the hash, no two tails give the same word.
  const std::size_t left = run.size() - k;
  const char* const tail = run.data() + k;
  std::uint64_t word = 0;
  if (left >= 4) {
    std::uint32_t front, back;
    std::memcpy(&front, tail, 4);
    std::memcpy(&back, tail + left - 4, 4);
    word = std::uint64_t{front} << 32 | back;
  } else if (left > 0) {
    word = std::uint64_t{static_cast<unsigned char>(tail[0])} << 16 |
           std::uint64_t{static_cast<unsigned char>(tail[left / 2])} << 8 |
           static_cast<unsigned char>(tail[left - 1]);
  }
  if (left > 0) h = (h + (lower ? AsciiLowerWord(word) : word)) * kOdd;
  return Mix(h);
}

// Whether the closed run that begins at `start` is `run`: a space ends it.
[[gnu::always_inline]] inline bool IsRunAt(std::string_view text, std::size_t start,
                                           std::string_view run) {
  return start + run.size() < text.size() && text[start + run.size()] == ' ' &&
         std::memcmp(text.data() + start, run.data(), run.size()) == 0;
}

// A table entry: where the run begins, plus 1, in the high half, and the low
// half of its hash, which picks its slot and spares most text comparisons.
[[gnu::always_inline]] inline std::uint64_t Entry(std::size_t start, std::uint64_t hash) {
  return static_cast<std::uint64_t>(start + 1) << 32 | (hash & 0xffffffffu);
}

[[gnu::always_inline]] inline std::size_t StartOf(std::uint64_t entry) {
  return static_cast<std::size_t>(entry >> 32) - 1;
}

// The slot that holds `run`, or the empty slot where it would go.
[[gnu::always_inline]] inline std::size_t SlotOf(const TTextRuns& runs, std::string_view text,
                                                std::string_view run, std::uint64_t hash) {
  const std::size_t mask = runs.Table.size() - 1;
  const std::uint32_t tag = static_cast<std::uint32_t>(hash);
  std::size_t slot = tag & mask;
  for (;; slot = (slot + 1) & mask) {
    const std::uint64_t entry = runs.Table[slot];
    if (entry == 0) return slot;
    if (static_cast<std::uint32_t>(entry) == tag && IsRunAt(text, StartOf(entry), run)) return slot;
  }
}

std::string_view RunAt(std::string_view text, std::size_t start) {
  return text.substr(start, text.find(' ', start) - start);
}

// The table stays at most half full, so a search meets an empty slot soon.
void Resize(TTextRuns& runs, std::size_t size) {
  std::vector<std::uint64_t> old(size, 0);
  old.swap(runs.Table);
  const std::size_t mask = size - 1;
  for (const std::uint64_t entry : old) {
    if (entry == 0) continue;
    std::size_t slot = entry & mask;
    while (runs.Table[slot] != 0) slot = (slot + 1) & mask;
    runs.Table[slot] = entry;
  }
}

void Grow(TTextRuns& runs) { Resize(runs, runs.Table.empty() ? 1024 : 2 * runs.Table.size()); }

// Adds a closed run that the table lacks, into `slot` unless the table must
// grow first.
[[gnu::always_inline]] inline void AddMissingRun(TTextRuns& runs, std::size_t start,
                                                 std::size_t size, std::uint64_t hash,
                                                 std::size_t slot) {
  if (2 * (runs.Distinct + 1) > runs.Table.size()) {
    Grow(runs);
    const std::size_t mask = runs.Table.size() - 1;
    for (slot = hash & mask; runs.Table[slot] != 0;) slot = (slot + 1) & mask;
  }
  runs.Table[slot] = Entry(start, hash);
  ++runs.Distinct;
  const std::size_t lengthClass = std::min(size, TTextRuns::kLengthClasses - 1);
  runs.Bytes[lengthClass] += size;
  if (runs.Bytes[lengthClass] <= TTextRuns::kListedBytes)
    runs.ByLength[lengthClass].push_back(static_cast<std::uint32_t>(start));
  runs.Longest = std::max(runs.Longest, size);
}

void AddRun(TTextRuns& runs, std::string_view text, std::size_t start, std::size_t end) {
  const std::string_view run(text.data() + start, end - start);
  const std::uint64_t hash = RunHash(run);
  const std::size_t slot = runs.Table.empty() ? 0 : SlotOf(runs, text, run, hash);
  if (!runs.Table.empty() && runs.Table[slot] != 0) return;  // a repeat adds nothing
  AddMissingRun(runs, start, run.size(), hash, slot);
}

}  // namespace

void TextRunsReserve(TTextRuns& runs, std::size_t count) {
  std::size_t size = 1024;
  while (size < 2 * count) size *= 2;
  if (size > runs.Table.size()) Resize(runs, size);
}

void TextRunsPrefetch(const TTextRuns& runs, std::string_view query) {
  // A table of up to half a megabyte stays in the cache: the hash would cost
  // more than the fetch saves.
  constexpr std::size_t kCachedEntries = std::size_t{1} << 16;
  if (runs.Table.size() > kCachedEntries)
    __builtin_prefetch(&runs.Table[RunHash<true>(query) & (runs.Table.size() - 1)]);
}

void TextRunsUpdate(TTextRuns& runs, std::string_view text) {
  runs.Missed = {};
  // A byte loop: runs are arguments, most of them a few bytes long.
  const char* const bytes = text.data();
  for (std::size_t at = runs.Split; at < text.size(); ++at) {
    if (bytes[at] != ' ') continue;
    if (at > runs.OpenStart) AddRun(runs, text, runs.OpenStart, at);
    runs.OpenStart = at + 1;
  }
  runs.Split = text.size();
}

TRunAnswer TextRunsFind(TTextRuns& runs, std::string_view text, std::string_view query,
                        std::size_t searchBytes) {
  runs.Missed = {};
  // The runs that may hold the query without being equal to it: the open one
  // and the longer closed ones, searched one by one when they are few.
  const std::size_t openSize = text.size() - runs.OpenStart;
  const bool openMayHold = openSize >= query.size();
  const bool longerMayHold = query.size() < runs.Longest;
  if (openMayHold || longerMayHold) {
    std::size_t bytes = openMayHold ? openSize : 0;
    const std::size_t firstClass = std::min(query.size() + 1, TTextRuns::kLengthClasses - 1);
    if (longerMayHold)
      for (std::size_t c = firstClass; c < TTextRuns::kLengthClasses; ++c) bytes += runs.Bytes[c];
    if (bytes > std::min(searchBytes, TTextRuns::kListedBytes)) return TRunAnswer::Unsettled;
    if (openMayHold && text.substr(runs.OpenStart).find(query) != std::string_view::npos)
      return TRunAnswer::Present;
    if (longerMayHold) {
      for (std::size_t c = firstClass; c < TTextRuns::kLengthClasses; ++c) {
        for (std::uint32_t start : runs.ByLength[c]) {
          const std::string_view run = RunAt(text, start);
          if (run.size() > query.size() && run.find(query) != std::string_view::npos)
            return TRunAnswer::Present;
        }
      }
    }
  }
  if (query.size() > runs.Longest) return TRunAnswer::Absent;
  const std::uint64_t hash = RunHash(query);
  const std::size_t slot = SlotOf(runs, text, query, hash);
  if (runs.Table[slot] != 0) return TRunAnswer::Present;
  runs.Missed = {text.size(), query.size(), hash, slot};
  return TRunAnswer::Absent;
}

void TextRunsAddMissed(TTextRuns& runs, std::string_view text) {
  const TTextRuns::TMiss miss = runs.Missed;
  runs.Missed = {};
  if (miss.Size == 0 || miss.TextSize != runs.Split || runs.OpenStart != runs.Split ||
      text.size() != runs.Split + miss.Size + 1) {
    TextRunsUpdate(runs, text);
    return;
  }
  const std::size_t start = runs.Split;
  AddMissingRun(runs, start, miss.Size, miss.Hash, miss.Slot);
  runs.Split = runs.OpenStart = text.size();
}
