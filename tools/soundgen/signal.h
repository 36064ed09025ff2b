#pragma once
// Sample buffers of the sound generator: mono float signals at the game's rate, stereo pairs,
// and the small helpers every recipe uses to lay one sound over another.

#include <cstddef>
#include <vector>

namespace qv::soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

struct Stereo {
  Signal left;
  Signal right;
  [[nodiscard]] std::size_t size() const { return left.size(); }
};

[[nodiscard]] std::size_t samplesFor(double seconds);
[[nodiscard]] double secondsOf(std::size_t samples);
[[nodiscard]] float dbToGain(float db);

// Adds `src * gain` into `dst` from `offset`; `dst` grows when `src` runs past its end.
void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain = 1.0f);
// As mixInto, but what runs past the end wraps to the start: how loops stay seamless.
void mixIntoWrapped(Signal& dst, const Signal& src, std::size_t offset, float gain = 1.0f);
// Constant-power pan: -1 is hard left, +1 hard right.
void mixIntoStereo(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan,
                   bool wrap);

void multiply(Signal& signal, const Signal& envelope);
void scale(Signal& signal, float gain);
[[nodiscard]] float peak(const Signal& signal);
[[nodiscard]] float peak(const Stereo& signal);
// Raised-cosine fades so a clip never starts or stops on a jump.
void fadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds);

}  // namespace qv::soundgen
