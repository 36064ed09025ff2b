#pragma once
// Sung vowels for the voice-over stand-ins: a buzzing glottal source shaped by three formant
// resonators that glide from one vowel to the next. No words, just cheerful "la"s and "yay"s.

#include "soundgen/signal.h"

#include <cstdint>
#include <vector>

namespace qv::soundgen {

enum class Vowel { a, e, i, o, u };

struct Syllable {
  Vowel from = Vowel::a;
  Vowel to = Vowel::a;  // the vowel glides to this one over the syllable
  double seconds = 0.3;
  double startHz = 300.0;
  double endHz = 300.0;
  float level = 1.0f;
};

// The syllables in a row, each with its own soft onset and end.
[[nodiscard]] Signal sing(const std::vector<Syllable>& syllables, std::uint32_t seed);

}  // namespace qv::soundgen
