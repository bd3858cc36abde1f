// Option lookup: an argument is compared with every written form of every
// keyword of a list, and the lookup marks in the argument list what it claimed.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/params.h"
#include "core/state.h"

namespace {

constexpr std::size_t kMaxAttachedValue = 999;

struct TFormMatch {
  bool Matched = false;
  bool Attached = false;
  std::string_view Param;  // views of the argument text
  std::string_view Value;
};

bool AttachedValuesAccepted() { return ParamSyntaxMode == 2 || ParamSyntaxMode == 3; }

// Whether `text` is the form prefix + keyword + suffix (suffix 0: none), by
// the comparison of option matching. Where that comparison is ASCII the parts
// are compared in place; otherwise the form is written into `form` and the
// platform compares the whole texts.
bool IsForm(std::string_view text, std::string_view prefix, std::string_view keyword, char suffix,
            std::string& form) {
  const std::size_t size = prefix.size() + keyword.size() + (suffix != 0 ? 1 : 0);
  if (plat::kTextEqualIsAscii) {
    if (text.size() != size) return false;
    if (suffix != 0 && text.back() != suffix) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
      if (AsciiLower(text[k]) != AsciiLower(prefix[k])) return false;
    for (std::size_t k = 0; k < keyword.size(); ++k)
      if (AsciiLower(text[prefix.size() + k]) != AsciiLower(keyword[k])) return false;
    return true;
  }
  form.assign(prefix).append(keyword);
  if (suffix != 0) form += suffix;
  return plat::TextEqualNoCase(text, form);
}

// The forms are tried in order; an attached value is looked for only after
// the form itself failed, and the first match of either kind decides.
TFormMatch MatchForms(std::string_view keyword, std::string_view argument, bool attachedAccepted,
                      std::string& form) {
  for (std::string_view prefix : KeywordPrefixes(keyword, ParamSyntaxMode)) {
    const std::size_t n = prefix.size() + keyword.size() + 1;
    // Where the comparison is ASCII, a form matches an argument of its own
    // length, or one with ":" or "=" right after it: the rest need no test.
    // The keyword's first letter, right after the prefix, rules out most.
    if (plat::kTextEqualIsAscii &&
        ((argument.size() + 1 != n &&
          !(attachedAccepted && argument.size() >= n &&
            (argument[n - 1] == ':' || argument[n - 1] == '='))) ||
         AsciiLower(argument[prefix.size()]) != AsciiLower(keyword.front())))
      continue;
    if (IsForm(argument, prefix, keyword, 0, form)) return {true, false, argument, {}};
    if (!attachedAccepted) continue;
    const std::string_view head = argument.substr(0, n);
    if (IsForm(head, prefix, keyword, ':', form) || IsForm(head, prefix, keyword, '=', form)) {
      const std::string_view value =
          n < argument.size() ? argument.substr(n, kMaxAttachedValue) : std::string_view{};
      return {true, true, argument.substr(0, n - 1), value};
    }
  }
  return {};
}

// What an ASCII comparison needs to rule arguments out before any form is
// tried: every form begins with "/", "-" or (in the syntax modes with bare
// symbol keywords) a symbol keyword, and a form of n bytes matches only an
// argument of n bytes or one with ":" or "=" right after n bytes.
struct TListFilter {
  bool Active = false;
  std::uint64_t Lengths = 0;  // bit n: a form of n bytes
  std::size_t Longest = 0;
};

TListFilter FilterOf(std::span<const std::string_view> keywords) {
  TListFilter filter;
  filter.Active = plat::kTextEqualIsAscii;
  for (std::string_view keyword : keywords) {
    for (std::string_view prefix : KeywordPrefixes(keyword, ParamSyntaxMode)) {
      const std::size_t n = prefix.size() + keyword.size();
      if (n >= 64) filter.Active = false;  // rare: such lists go unfiltered
      else filter.Lengths |= std::uint64_t{1} << n;
      filter.Longest = std::max(filter.Longest, n);
    }
  }
  return filter;
}

bool MayMatch(const TListFilter& filter, std::string_view argument, bool attachedAccepted) {
  if (!filter.Active) return true;
  if (!MayBeOption(argument, ParamSyntaxMode)) return false;
  if (argument.size() < 64 && (filter.Lengths >> argument.size() & 1) != 0) return true;
  if (!attachedAccepted) return false;
  const std::size_t end = std::min(argument.size(), filter.Longest + 1);
  for (std::size_t n = 1; n < end; ++n)
    if ((argument[n] == ':' || argument[n] == '=') && (filter.Lengths >> n & 1) != 0) return true;
  return false;
}

// Where the comparison is ASCII, a form has the keyword's first letter right
// after its prefix of at most two bytes: an argument without it in its first
// three bytes is no form of the keyword, and MatchForms need not try.
bool MayBeFormOf(std::string_view keyword, std::string_view argument) {
  if (!plat::kTextEqualIsAscii || keyword.empty()) return true;
  const char first = AsciiLower(keyword.front());
  for (std::size_t k = 0; k < 3 && k < argument.size(); ++k)
    if (AsciiLower(argument[k]) == first) return true;
  return false;
}

// The keywords of a list, split once per lookup: most lists have a few, and
// these stay on the stack.
struct TKeywordSplit {
  std::array<std::string_view, 16> Few;
  std::vector<std::string_view> Many;
  std::size_t Count = 0;
};

void SplitKeywords(std::string_view keywords, TKeywordSplit& split) {
  ForEachKeyword(keywords, [&split](std::string_view keyword) {
    if (split.Count < split.Few.size()) {
      split.Few[split.Count] = keyword;
    } else {
      if (split.Many.empty()) split.Many.assign(split.Few.begin(), split.Few.end());
      split.Many.push_back(keyword);
    }
    ++split.Count;
  });
}

std::span<const std::string_view> Keywords(const TKeywordSplit& split) {
  if (!split.Many.empty()) return split.Many;
  return std::span<const std::string_view>(split.Few).first(split.Count);
}

void MarkIncomplete(TParamStatusRec& entry) {
  entry.Status = kStatusIncomplete;
  entry.HasValue = false;
  entry.ValueAttached = false;
}

// Takes the value `offset` entries after the option at `option` into `value`.
// Only the end of the whole list counts as "no value", not the end of the
// searched range.
void TakeValue(TFindParamRec& result, std::string& value, TParamStatusArray& list,
               std::size_t option, std::size_t offset, bool required) {
  TParamStatusRec& entry = list[option];
  if (option + offset >= list.size()) {
    value.clear();
    if (required) {
      result.Found = false;
      MarkIncomplete(entry);
    }
    return;
  }
  TParamStatusRec& source = list[option + offset];
  if (source.Text.empty() && required) {
    value.clear();
    result.Found = false;
    MarkIncomplete(entry);
    return;
  }
  value = source.Text;
  if (source.Status == kStatusUnclaimed || source.Status == kStatusValue) {
    source.Status = kStatusValue;
    source.HasValue = true;
  } else {
    // The would-be value is already an option: the option lacks its value.
    entry.Status = kStatusIncomplete;
  }
}

void RangeOf(std::int32_t index, std::int32_t rangeMode, std::int32_t& start,
             std::int32_t& stop) {
  if (rangeMode == 1) {
    start = -1;
    stop = index;
  } else {
    start = index;
    stop = -1;
  }
}

}  // namespace

