// Syntax validation: after all lookups, the arguments are sorted into lists
// by the marks the lookups left, and the verdict is given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/records.h"

// Sorts the arguments from first to last (-1: whole list) into the lists of
// `stats` and gives the verdict; the first call of a run also fills
// DefaultValidation.
void ValidateSyntax(TParamStatisticsRec& stats, const TParamStatusArray& list,
                    std::string_view mandatoryKeywords, bool requireMandatory,
                    std::int32_t first, std::int32_t last);

// Appends the item (quoted when empty or spaced) and one space; counts it,
// stopping at the largest count.
void AddListItem(std::uint16_t& count, std::string& list, std::string_view item);
