/*
 * Turns seconds, decibels and note numbers into sample counts, gains and frequencies, and makes,
 * filters and shapes sound one sample at a time. The noise source, the filters and the phase
 * counters keep state between calls, so each stream needs its own object and one call per sample.
 * The waveform functions hold no state: Phase supplies the position and step that pulse reads. The
 * buffer functions work in place on a whole clip.
 */
#include "tools/synth/dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {

std::size_t samplesFor(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double secondsAt(std::size_t sample) { return static_cast<double>(sample) / kSampleRate; }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Xorshift turns zero into zero, so a zero seed would repeat one value for good; a fixed non-zero
// state replaces it.
Noise::Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9e3779b9u : seed) {}

float Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly: 0 gives -1, and 16777215 gives just under 1.
  return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

void OnePole::setCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate)); }

float OnePole::lowpass(float x) {
  y_ += a_ * (x - y_);
  return y_;
}

void Svf::set(double hz, double q) {
  // tan() runs off to infinity at half the sample rate, so the cutoff is held to 19845 Hz at most.
  hz = std::clamp(hz, 10.0, 0.45 * kSampleRate);
  const double g = std::tan(kPi * hz / kSampleRate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  k_ = static_cast<float>(k);
  a1_ = static_cast<float>(a1);
  a2_ = static_cast<float>(g * a1);
  a3_ = static_cast<float>(g * g * a1);
}

Svf::Out Svf::process(float x) {
  const float v3 = x - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  return {v2, v1, x - k_ * v1 - v2};
}

namespace {
// Correction for a jump at phase 0, spread over one step on either side: it climbs towards +1 just
// before the jump, restarts at -1 just after it, and is zero elsewhere.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float pulse(double phase, double dt, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += polyBlep(phase, dt);
  double falling = phase + (1.0 - duty);
  if (falling >= 1.0) falling -= 1.0;
  v -= polyBlep(falling, dt);
  // The mean of the raw wave is 2 * duty - 1: at duty 0.25 that is -0.5, so the levels become 1.5
  // and -0.5.
  return static_cast<float>(v - (2.0 * duty - 1.0));
}

float triangle(double phase) {
  if (phase < 0.25) return static_cast<float>(4.0 * phase);
  if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
  return static_cast<float>(4.0 * phase - 4.0);
}

double Phase::advance(double hz) {
  const double now = phase_;
  dt_ = hz / kSampleRate;
  phase_ += dt_;
  phase_ -= std::floor(phase_);
  return now;
}

float DroppingSine::next() {
  const double t = secondsAt(n_++);
  const double hz = to_ + (from_ - to_) * std::exp(-t / tau_);
  return static_cast<float>(std::sin(2.0 * kPi * phase_.advance(hz)));
}

float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }

float swell(double t, double rise, double length) {
  if (t <= 0.0 || t >= length) return 0.0f;
  if (t < rise) {
    const double s = std::sin(0.5 * kPi * t / rise);
    return static_cast<float>(s * s);
  }
  const double c = std::cos(0.5 * kPi * (t - rise) / (length - rise));
  return static_cast<float>(c * c);
}

void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(samplesFor(inSeconds), b.size());
  const std::size_t out = std::min(samplesFor(outSeconds), b.size());
  for (std::size_t i = 0; i < in; ++i) {
    b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / in));
  }
  for (std::size_t i = 0; i < out; ++i) {
    // i counts back from the last sample, which lands on exactly zero.
    b[b.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / out));
  }
}

float peakOf(const Buffer& b) {
  float peak = 0.0f;
  for (float v : b) peak = std::max(peak, std::abs(v));
  return peak;
}

void normalisePeak(Buffer& b, double peakDb) {
  const float peak = peakOf(b);
  // A silent clip has no peak to scale by; dividing would give infinity.
  if (peak <= 0.0f) return;
  const float gain = static_cast<float>(dbToGain(peakDb)) / peak;
  for (float& v : b) v *= gain;
}

void mixWrapped(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  if (dst.empty()) return;
  // With 10 samples in dst and offset 8, four source samples land at 8, 9, 0 and 1.
  std::size_t at = offset % dst.size();
  for (float v : src) {
    dst[at] += v * gain;
    if (++at == dst.size()) at = 0;
  }
}

}  // namespace synth
