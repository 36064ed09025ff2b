/*
 * Lists the game's sound clips by name and renders them on demand. A recipe's function synthesises
 * the samples, mono or stereo brings them into one interleaved layout, and master then fades and
 * levels them in place. Finding a recipe costs no synthesis, since the table holds functions and
 * not samples.
 */
#include "soundgen/catalog.h"

#include "soundgen/recipes.h"

#include <algorithm>
#include <cmath>

namespace qv::soundgen {
namespace {

Rendered mono(Signal signal) {
  return Rendered{std::move(signal), 1};
}

// Frame i lands at 2i and 2i + 1, left first, so the right channel must be as long as the left.
Rendered stereo(const Stereo& signal) {
  Rendered out{std::vector<float>(signal.size() * 2), 2};
  for (std::size_t i = 0; i < signal.size(); ++i) {
    out.interleaved[2 * i] = signal.left[i];
    out.interleaved[2 * i + 1] = signal.right[i];
  }
  return out;
}

constexpr ClipRecipe kCatalog[] = {
    {"click", false, [] { return mono(makeClick()); }},
    {"coin", false, [] { return mono(makeCoin()); }},
    {"unlock", false, [] { return mono(makeUnlock()); }},
    {"purchase", false, [] { return mono(makePurchase()); }},
    {"error", false, [] { return mono(makeError()); }},
    {"splash", false, [] { return mono(makeSplash()); }},
    {"menu_music", true, [] { return stereo(makeMenuMusic()); }},
    {"gameplay_music", true, [] { return stereo(makeGameplayMusic()); }},
    {"whistle1", false, [] { return mono(makeWhistle(1)); }},
    {"whistle2", false, [] { return mono(makeWhistle(2)); }},
    {"whistle3", false, [] { return mono(makeWhistle(3)); }},
    {"voice1", false, [] { return mono(makeVoice(1)); }},
    {"voice2", false, [] { return mono(makeVoice(2)); }},
    {"voice3", false, [] { return mono(makeVoice(3)); }},
    {"level_complete", false, [] { return mono(makeLevelComplete()); }},
    {"level_failed", false, [] { return mono(makeLevelFailed()); }},
    {"engine_loop", true, [] { return mono(makeEngineLoop()); }},
    {"collision_thump", false, [] { return mono(makeCollisionThump()); }},
    {"tyre_squeal", true, [] { return mono(makeTyreSqueal()); }},
    {"parking_beep", false, [] { return mono(makeParkingBeep()); }},
    {"parking_tone", true, [] { return mono(makeParkingTone()); }},
    {"horn", false, [] { return mono(makeHorn()); }},
};

constexpr double kFadeInSeconds = 0.002;
constexpr double kFadeOutSeconds = 0.015;

}  // namespace

std::span<const ClipRecipe> clipCatalog() {
  return kCatalog;
}

const ClipRecipe* findRecipe(std::string_view name) {
  // Names have to be unique, as the first match wins; an unknown name gives nullptr, which the
  // caller must check.
  for (const ClipRecipe& recipe : kCatalog) {
    if (recipe.name == name) return &recipe;
  }
  return nullptr;
}

void master(Rendered& clip, bool loop) {
  const auto channels = static_cast<std::size_t>(clip.channels);
  // A loop keeps its edges, because fading them would make a dip each time it starts over.
  if (!loop) {
    for (std::size_t c = 0; c < channels; ++c) {
      // fadeEdges gets one channel at a time, so each is copied out and back: the right sample of
      // stereo frame 3 is at 3 * 2 + 1 = 7.
      Signal lane(clip.frames());
      for (std::size_t i = 0; i < lane.size(); ++i) lane[i] = clip.interleaved[i * channels + c];
      fadeEdges(lane, kFadeInSeconds, kFadeOutSeconds);
      for (std::size_t i = 0; i < lane.size(); ++i) clip.interleaved[i * channels + c] = lane[i];
    }
  }
  // Measured after the fades, which may have lowered the peak. One gain for both channels keeps
  // the stereo balance, and a silent clip is left alone, which avoids dividing by zero.
  const float highest = peak(clip.interleaved);
  if (highest > 0.0f) scale(clip.interleaved, dbToGain(kPeakDbfs) / highest);
}

Rendered renderClip(const ClipRecipe& recipe) {
  Rendered clip = recipe.render();
  master(clip, recipe.loop);
  return clip;
}

}  // namespace qv::soundgen
