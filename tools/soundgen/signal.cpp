/*
 * Sample-level arithmetic on mono and stereo buffers: converting units, mixing, shaping and
 * measuring. Stereo mixing splits the gain between two sides and passes each to the growing or the
 * wrapping mono mixer. Functions work in place on the caller's buffer and do not limit the level,
 * so sums may exceed 1.
 */
#include "soundgen/signal.h"

#include <algorithm>
#include <cmath>

namespace qv::soundgen {

std::size_t samplesFor(double seconds) {
  // Zero and negative times give no samples; a negative count cast to the unsigned type would
  // become huge.
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double secondsOf(std::size_t samples) {
  return static_cast<double>(samples) / kSampleRate;
}

float dbToGain(float db) {
  return std::pow(10.0f, db / 20.0f);
}

void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void mixIntoWrapped(Signal& dst, const Signal& src, std::size_t offset, float gain) {
  if (dst.empty()) return;
  // The offset may lie past the end: 250 in a buffer of 100 starts at 50. The empty check above
  // keeps this from dividing by zero.
  std::size_t at = offset % dst.size();
  for (float sample : src) {
    dst[at] += sample * gain;
    if (++at == dst.size()) at = 0;
  }
}

void mixIntoStereo(Stereo& dst, const Signal& src, std::size_t offset, float gain, float pan,
                   bool wrap) {
  // Pan maps to an angle from 0 to 90 degrees. The squares of cosine and sine sum to one, so the
  // centre gives each side about 0.707 of the gain.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  const auto left = static_cast<float>(gain * std::cos(angle));
  const auto right = static_cast<float>(gain * std::sin(angle));
  if (wrap) {
    mixIntoWrapped(dst.left, src, offset, left);
    mixIntoWrapped(dst.right, src, offset, right);
  } else {
    mixInto(dst.left, src, offset, left);
    mixInto(dst.right, src, offset, right);
  }
}

void multiply(Signal& signal, const Signal& envelope) {
  const std::size_t n = std::min(signal.size(), envelope.size());
  for (std::size_t i = 0; i < n; ++i) signal[i] *= envelope[i];
  std::fill(signal.begin() + static_cast<std::ptrdiff_t>(n), signal.end(), 0.0f);
}

void scale(Signal& signal, float gain) {
  for (float& sample : signal) sample *= gain;
}

float peak(const Signal& signal) {
  float highest = 0.0f;
  for (float sample : signal) highest = std::max(highest, std::abs(sample));
  return highest;
}

float peak(const Stereo& signal) {
  return std::max(peak(signal.left), peak(signal.right));
}

void fadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds) {
  const std::size_t n = signal.size();
  const std::size_t in = std::min(samplesFor(fadeInSeconds), n);
  const std::size_t out = std::min(samplesFor(fadeOutSeconds), n);
  for (std::size_t i = 0; i < in; ++i) {
    signal[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
  }
  for (std::size_t i = 0; i < out; ++i) {
    // Counts back from the last sample, which becomes exactly zero; the fallback divisor covers a
    // one-sample fade.
    const double t = static_cast<double>(i) / (out > 1 ? out - 1 : 1);
    signal[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * t));
  }
}

}  // namespace qv::soundgen
