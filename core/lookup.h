// Option lookup by keyword lists: a lookup searches the argument list for a
// written form of one of its keywords, marks in the list the argument it
// matched and the arguments it took as values, and fills its result record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"

// SearchFlags of FindParam.
inline constexpr std::uint32_t kBothValuesRequired = 1;
inline constexpr std::uint32_t kFirstValueRequired = 2;
inline constexpr std::uint32_t kSearchAll = 4;

// Whether `argument` is one of the written forms of `keyword`; `match` gets
// the option as typed and an attached value.
bool MatchKeyword(std::string_view keyword, std::string_view argument, TFindParamRec& match);

// The general lookup. stopIndex -1 (or beyond the end) means the last entry;
// a negative startIndex means 0. valueCount: 0 none, 2 two, else one.
void FindParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
               std::int32_t stopIndex, std::int32_t startIndex, std::uint32_t valueCount,
               std::uint32_t searchFlags, std::string_view defaultValue = {},
               std::string_view defaultValue2 = {});

// rangeMode 0 searches from index to the end, 1 from the start through index.
void FindSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                std::uint32_t searchFlags, std::int32_t index, std::int32_t rangeMode);
void FindBoolSwitch(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    bool& flag, std::int32_t index, std::int32_t rangeMode);
void FindValueParam(TFindParamRec& result, TParamStatusArray& list, std::string_view keywords,
                    std::string& text, std::int32_t index, std::int32_t rangeMode);
