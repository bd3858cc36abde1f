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

// Whether `part` stands in `text` at `at`, ASCII letters folded; the text
// is long enough.
bool HoldsFolded(std::string_view text, std::size_t at, std::string_view part) {
  for (std::size_t k = 0; k < part.size(); ++k)
    if (AsciiLower(text[at + k]) != AsciiLower(part[k])) return false;
  return true;
}

// Whether `text` is the form prefix + keyword + suffix (suffix 0: none) by
// the platform's comparison of whole texts, with the form written into `form`.
bool IsForm(std::string_view text, std::string_view prefix, std::string_view keyword, char suffix,
            std::string& form) {
  form.assign(prefix).append(keyword);
  if (suffix != 0) form += suffix;
  return plat::TextEqualNoCase(text, form);
}

// The forms are tried in order; an attached value is looked for only after
// the form itself failed, and the first match of either kind decides.
TFormMatch MatchForms(std::string_view keyword, std::string_view argument, bool attachedAccepted,
                      std::string& form) {
  for (std::string_view prefix : KeywordPrefixesOf(keyword, ParamSyntaxMode, DoubleDashRequired)) {
    const std::size_t n = prefix.size() + keyword.size();  // the form's length
    if (plat::kTextEqualIsAscii) {
      // An ASCII comparison finds a form only in an argument of its length,
      // or in one with ":" or "=" right after it: one comparison decides.
      const bool whole = argument.size() == n;
      if (!whole && !(attachedAccepted && argument.size() > n &&
                      (argument[n] == ':' || argument[n] == '=')))
        continue;
      if (!HoldsFolded(argument, 0, prefix) || !HoldsFolded(argument, prefix.size(), keyword))
        continue;
      if (whole) return {true, false, argument, {}};
      return {true, true, argument.substr(0, n), argument.substr(n + 1, kMaxAttachedValue)};
    }
    if (IsForm(argument, prefix, keyword, 0, form)) return {true, false, argument, {}};
    if (!attachedAccepted) continue;
    const std::string_view head = argument.substr(0, n + 1);
    if (IsForm(head, prefix, keyword, ':', form) || IsForm(head, prefix, keyword, '=', form)) {
      const std::string_view value =
          n + 1 < argument.size() ? argument.substr(n + 1, kMaxAttachedValue) : std::string_view{};
      return {true, true, argument.substr(0, n), value};
    }
  }
  return {};
}

// The first three bytes of a non-empty argument, lower-cased;
// the last is repeated where the argument is shorter. Where the comparison
// is ASCII, a keyword's first letter stands among them in each of its forms
// (right after a prefix of at most two bytes).
struct TLeadBytes {
  char Byte[3];
  bool Has(char c) const { return c == Byte[0] || c == Byte[1] || c == Byte[2]; }
};

TLeadBytes LeadBytesOf(std::string_view argument) {
  const std::size_t last = argument.size() - 1;
  return {{AsciiLower(argument[0]), AsciiLower(argument[std::min<std::size_t>(1, last)]),
           AsciiLower(argument[std::min<std::size_t>(2, last)])}};
}

// Whether the filter lets an argument through (only where the comparison is
// ASCII): it must begin as a form does ("/", "-" or, in the syntax modes with
// bare symbol keywords, a symbol keyword), have the length of a form or ":"
// or "=" right after one, and have a keyword's first letter among its lead
// bytes, which `lead` then holds.
bool MayMatch(const TKeywordListFilter& filter, std::string_view argument, bool attachedAccepted,
              TLeadBytes& lead) {
  if (!MayBeOption(argument, ParamSyntaxMode)) return false;
  if (filter.Usable && !(argument.size() < 64 && (filter.Lengths >> argument.size() & 1) != 0)) {
    if (!attachedAccepted) return false;
    const std::size_t end = std::min<std::size_t>(argument.size(), filter.Longest + 1);
    std::size_t n = 1;
    while (n < end && !((argument[n] == ':' || argument[n] == '=') &&
                        (filter.Lengths >> n & 1) != 0))
      ++n;
    if (n >= end) return false;
  }
  lead = LeadBytesOf(argument);
  auto isFirstLetter = [&filter](char lowered) {
    const unsigned bit = static_cast<unsigned char>(lowered) & 127u;
    return (filter.FirstLetters[bit >> 6] >> (bit & 63u) & 1) != 0;
  };
  // The first byte is a keyword's only in a bare form (syntax modes 1 and 3).
  return ((ParamSyntaxMode == 1 || ParamSyntaxMode == 3) && isFirstLetter(lead.Byte[0])) ||
         isFirstLetter(lead.Byte[1]) || isFirstLetter(lead.Byte[2]);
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
                           std::string_view defaultValue2, const TKeywordListFilter* filter) {
  const bool ascii = plat::kTextEqualIsAscii;
  if (ascii && (filter == nullptr || filter->FormMode != ParamSyntaxMode ||
                filter->DoubleDashRequired != DoubleDashRequired)) {
    const TKeywordListFilter made =
        KeywordListFilterOf(keywords, ParamSyntaxMode, DoubleDashRequired);
    FindParamWithKeywords(result, list, keywords, stopIndex, startIndex, valueCount, searchFlags,
                          defaultValue, defaultValue2, &made);
    return;
  }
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
  const bool firstRequired = (searchFlags & (kBothValuesRequired | kFirstValueRequired)) != 0;
  const bool secondRequired = (searchFlags & kBothValuesRequired) != 0;

  for (std::int32_t i = start;; ++i) {
    const auto at = static_cast<std::size_t>(i);
    TParamStatusRec& entry = list[at];
    const std::string_view text = entry.Text;
    // Where the comparison is ASCII the filter rules most arguments out, and
    // each keyword's first letter most of the rest.
    TLeadBytes lead{};
    if (!ascii || MayMatch(*filter, text, attachedAccepted, lead)) {
      // The keywords in order, each also on an argument that an earlier one
      // matched; only an accepted attached value ends the argument at once.
      for (std::string_view keyword : keywords) {
        if (keyword.empty() || (ascii && !lead.Has(AsciiLower(keyword.front())))) continue;
        const TFormMatch match = MatchForms(keyword, text, attachedAccepted, form);
        if (!match.Matched) continue;
        entry.Status = kStatusOption;
        entry.IsOption = true;
        result.Param = match.Param;  // the whole argument, or the option before its value
        result.ParamIndex = i;
        result.ParamNumber = i + 1;
        result.Found = true;
        if (match.Attached) {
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
