// The texts that follow from the option table, built at compile time, against
// the general operations that the lookups and the validation run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "lookup_fixture.h"

namespace {

TEST(OptionTable, CompiledTextsAreWhatTheGeneralOperationsCollect) {
  std::string keywords;
  for (const TOptionRow& row : kOptionTable) CollectKeywords(keywords, row.Keywords);
  EXPECT_EQ(std::string_view(kOptionKeywords), keywords);
  std::string infoSwitches;
  BuildInfoSwitches(infoSwitches, keywords, kInfoKeywordList);
  EXPECT_EQ(std::string_view(kOptionInfoSwitches), infoSwitches);

  // The driver starts from the compiled texts: collecting from the table
  // again, as every lookup and validation does, must leave them as they are.
  for (const TOptionRow& row : kOptionTable) CollectKeywords(keywords, row.Keywords);
  BuildInfoSwitches(infoSwitches, keywords, kInfoKeywordList);
  EXPECT_EQ(std::string_view(kOptionKeywords), keywords);
  EXPECT_EQ(std::string_view(kOptionInfoSwitches), infoSwitches);

  lookup_fixture::Start({});
  (void)lookup_fixture::RunDriverLookups();  // only KnownKeywords matters
  EXPECT_EQ(std::string_view(kOptionKeywords), KnownKeywords);

  for (const bool doubleDash : {false, true}) {
    DoubleDashRequired = doubleDash;
    EXPECT_EQ(std::string_view(kMandatoryForms[doubleDash ? 1 : 0]),
              ExpandSwitchForms(kMandatoryKeywords, 0));
    EXPECT_EQ(PreparedValidation().MandatoryForms, ExpandSwitchForms(kMandatoryKeywords, 0));
  }
  DoubleDashRequired = true;
}

std::string Describe(const TFindParamRec& r) {
  return std::to_string(r.Found) + std::to_string(r.ValueAttached) + " " +
         std::to_string(r.ParamIndex) + " [" + r.Param + "] [" + r.Value + "] [" + r.Value2 + "]";
}

// What a run of lookups and validation leaves, as text.
std::string Outcome(const lookup_fixture::DriverResults& results) {
  std::string text = "known [" + KnownKeywords + "] info [" + InfoSwitchList + "] flags " +
                     std::to_string(ErrorDelayEnabled) + std::to_string(AudibleErrorEnabled);
  for (const TParamStatusRec& entry : ParamList)
    text += " " + std::to_string(entry.Status) + std::to_string(entry.IsOption) +
            std::to_string(entry.HasValue) + std::to_string(entry.ValueAttached);
  for (const TFindParamRec& result : results) text += "\n" + Describe(result);
  for (const TParamStatisticsRec* stats : {&CustomValidation, &DefaultValidation}) {
    const TParamStatisticsRec& s = *stats;
    text += "\n" + std::to_string(s.SyntaxOK) + std::to_string(s.MandatoryMissing) + " " +
            std::to_string(s.ArgCount) + "/" + std::to_string(s.UniqueCount) + "/" +
            std::to_string(s.InvalidCount) + "/" + std::to_string(s.IncompleteCount) +
            " forms [" + s.MandatoryForms + "] found [" + s.MandatoryFound + "] unique [" +
            s.UniqueList + "] invalid [" + s.InvalidList + "] incomplete [" + s.IncompleteList +
            "] switches [" + s.SwitchList + "] attached [" + s.AttachedList + "] label [" +
            s.Label + "]";
  }
  return text;
}

// Random command lines of option forms, values and words: the driver's
// prepared lookups and validation give what the general lookups of the rows
// and the general validation give.
TEST(OptionTable, PreparedLookupsAgreeWithTheGeneralOnes) {
  const char* const pieces[] = {"-p", "--PROMPT", "/q", "-Q:x", "--hide=", "-d", "/mask", "-h",
                                "-?", "--??", "--h2", "-v", "--build", "-i", "-b", "--debug",
                                "--error-delay", "--AUDIBLE-ERROR", "--version-only", "-x",
                                "word", "", "a b", "-", "--", "/", "-p:", "--info:v",
                                "-prompt", "-Hide=y", "-mASK:", "-verbose", "-b:ü", "/?=x"};
  std::mt19937 random(20261212);
  for (int round = 0; round < 800; ++round) {
    lookup_fixture::Args args;
    for (unsigned n = random() % 7; n > 0; --n) args.push_back(pieces[random() % std::size(pieces)]);
    // The driver leaves DoubleDashRequired as start-up sets it; under the
    // other value the prepared filters do not apply.
    const bool doubleDash = round % 2 == 0;

    lookup_fixture::Start(args);
    DoubleDashRequired = doubleDash;
    lookup_fixture::DriverResults general = lookup_fixture::RunDriverLookups();
    ValidateSyntax(CustomValidation, ParamList, kMandatoryKeywords, true, -1, -1);
    const std::string expected = Outcome(general);

    lookup_fixture::Start(args);
    DoubleDashRequired = doubleDash;
    lookup_fixture::DriverResults prepared;
    PrepareOptionLookups();
    for (std::size_t row = 0; row < kOptionTable.size(); ++row)
      LookUpPreparedOption(row, prepared[row]);
    const TPreparedValidation texts = PreparedValidation();
    ValidateSyntax(CustomValidation, ParamList, kMandatoryKeywords, true, -1, -1, &texts);
    ASSERT_EQ(Outcome(prepared), expected) << "round " << round;
  }
  DoubleDashRequired = true;
}

// The compiled lookup filters are those that a lookup makes for itself in
// the driver's syntax; in any other, a lookup does not take them.
TEST(OptionTable, CompiledFiltersAreWhatTheLookupMakes) {
  for (const bool doubleDash : {true, false}) {
    lookup_fixture::Start({});
    DoubleDashRequired = doubleDash;
    for (std::size_t row = 0; row < kOptionTable.size(); ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row << ", DoubleDashRequired " << doubleDash);
      std::vector<std::string_view> keywords;
      ForEachKeyword(kOptionTable[row].Keywords,
                     [&keywords](std::string_view keyword) { keywords.push_back(keyword); });
      const TKeywordListFilter made =
          KeywordListFilterOf(keywords, ParamSyntaxMode, DoubleDashRequired);
      const TKeywordListFilter& compiled = kOptionKeywordFilters[row];
      const bool applies = compiled.FormMode == ParamSyntaxMode &&
                           compiled.DoubleDashRequired == DoubleDashRequired;
      EXPECT_EQ(applies, doubleDash);
      if (applies) EXPECT_TRUE(compiled == made);
      else EXPECT_FALSE(compiled == made);
    }
  }
  DoubleDashRequired = true;
}

// Any keyword lists: a fixed text and a std::string collect the same.
TEST(OptionTable, FixedTextCollectsAsAString) {
  std::mt19937 random(20261212);
  const std::string alphabet = "aAbB?-\" ,\t";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    TFixedText<4096> fixed;
    std::string info;
    TFixedText<4096> fixedInfo;
    for (int list = 0; list < 6; ++list) {
      std::string keywords;
      for (unsigned n = random() % 12; n > 0; --n) keywords += alphabet[random() % alphabet.size()];
      CollectKeywords(text, keywords);
      CollectKeywordsInto(fixed, keywords);
      ASSERT_EQ(std::string_view(fixed), text) << "round " << round << ", list [" << keywords << "]";
      BuildInfoSwitches(info, text, keywords);
      BuildInfoSwitchesInto(fixedInfo, text, keywords);
      ASSERT_EQ(std::string_view(fixedInfo), info) << "round " << round << ", list [" << keywords << "]";
    }
  }
}

}  // namespace
