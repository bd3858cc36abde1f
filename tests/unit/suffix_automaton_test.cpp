// The suffix automaton against its plain definition: a query occurs in the
// text when the lower-cased query is found in the lower-cased text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/suffix_automaton.h"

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

// Texts grown piece by piece and queried after every piece. A small alphabet
// makes repeats, and so clones of states; the wide one gives the root and
// some states many edges.
TEST(SuffixAutomaton, AgreesWithThePlainDefinition) {
  std::string wide;
  for (int b = 1; b < 256; b += 3) wide += static_cast<char>(b);
  const std::string alphabets[] = {"aAbB", "abcAB \"-", "aB  ", wide};
  std::mt19937 random(20261212);
  for (const std::string& alphabet : alphabets) {
    auto randomText = [&](std::size_t length) {
      std::string text;
      for (std::size_t n = 0; n < length; ++n) text += alphabet[random() % alphabet.size()];
      return text;
    };
    for (int round = 0; round < 20; ++round) {
      TSuffixAutomaton automaton;
      std::string text;
      for (int piece = 0; piece < 60; ++piece) {
        const std::string added = randomText(random() % 17);
        SuffixAutomatonAppend(automaton, added);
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
          ASSERT_EQ(SuffixAutomatonContains(automaton, probe),
                    Lower(text).find(Lower(probe)) != std::string::npos)
              << "text [" << text << "], query [" << probe << "]";
        }
      }
    }
  }
}

}  // namespace
