/*
 * Runs a second-order filter over samples, in double precision. The factories turn a frequency and
 * a q into coefficients; process() combines them with the last two inputs and outputs, and the two
 * run methods call it over a whole signal.
 */
#include "soundgen/filter.h"

#include <algorithm>
#include <cmath>

namespace qv::soundgen {
namespace {

struct Terms {
  double cosW;
  double alpha;
};

Terms terms(double hz, double q) {
  // Staying below half the sample rate keeps sin(w) positive, and with it alpha, which a stable
  // filter needs.
  const double w = kTwoPi * std::clamp(hz, 1.0, kSampleRate * 0.49) / kSampleRate;
  return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

// Dividing by a0 here spares process() that division.
Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

Biquad Biquad::lowpass(double hz, double q) {
  const auto [c, a] = terms(hz, q);
  return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highpass(double hz, double q) {
  const auto [c, a] = terms(hz, q);
  return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandpass(double hz, double q) {
  const auto [c, a] = terms(hz, q);
  return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

void Biquad::retune(const Biquad& shape) {
  b0_ = shape.b0_;
  b1_ = shape.b1_;
  b2_ = shape.b2_;
  a1_ = shape.a1_;
  a2_ = shape.a2_;
}

float Biquad::process(float in) {
  const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = in;
  y2_ = y1_;
  y1_ = out;
  return static_cast<float>(out);
}

void Biquad::run(Signal& signal) {
  for (float& sample : signal) sample = process(sample);
}

void Biquad::runLooped(Signal& signal) {
  // This pass's output is dropped; only the state it leaves matters.
  for (float sample : signal) process(sample);
  run(signal);
}

}  // namespace qv::soundgen
