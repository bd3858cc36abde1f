// The substring index against its plain definition: a query occurs in the
// indexed text when the lower-cased query is found in the lower-cased text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/substring_index.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

char OtherCase(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool PlainContains(std::string_view text, std::string_view query) {
  return Lower(text).find(Lower(query)) != std::string::npos;
}

// Texts grown piece by piece and queried after every piece. A small alphabet
// makes repeats, and so clones of states and edge blocks moved to larger
// ones; the wide one gives the root and some states many edges; spaces cut
// the text into runs, so that the run table settles queries. Each search
// budget takes other paths: none sends every query the runs leave open to
// the automaton, a small one searches a few longer runs first, and a huge one
// never needs the automaton.
TEST(SubstringIndex, AgreesWithThePlainDefinition) {
  struct Alphabet {
    const char* Why;
    std::string Bytes;
  };
  std::string wide;
  for (int b = 1; b < 256; b += 3) wide += static_cast<char>(b);
  const Alphabet alphabets[] = {{"two letters of both cases", "aAbB"},
                                {"letters, space and quotation mark", "abcAB \"-"},
                                {"runs of two letters", "aB  "},
                                {"bytes of every kind", wide}};
  const std::size_t budgets[] = {0, 8, 256, 1 << 20};
  std::mt19937 random(20261212);
  for (const Alphabet& alphabet : alphabets) {
    SCOPED_TRACE(alphabet.Why);
    auto randomText = [&](std::size_t length) {
      std::string text;
      for (std::size_t n = 0; n < length; ++n)
        text += alphabet.Bytes[random() % alphabet.Bytes.size()];
      return text;
    };
    for (std::size_t budget : budgets) {
      SCOPED_TRACE(testing::Message() << "search budget " << budget);
      for (int round = 0; round < 20; ++round) {
        // Regrowth of the text and of the run table too.
        TSubstringIndex index =
            NewSubstringIndex(random() % 64, random() % 2 ? 0 : random() % 2000);
        index.SearchBytes = budget;
        std::string text;
        for (int piece = 0; piece < 60; ++piece) {
          const std::string added = randomText(random() % 17);  // past a word of eight too
          SubstringIndexAppend(index, added);
          text += added;
          for (int query = 0; query < 8; ++query) {
            std::string probe;
            if (query % 2 == 0 && !text.empty()) {
              // A piece of the text itself, in a changed letter case.
              const std::size_t at = random() % text.size();
              probe = text.substr(at, random() % (text.size() - at + 1));
              for (char& c : probe)
                if (random() % 2) c = OtherCase(c);
            } else {
              probe = randomText(random() % 6);
            }
            SubstringIndexPrefetch(index, probe);  // a hint only: it changes no answer
            ASSERT_EQ(SubstringIndexContains(index, probe), PlainContains(text, probe))
                << "round " << round << ", text [" << text << "], query [" << probe << "]";
          }
        }
        if (budget > text.size()) {
          EXPECT_TRUE(index.Automaton.States.empty());
        }
      }
    }
  }
}

// Validation's step: a query, and an item appended when the query is not
// found, mostly the query and a space (added to the run table without a
// second search), sometimes another text, as a quoted item is.
TEST(SubstringIndex, ContainsElseAppendAgreesWithThePlainDefinition) {
  std::mt19937 random(121226);
  const std::string letters = "abAB\"";
  auto randomText = [&](std::size_t length) {
    std::string text;
    for (std::size_t n = 0; n < length; ++n) text += letters[random() % letters.size()];
    return text;
  };
  for (std::size_t budget : {std::size_t{0}, std::size_t{8}, std::size_t{256}}) {
    SCOPED_TRACE(testing::Message() << "search budget " << budget);
    for (int round = 0; round < 40; ++round) {
      TSubstringIndex index = NewSubstringIndex(0);
      index.SearchBytes = budget;
      std::string text;
      for (int step = 0; step < 200; ++step) {
        std::string query = randomText(1 + random() % 5);
        if (step % 3 == 0 && !text.empty()) {
          const std::size_t at = random() % text.size();
          query = text.substr(at, 1 + random() % 4);
          for (char& c : query)
            if (random() % 2) c = OtherCase(c);
        }
        const std::string item = random() % 4 != 0 ? query + " " : "\"" + query + " x\" ";
        const bool expected = PlainContains(text, query);
        ASSERT_EQ(SubstringIndexContainsElseAppend(index, query, item), expected)
            << "round " << round << ", text [" << text << "], query [" << query << "]";
        if (!expected) text += item;
        ASSERT_EQ(index.Text, Lower(text));
      }
    }
  }
}

// Validation's use: distinct items, each followed by a space, asked for
// before they are added. The run table settles every query, so the automaton
// is never made.
TEST(SubstringIndex, DistinctItemsNeedNoAutomaton) {
  TSubstringIndex index = NewSubstringIndex(0);
  std::string text;
  for (int n = 0; n < 20000; ++n) {
    const std::string item = (n % 2 == 0 ? "X" : "x") + std::to_string(n);
    ASSERT_FALSE(SubstringIndexContains(index, item)) << item;
    SubstringIndexAppend(index, item + " ");
    text += item + " ";
  }
  EXPECT_TRUE(SubstringIndexContains(index, "X19999"));
  EXPECT_FALSE(SubstringIndexContains(index, "x20000"));
  EXPECT_TRUE(index.Automaton.States.empty());
  // Queries shorter than many runs, or across two items, are for the
  // automaton.
  EXPECT_TRUE(SubstringIndexContains(index, "x1999"));
  EXPECT_FALSE(index.Automaton.States.empty());
  EXPECT_TRUE(SubstringIndexContains(index, "9 x2"));
  EXPECT_FALSE(SubstringIndexContains(index, "9 x1 "));
}

TEST(SubstringIndex, EmptyTextAndEmptyQuery) {
  TSubstringIndex index = NewSubstringIndex(0);
  EXPECT_TRUE(SubstringIndexContains(index, ""));
  EXPECT_FALSE(SubstringIndexContains(index, "a"));
  SubstringIndexAppend(index, "Ab");
  EXPECT_TRUE(SubstringIndexContains(index, ""));
  EXPECT_TRUE(SubstringIndexContains(index, "aB"));
  EXPECT_FALSE(SubstringIndexContains(index, "ba"));
}

}  // namespace
