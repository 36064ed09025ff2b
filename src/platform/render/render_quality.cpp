/*
 * Defines the settings behind each quality step and the rules for choosing one. A stored number
 * becomes a GraphicsChoice, which either names a fixed step or leaves the start to a guess from
 * the renderer's name and the core count. Several conversions cast between enum values and
 * indices, so the order of both enums and of the name table must stay in agreement.
 */
#include "platform/render/render_quality.h"

#include <sched.h>
#include <algorithm>
#include <array>

#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

namespace qv::render {
namespace {

// Indexed by the RenderQuality value, in both directions: qualityName reads by it and
// qualityFromName turns the index back into it.
constexpr std::array<std::string_view, kQualityLevels> kNames{"Low", "Medium", "High"};

bool containsNoCase(std::string_view text, std::string_view word) {
  const auto it =
      std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
      });
  return it != text.end();
}

}  // namespace

// The values are positional, in the order QualityProfile declares its members, so a member
// inserted there shifts them here. Medium's 0.7 on each axis leaves 0.7 x 0.7 = 0.49 of the
// pixels. A value outside the enum gets the High profile.
QualityProfile profileFor(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::low:
      // The world at full size (crisp, and no stretching pass), paid for by cheap pixels.
      return {1.0F, 0, false, true, 0.8F, 0.0F, false};
    case RenderQuality::medium:
      return {0.7F, 1024, false, true, 0.9F, 0.6F, true};
    case RenderQuality::high:
      break;
  }
  return {1.0F, 2048, true, false, 1.0F, 1.0F, true};
}

std::string_view qualityName(RenderQuality quality) {
  return kNames[static_cast<std::size_t>(quality)];
}

std::optional<RenderQuality> qualityFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    // Equal length plus containment means equality apart from case: "HIGH" matches, "Highest" does
    // not.
    if (name.size() == kNames[i].size() && containsNoCase(name, kNames[i])) {
      return static_cast<RenderQuality>(i);
    }
  }
  return std::nullopt;
}

// Low stays Low, just as stepUp keeps High, so an unchanged result marks the end of the ladder.
RenderQuality stepDown(RenderQuality quality) {
  return quality == RenderQuality::high ? RenderQuality::medium : RenderQuality::low;
}

RenderQuality stepUp(RenderQuality quality) {
  return quality == RenderQuality::low ? RenderQuality::medium : RenderQuality::high;
}

// Only names of known software renderers consult the core count: 8 or more give High, 4 to 7
// Medium, fewer Low.
RenderQuality guessQuality(std::string_view rendererName, unsigned cores) {
  const bool software =
      containsNoCase(rendererName, "llvmpipe") || containsNoCase(rendererName, "softpipe") ||
      containsNoCase(rendererName, "swiftshader") || containsNoCase(rendererName, "software");
  if (!software) return RenderQuality::high;
  if (cores >= 8) return RenderQuality::high;
  return cores >= 4 ? RenderQuality::medium : RenderQuality::low;
}

}  // namespace qv::render

namespace qv::render {

GraphicsChoice graphicsChoiceFromStored(int stored) {
  return stored >= 1 && stored <= 3 ? static_cast<GraphicsChoice>(stored)
                                    : GraphicsChoice::automatic;
}

std::string_view graphicsChoiceName(GraphicsChoice choice) {
  if (const auto fixed = fixedQuality(choice)) return qualityName(*fixed);
  return "Auto";
}

RenderQuality startingQuality(GraphicsChoice choice, bool adaptive, std::string_view rendererName,
                              unsigned cores) {
  // A fixed choice wins even when adaptive is set.
  if (const auto fixed = fixedQuality(choice)) return *fixed;
  return adaptive ? guessQuality(rendererName, cores) : RenderQuality::high;
}

std::optional<RenderQuality> fixedQuality(GraphicsChoice choice) {
  if (choice == GraphicsChoice::automatic) return std::nullopt;
  // The choices sit one above the steps because 0 is automatic: medium is 2 here and 1 in
  // RenderQuality.
  return static_cast<RenderQuality>(static_cast<int>(choice) - 1);
}

unsigned drawingThreads() {
  // hardware_concurrency may return 0 when the count is unknown.
  unsigned cores = std::max(1U, std::thread::hardware_concurrency());
#ifndef __EMSCRIPTEN__  // a page has no affinity mask: the browser's core count is all it says
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    cores = std::max(1, CPU_COUNT(&set));
  }
#endif
  if (const char* threads = std::getenv("LP_NUM_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(threads, &end, 10);
    // The variable can only lower the count: with 8 cores, "4" gives 4 and "16" leaves 8. Text
    // without a leading number, zero and negatives are ignored.
    if (end != threads && n > 0) cores = std::min(cores, static_cast<unsigned>(n));
  }
  return cores;
}

}  // namespace qv::render
