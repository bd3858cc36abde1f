#include "core/validate.h"

#include <limits>
#include <vector>

#include "core/keywords.h"
#include "core/state.h"
#include "core/suffix_automaton.h"
#include "platform/console.h"
#include "platform/locale_ascii.h"

namespace {

// Which of the given options are mandatory ones. Pieces are cut at ":" too,
// so -p:Hi counts as -p, while -p=Hi stays one piece and does not count.
void FindMandatory(TParamStatisticsRec& stats) {
  const std::string given = stats.SwitchList + stats.AttachedList;
  const std::vector<std::string_view> forms = SplitWords(stats.MandatoryForms, " ");
  for (std::string_view piece : SplitWords(given, " :")) {
    for (std::string_view form : forms) {
      if (plat::TextEqualNoCase(piece, form)) {
        stats.MandatoryFound.append(piece) += ' ';
        break;
      }
    }
  }
}

// The plain definition of "already in UniqueList": the text occurs in the
// list, ASCII letters of either case alike.
bool ContainsNoCase(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t k = 0;
    while (k < part.size() && plat::AsciiLower(text[at + k]) == plat::AsciiLower(part[k])) ++k;
    if (k == part.size()) return true;
  }
  return false;
}

// Up to this many bytes UniqueList is searched directly; past it a suffix
// automaton of the list answers, in time that does not grow with the list,
// so that a long command line costs the same per argument as a short one.
constexpr std::size_t kDirectSearchBytes = 256;

// What tells whether a text is already in UniqueList.
struct TUniqueSearch {
  bool Automated = false;  // the list has outgrown a direct search
  TSuffixAutomaton Automaton;
};

bool UniqueListHolds(const TUniqueSearch& search, const std::string& list,
                     std::string_view query) {
  if (search.Automated) return SuffixAutomatonContains(search.Automaton, query);
  return ContainsNoCase(list, query);
}

// Tells the search that `list` has grown by `item`.
void UniqueListGrown(TUniqueSearch& search, const std::string& list, std::string_view item) {
  if (search.Automated) {
    SuffixAutomatonAppend(search.Automaton, item);
  } else if (list.size() > kDirectSearchBytes) {
    SuffixAutomatonAppend(search.Automaton, list);
    search.Automated = true;
  }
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
    TUniqueSearch unique;
    for (std::int32_t i = 0; i <= lastEntry; ++i) {
      const TParamStatusRec& entry = list[static_cast<std::size_t>(i)];
      const std::string& text = entry.Text;
      if (i < first || i > last) {
        AddListItem(stats.OutOfRangeCount, stats.OutOfRangeList, text);
        if (entry.Status == kStatusReserved)
          AddListItem(stats.ReservedStatusCount, stats.ReservedStatusList, text);
        continue;
      }
      AddListItem(stats.ArgCount, stats.ArgList, text);
      const std::string_view shown = text.empty() ? std::string_view("\"\"") : text;
      if (!text.empty()) AddListItem(stats.NonEmptyCount, stats.NonEmptyList, text);
      // "Already there" is a substring test on the list text without case:
      // a text inside a longer item, or across two items, counts.
      if (!UniqueListHolds(unique, stats.UniqueList, shown)) {
        const std::size_t before = stats.UniqueList.size();
        AddListItem(stats.UniqueCount, stats.UniqueList, shown);
        UniqueListGrown(unique, stats.UniqueList,
                        std::string_view(stats.UniqueList).substr(before));
      }
      if (entry.Status != kStatusOption && entry.Status != kStatusValue)
        AddListItem(stats.OtherCount, stats.OtherList, shown);
      AddListItem(stats.ShownCount, stats.ShownList, shown);
      switch (entry.Status) {
        case kStatusUnclaimed: AddListItem(stats.InvalidCount, stats.InvalidList, shown); break;
        case kStatusOption: AddListItem(stats.SwitchCount, stats.SwitchList, shown); break;
        case kStatusValue: AddListItem(stats.ValueArgCount, stats.ValueArgList, shown); break;
        case kStatusAttached: AddListItem(stats.AttachedCount, stats.AttachedList, shown); break;
        case kStatusIncomplete:
          AddListItem(stats.IncompleteCount, stats.IncompleteList, shown);
          break;
        case kStatusReserved:
          AddListItem(stats.ReservedStatusCount, stats.ReservedStatusList, shown);
          break;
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
    // The whole list validated again gives the same findings (InfoSwitchList
    // is complete after one validation): they are copied, under the default
    // record's own label.
    std::string label = std::move(DefaultValidation.Label);
    DefaultValidation = stats;
    DefaultValidation.Label = std::move(label);
    return;
  }
  ValidateInto(DefaultValidation, list, mandatoryKeywords, requireMandatory, -1, -1);
}

// Counts stop at the largest 16-bit value instead of wrapping: a wrapped
// count of 65,536 invalid arguments would read as none, and the driver, which
// decides on the counts, would then take the command line as usable.
void AddListItem(std::uint16_t& count, std::string& list, std::string_view item) {
  if (count != std::numeric_limits<std::uint16_t>::max()) ++count;
  list += QuoteIfSpaced(item);
  list += ' ';
}
