// Syntax validation: sorts the arguments into lists by the marks the lookups
// left, and tells whether the command line is acceptable.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/params.h"
#include "core/state.h"
#include "core/substring_index.h"

namespace {

// Counts stop at the largest 16-bit value instead of wrapping: a wrapped
// count of 65,536 invalid arguments would read as none, and the driver, which
// decides on the counts, would then take the command line as usable.
void CountItem(std::uint16_t& count) {
  if (count != std::numeric_limits<std::uint16_t>::max()) ++count;
}

std::uint16_t Counted(std::size_t count) {
  return static_cast<std::uint16_t>(
      std::min<std::size_t>(count, std::numeric_limits<std::uint16_t>::max()));
}

// Whether a list shows the text in quotation marks: when it is empty or holds
// a space (the rule of QuoteIfSpaced).
bool Quoted(std::string_view text) {
  return text.empty() || std::memchr(text.data(), ' ', text.size()) != nullptr;
}

// A list item: the text, in quotation marks when Quoted, then one space.
void AppendItem(std::string& list, std::string_view text) {
  if (Quoted(text)) {
    list += '"';
    list += text;
    list += '"';
  } else {
    list += text;
  }
  list += ' ';
}

// Which of the given options are mandatory ones. Pieces are cut at ":" too,
// so -p:Hi counts as -p, while -p=Hi stays one piece and does not count.
void FindMandatory(TParamStatisticsRec& stats) {
  // SwitchList and AttachedList joined: each ends with a space when it has
  // items, so no piece spans the two and they can be split one by one.
  const std::string_view forms = stats.MandatoryForms;
  for (const std::string* list : {&stats.SwitchList, &stats.AttachedList}) {
    ForEachPiece(*list, " :", [&](std::string_view piece) {
      // The forms are split at single spaces by hand: each ends with one.
      for (std::size_t at = 0; at < forms.size();) {
        std::size_t end = forms.find(' ', at);
        if (end == std::string_view::npos) end = forms.size();
        if (end != at && OptionTextEqual(piece, forms.substr(at, end - at))) {
          stats.MandatoryFound.append(piece) += ' ';
          return;
        }
        at = end + 1;
      }
    });
  }
}

// The plain definition of "already in UniqueList": the text occurs in the
// list, ASCII letters of either case alike.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < part.size() && AsciiLower(text[at + k]) == AsciiLower(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

// Up to this many bytes UniqueList is searched directly; past it a substring
// index of the list answers, in time that does not grow with the list.
constexpr std::size_t kDirectSearchBytes = 256;

// The size of an argument's list item.
std::size_t ItemSize(std::string_view text, bool quoted) {
  return text.size() + (quoted ? 2 : 0) + 1;
}

// Writes the item of AppendItem at `to`; returns where it ends.
char* WriteItem(char* to, std::string_view text, bool quoted) {
  if (quoted) *to++ = '"';
  std::memcpy(to, text.data(), text.size());
  to += text.size();
  if (quoted) *to++ = '"';
  *to++ = ' ';
  return to;
}

// The lists that take argument items, numbered as kStatisticsLists orders them.
enum TListId : unsigned {
  kArgs, kNonEmpty, kUnique, kOther, kShown, kInvalid, kSwitches, kValueArgs, kAttached,
  kIncomplete, kReservedStatus, kOutOfRange, kListCount
};
static_assert(kListCount == kStatisticsLists.size());

using TListSet = std::uint16_t;
constexpr TListSet Set(TListId id) { return static_cast<TListSet>(TListSet{1} << id); }
// Not a list: the mark, beside an argument's lists, of a quoted item.
constexpr TListSet kQuoted = TListSet{1} << 15;

// The lists that take an argument's item, all but UniqueList, which depends
// on the items before it.
TListSet ListsOf(const TParamStatusRec& entry, bool inRange) {
  if (!inRange)
    return Set(kOutOfRange) | (entry.Status == kStatusReserved ? Set(kReservedStatus) : 0);
  TListSet lists = Set(kArgs) | Set(kShown);
  if (!entry.Text.empty()) lists |= Set(kNonEmpty);
  if (entry.Status != kStatusOption && entry.Status != kStatusValue) lists |= Set(kOther);
  switch (entry.Status) {
    case kStatusUnclaimed: lists |= Set(kInvalid); break;
    case kStatusOption: lists |= Set(kSwitches); break;
    case kStatusValue: lists |= Set(kValueArgs); break;
    case kStatusAttached: lists |= Set(kAttached); break;
    case kStatusIncomplete: lists |= Set(kIncomplete); break;
    case kStatusReserved: lists |= Set(kReservedStatus); break;
    default: break;
  }
  return lists;
}

// The lists that take only validated arguments: one of them that takes as
// many bytes as ArgList takes every validated argument, and so is ArgList.
constexpr TListSet kValidatedOnly = ~(Set(kReservedStatus) | Set(kOutOfRange));

void ValidateInto(TParamStatisticsRec& stats, const TParamStatusArray& list,
                  std::string_view mandatoryKeywords, bool requireMandatory, std::int32_t first,
                  std::int32_t last, const TPreparedValidation* prepared) {
  InitStatisticsRec(stats);
  if (prepared == nullptr || !prepared->InfoSwitchesComplete)
    BuildInfoSwitches(InfoSwitchList, KnownKeywords, kInfoKeywordList);
  if (prepared != nullptr)
    stats.MandatoryForms = prepared->MandatoryForms;
  else
    stats.MandatoryForms = ExpandSwitchForms(mandatoryKeywords, 0);

  if (!list.empty()) {
    const auto lastEntry = static_cast<std::int32_t>(list.size()) - 1;
    first = first < 0 ? 0 : first;
    last = last < 0 || last > lastEntry ? lastEntry : last;
    stats.FirstIndex = static_cast<std::uint16_t>(first);
    stats.LastIndex = static_cast<std::uint16_t>(last);
    auto inRange = [first, last](std::int32_t i) { return i >= first && i <= last; };

    // A first pass adds up the bytes of every list, so that each is made at
    // its final size (UniqueList at the most it can take) and items are
    // written straight into it. A list that turns out to be ArgList takes no
    // item: it is copied from ArgList at the end.
    // It keeps what it found of each argument for the second: the lists
    // that take its item, and whether the item is quoted.
    std::array<std::size_t, kListCount> bytes{};
    // A typical command line's marks fit on the stack.
    std::array<TListSet, 32> fewFound;
    std::vector<TListSet> manyFound;
    if (list.size() > fewFound.size()) manyFound.resize(list.size());
    TListSet* const found = manyFound.empty() ? fewFound.data() : manyFound.data();
    for (std::int32_t i = 0; i <= lastEntry; ++i) {
      const TParamStatusRec& entry = list[static_cast<std::size_t>(i)];
      const bool quoted = Quoted(entry.Text);
      const std::size_t size = ItemSize(entry.Text, quoted);
      const TListSet lists = ListsOf(entry, inRange(i));
      found[static_cast<std::size_t>(i)] = lists | (quoted ? kQuoted : 0);
      for (TListSet left = lists; left != 0; left &= left - 1)
        bytes[static_cast<std::size_t>(std::countr_zero(left))] += size;
    }
    bytes[kUnique] = bytes[kArgs];
    TListSet copies = 0;
    std::array<char*, kListCount> end{};  // where each list's next item goes
    for (unsigned id = 0; id < kListCount; ++id) {
      if (id != kArgs && id != kUnique && (kValidatedOnly & Set(TListId(id))) != 0 &&
          bytes[id] == bytes[kArgs]) {
        copies |= Set(TListId(id));
      } else if (bytes[id] != 0) {  // a list that takes no item stays empty from the reset
        std::string& items = stats.*kStatisticsLists[id].Items;
        items.resize(bytes[id]);
        end[id] = items.data();
      }
    }

    // Made once the list outgrows a direct search. On the heap: the index
    // holds kilobytes of tables, which an optional on the stack would zero
    // on every validation, also on the many that never make one.
    std::unique_ptr<TSubstringIndex> unique;
    std::array<std::size_t, kListCount> counts{};
    for (std::int32_t i = 0; i <= lastEntry; ++i) {
      const TParamStatusRec& entry = list[static_cast<std::size_t>(i)];
      const std::string& text = entry.Text;
      const bool quoted = (found[static_cast<std::size_t>(i)] & kQuoted) != 0;
      TListSet lists = found[static_cast<std::size_t>(i)] & ~kQuoted;
      // The item goes first to the list that takes every argument of its
      // range; the other lists copy it from there.
      const TListId home = inRange(i) ? kArgs : kOutOfRange;
      const char* const itemStart = end[home];
      end[home] = WriteItem(end[home], text, quoted);
      const std::string_view item(itemStart, ItemSize(text, quoted));
      if (unique && i < last) {
        const std::string& next = list[static_cast<std::size_t>(i) + 1].Text;
        SubstringIndexPrefetch(*unique, next.empty() ? std::string_view("\"\"") : next);
      }
      if (inRange(i)) {
        // "Already there" is a substring test on the list text without case,
        // of the text (a pair of quotation marks when empty) without its
        // quoting: a text inside a longer item, or across two items, counts.
        const std::string_view query = text.empty() ? std::string_view("\"\"") : text;
        const char* const uniqueStart = stats.UniqueList.data();
        const std::string_view uniqueSoFar(uniqueStart,
                                           static_cast<std::size_t>(end[kUnique] - uniqueStart));
        const bool known = unique ? SubstringIndexContainsElseAppend(*unique, query, item)
                                  : ContainsNoCase(uniqueSoFar, query);
        if (!known) {
          lists |= Set(kUnique);
          if (!unique && uniqueSoFar.size() + item.size() > kDirectSearchBytes) {
            // Each validated argument adds at most one run, unless it holds
            // spaces.
            unique = std::make_unique<TSubstringIndex>(
                NewSubstringIndex(bytes[kUnique], static_cast<std::size_t>(last - first + 1)));
            SubstringIndexAppend(*unique, uniqueSoFar);
            SubstringIndexAppend(*unique, item);
          }
        }
      }
      for (TListSet counted = lists; counted != 0; counted &= counted - 1)
        ++counts[static_cast<std::size_t>(std::countr_zero(counted))];
      for (lists &= ~(copies | Set(home)); lists != 0; lists &= lists - 1) {
        const auto id = static_cast<std::size_t>(std::countr_zero(lists));
        std::memcpy(end[id], item.data(), item.size());
        end[id] += item.size();
      }
    }
    for (std::size_t id = 0; id < kListCount; ++id)
      stats.*kStatisticsLists[id].Count = Counted(counts[id]);
    if (bytes[kUnique] != 0)
      stats.UniqueList.resize(static_cast<std::size_t>(end[kUnique] - stats.UniqueList.data()));
    for (; copies != 0; copies &= copies - 1)
      stats.*kStatisticsLists[static_cast<std::size_t>(std::countr_zero(copies))].Items = stats.ArgList;
  }

  if (!stats.MandatoryForms.empty()) {
    FindMandatory(stats);
    stats.MandatoryMissing = requireMandatory && stats.MandatoryFound.empty();
  }
  stats.Validated = true;
  // With an empty list `first` is the caller's, unchanged.
  stats.SyntaxOK = first <= static_cast<std::int32_t>(stats.ArgCount) && stats.InvalidList.empty() &&
                   stats.IncompleteList.empty() && !stats.MandatoryMissing;
}

}  // namespace

void ValidateSyntax(TParamStatisticsRec& stats, const TParamStatusArray& list,
                    std::string_view mandatoryKeywords, bool requireMandatory,
                    std::int32_t first, std::int32_t last, const TPreparedValidation* prepared) {
  ValidateInto(stats, list, mandatoryKeywords, requireMandatory, first, last, prepared);
  if (DefaultValidation.Validated) return;
  if (first < 0 && last < 0) {
    // Validating the whole list again would find the same (InfoSwitchList is
    // complete after one pass): copy the findings.
    // Both labels are set aside, so that the copy neither copies one nor
    // frees the other.
    std::string customLabel = std::move(stats.Label);
    std::string defaultLabel = std::move(DefaultValidation.Label);
    stats.Label.clear();
    DefaultValidation = stats;
    DefaultValidation.Label = std::move(defaultLabel);
    stats.Label = std::move(customLabel);
    return;
  }
  ValidateInto(DefaultValidation, list, mandatoryKeywords, requireMandatory, -1, -1, prepared);
}

void AddListItem(std::uint16_t& count, std::string& list, std::string_view item) {
  CountItem(count);
  AppendItem(list, item);
}
