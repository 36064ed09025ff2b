#pragma once
// The list of clips the game loads, by the names it plays them under, and the mastering every
// clip gets on its way to disk.

#include <span>
#include <string_view>
#include <vector>

namespace qv::soundgen {

struct Rendered {
  std::vector<float> interleaved;
  int channels = 1;
  [[nodiscard]] std::size_t frames() const {
    return interleaved.size() / static_cast<std::size_t>(channels);
  }
};

struct ClipRecipe {
  std::string_view name;  // the file stem and the game's clip name
  bool loop = false;
  Rendered (*render)() = nullptr;
};

[[nodiscard]] std::span<const ClipRecipe> clipCatalog();
[[nodiscard]] const ClipRecipe* findRecipe(std::string_view name);

// Peak of every mastered clip: headroom for the mixer to sum several at once.
inline constexpr float kPeakDbfs = -3.0f;

// Levels the clip to kPeakDbfs; a one-time clip also gets short fades, so it can neither start
// nor stop on a click. A loop is left unfaded: its end already joins its start.
void master(Rendered& clip, bool loop);

[[nodiscard]] Rendered renderClip(const ClipRecipe& recipe);

}  // namespace qv::soundgen
