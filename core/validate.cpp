// Syntax validation: sorts the arguments into lists by the marks the lookups
// left, and tells whether the command line is acceptable.
#include <array>
#include <limits>
#include <optional>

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

// A list item: the text, in quotation marks when it is empty or holds a
// space (the rule of QuoteIfSpaced, written straight into the list), then one
// space.
void AppendItem(std::string& list, std::string_view text) {
  if (text.empty() || text.find(' ') != std::string_view::npos) {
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
  for (const std::string* list : {&stats.SwitchList, &stats.AttachedList}) {
    ForEachPiece(*list, " :", [&](std::string_view piece) {
      bool mandatory = false;
      ForEachPiece(stats.MandatoryForms, " ", [&](std::string_view form) {
        mandatory = mandatory || OptionTextEqual(piece, form);
      });
      if (mandatory) stats.MandatoryFound.append(piece) += ' ';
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
std::size_t ItemSize(std::string_view text) {
  const bool quoted = text.empty() || text.find(' ') != std::string_view::npos;
  return text.size() + (quoted ? 2 : 0) + 1;
}

// Every list gets room for all it will take before the first item goes in:
// a first pass adds up the items of each, by the same rules as the second.
void ReserveLists(TParamStatisticsRec& stats, const TParamStatusArray& list, std::int32_t first,
                  std::int32_t last) {
  std::size_t all = 0, nonEmpty = 0, other = 0, outOfRange = 0;
  std::array<std::size_t, 7> byStatus{};  // by status code up to kStatusReserved
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(list.size()); ++i) {
    const TParamStatusRec& entry = list[static_cast<std::size_t>(i)];
    const std::size_t size = ItemSize(entry.Text);
    const bool known = entry.Status >= 0 && entry.Status <= kStatusReserved;
    if (i < first || i > last) {
      outOfRange += size;
      if (entry.Status == kStatusReserved) byStatus[kStatusReserved] += size;
      continue;
    }
    all += size;
    if (!entry.Text.empty()) nonEmpty += size;
    if (entry.Status != kStatusOption && entry.Status != kStatusValue) other += size;
    if (known) byStatus[static_cast<std::size_t>(entry.Status)] += size;
  }
  auto reserve = [](std::string& text, std::size_t bytes) {
    if (bytes != 0) text.reserve(bytes);
  };
  reserve(stats.ArgList, all);
  reserve(stats.ShownList, all);
  reserve(stats.UniqueList, all);
  reserve(stats.NonEmptyList, nonEmpty);
  reserve(stats.OtherList, other);
  reserve(stats.OutOfRangeList, outOfRange);
  reserve(stats.InvalidList, byStatus[kStatusUnclaimed]);
  reserve(stats.SwitchList, byStatus[kStatusOption]);
  reserve(stats.ValueArgList, byStatus[kStatusValue]);
  reserve(stats.AttachedList, byStatus[kStatusAttached]);
  reserve(stats.IncompleteList, byStatus[kStatusIncomplete]);
  reserve(stats.ReservedStatusList, byStatus[kStatusReserved]);
}

void ValidateInto(TParamStatisticsRec& stats, const TParamStatusArray& list,
                  std::string_view mandatoryKeywords, bool requireMandatory, std::int32_t first,
                  std::int32_t last) {
  InitStatisticsRec(stats);
  BuildInfoSwitches(InfoSwitchList, KnownKeywords, kInfoKeywordList);
  stats.MandatoryForms = ExpandSwitchForms(mandatoryKeywords, 0);

  if (!list.empty()) {
    const auto lastEntry = static_cast<std::int32_t>(list.size()) - 1;
    first = first < 0 ? 0 : first;
    last = last < 0 || last > lastEntry ? lastEntry : last;
    stats.FirstIndex = static_cast<std::uint16_t>(first);
    stats.LastIndex = static_cast<std::uint16_t>(last);
    ReserveLists(stats, list, first, last);
    std::optional<TSubstringIndex> unique;  // made once the list outgrows a direct search
    // Every list takes an argument as the same item: made once per argument.
    std::string item;
    auto add = [&item](std::uint16_t& count, std::string& list) {
      CountItem(count);
      list += item;
    };
    for (std::int32_t i = 0; i <= lastEntry; ++i) {
      const TParamStatusRec& entry = list[static_cast<std::size_t>(i)];
      const std::string& text = entry.Text;
      item.clear();
      AppendItem(item, text);
      if (i < first || i > last) {
        add(stats.OutOfRangeCount, stats.OutOfRangeList);
        if (entry.Status == kStatusReserved) add(stats.ReservedStatusCount, stats.ReservedStatusList);
        continue;
      }
      add(stats.ArgCount, stats.ArgList);
      if (!text.empty()) add(stats.NonEmptyCount, stats.NonEmptyList);
      // "Already there" is a substring test on the list text without case, of
      // the text (a pair of quotation marks when empty) without its quoting:
      // a text inside a longer item, or across two items, counts too.
      const std::string_view shown = text.empty() ? std::string_view("\"\"") : text;
      const bool known = unique ? SubstringIndexContains(*unique, shown)
                                : ContainsNoCase(stats.UniqueList, shown);
      if (!known) {
        add(stats.UniqueCount, stats.UniqueList);
        if (unique) {
          SubstringIndexAppend(*unique, item);
        } else if (stats.UniqueList.size() > kDirectSearchBytes) {
          unique = NewSubstringIndex(stats.UniqueList.capacity());
          SubstringIndexAppend(*unique, stats.UniqueList);
        }
      }
      if (entry.Status != kStatusOption && entry.Status != kStatusValue)
        add(stats.OtherCount, stats.OtherList);
      add(stats.ShownCount, stats.ShownList);
      switch (entry.Status) {
        case kStatusUnclaimed: add(stats.InvalidCount, stats.InvalidList); break;
        case kStatusOption: add(stats.SwitchCount, stats.SwitchList); break;
        case kStatusValue: add(stats.ValueArgCount, stats.ValueArgList); break;
        case kStatusAttached: add(stats.AttachedCount, stats.AttachedList); break;
        case kStatusIncomplete: add(stats.IncompleteCount, stats.IncompleteList); break;
        case kStatusReserved: add(stats.ReservedStatusCount, stats.ReservedStatusList); break;
        default: break;
      }
    }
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
                    std::int32_t first, std::int32_t last) {
  ValidateInto(stats, list, mandatoryKeywords, requireMandatory, first, last);
  if (DefaultValidation.Validated) return;
  if (first < 0 && last < 0) {
    // Validating the whole list again would find the same (InfoSwitchList is
    // complete after one pass): copy the findings.
    std::string label = std::move(DefaultValidation.Label);
    DefaultValidation = stats;
    DefaultValidation.Label = std::move(label);
    return;
  }
  ValidateInto(DefaultValidation, list, mandatoryKeywords, requireMandatory, -1, -1);
}

void AddListItem(std::uint16_t& count, std::string& list, std::string_view item) {
  CountItem(count);
  AppendItem(list, item);
}