bool MatchKeyword(std::string_view keyword, std::string_view argument, TFindParamRec& match) {
  std::string form;
  const TFormMatch found = MatchForms(keyword, argument, AttachedValuesAccepted(), form);
  // Built apart from `match`, which the argument text may belong to.
  TFindParamRec filled;
  if (found.Matched) {
    filled.Param = found.Param;
    // Found tells an exact form; a form with a value shows in ValueAttached.
    filled.Found = !found.Attached;
    filled.ValueAttached = found.Attached;
    filled.Value = found.Value;
  }
  match = std::move(filled);
  return found.Matched;
}

void FindParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
               std::int32_t stopIndex, std::int32_t startIndex, std::uint32_t valueCount,
               std::uint32_t searchFlags, std::string_view defaultValue,
               std::string_view defaultValue2) {
  CollectKeywords(KnownKeywords, keywords);
  TKeywordSplit split;
  SplitKeywords(keywords, split);
  FindParamWithKeywords(result, list, Keywords(split), stopIndex, startIndex, valueCount,
                        searchFlags, defaultValue, defaultValue2);
}

void FindParamWithKeywords(TFindParamRec& result, TParamStatusArray& list,
                           std::span<const std::string_view> keywords, std::int32_t stopIndex,
                           std::int32_t startIndex, std::uint32_t valueCount,
                           std::uint32_t searchFlags, std::string_view defaultValue,
                           std::string_view defaultValue2) {
  result.Reserved = false;
  result.Found = false;
  result.ValueAttached = false;
  result.ParamIndex = -1;
  result.ParamNumber = -1;
  result.Param.clear();
  // Most lookups have no default values: clearing spares the copies.
  if (defaultValue.empty()) result.Value.clear();
  else result.Value = defaultValue;
  if (defaultValue2.empty()) result.Value2.clear();
  else result.Value2 = defaultValue2;

  const auto last = static_cast<std::int32_t>(list.size()) - 1;
  const std::int32_t stop = stopIndex == -1 || stopIndex > last ? last : stopIndex;
  const std::int32_t start = startIndex < 0 ? 0 : startIndex;
  if (stop < start) return;

  std::string form;  // used where the platform compares whole texts
  const bool attachedAccepted = AttachedValuesAccepted();
  const TListFilter filter = FilterOf(keywords);
  const bool firstRequired = (searchFlags & (kBothValuesRequired | kFirstValueRequired)) != 0;
  const bool secondRequired = (searchFlags & kBothValuesRequired) != 0;

  for (std::int32_t i = start;; ++i) {
    const auto at = static_cast<std::size_t>(i);
    TParamStatusRec& entry = list[at];
    if (MayMatch(filter, entry.Text, attachedAccepted)) {
      // The keywords in order, each also on an argument that an earlier one
      // matched; only an accepted attached value ends the argument at once.
      for (std::string_view keyword : keywords) {
        if (!MayBeFormOf(keyword, entry.Text)) continue;
        const TFormMatch match = MatchForms(keyword, entry.Text, attachedAccepted, form);
        if (!match.Matched) continue;
        entry.Status = kStatusOption;
        entry.IsOption = true;
        result.Param = entry.Text;
        result.ParamIndex = i;
        result.ParamNumber = i + 1;
        result.Found = true;
        if (match.Attached) {
          result.Param = match.Param;
          result.Value = match.Value;
          result.ValueAttached = true;
          if (!(firstRequired && result.Value.empty())) {
            entry.Status = kStatusAttached;
            entry.HasValue = true;
            entry.ValueAttached = true;
            entry.Reserved = false;
            break;
          }
          // An empty attached value that is required: the option is incomplete,
          // and the following argument may still supply the value.
          entry.Status = kStatusIncomplete;
          entry.HasValue = false;
          entry.ValueAttached = true;
        }
        if (valueCount != 0) TakeValue(result, result.Value, list, at, 1, firstRequired);
        if (valueCount == 2) TakeValue(result, result.Value2, list, at, 2, secondRequired);
        if (RecordLookupHistory) LookupHistory.push_back(result);
      }
    }
    if (i == stop || ((searchFlags & kSearchAll) == 0 && result.ParamIndex != -1)) break;
  }
}

void FindSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                std::uint32_t searchFlags, std::int32_t index, std::int32_t rangeMode) {
  std::int32_t start = 0;
  std::int32_t stop = 0;
  RangeOf(index, rangeMode, start, stop);
  FindParam(result, list, keywords, stop, start, 0, searchFlags);
}

void FindBoolSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    bool& flag, std::int32_t index, std::int32_t rangeMode) {
  std::int32_t start = 0;
  std::int32_t stop = 0;
  RangeOf(index, rangeMode, start, stop);
  FindParam(result, list, keywords, stop, start, 1, 0);
  flag = result.Found;
}

void FindValueParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    std::string& text, std::int32_t index, std::int32_t rangeMode) {
  text.clear();
  std::int32_t start = 0;
  std::int32_t stop = 0;
  RangeOf(index, rangeMode, start, stop);
  FindParam(result, list, keywords, stop, start, 1, 0);
  text = result.Value;
}
