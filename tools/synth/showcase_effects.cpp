#include "tools/synth/showcase_effects.h"

#include <cmath>

namespace synth {

namespace {

constexpr double kPeakDb = -3.0;

Buffer done(Buffer b) {
  fadeEdges(b, 0.002, 0.02);
  normalisePeak(b, kPeakDb);
  return b;
}

// A square-ish voice whose pitch follows `hzAt(t)`, with an envelope `level(t)`.
template <class Hz, class Level>
Buffer voice(double seconds, double duty, Hz hzAt, Level level) {
  Buffer b(samplesFor(seconds));
  Phase phase;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const double p = phase.advance(hzAt(t));
    b[i] = pulse(p, phase.dt(), duty) * static_cast<float>(level(t));
  }
  return b;
}

}  // namespace

Buffer fxJump() {
  // A quick upward sweep.
  return done(voice(
      0.25, 0.5, [](double t) { return 220.0 + 900.0 * t / 0.25; }, [](double t) { return decay(t, 0.12); }));
}

Buffer fxExplosion() {
  // Low rumbling noise that darkens as it dies.
  Buffer b(samplesFor(0.9));
  Noise noise(0xb00e);
  Svf low(1200.0, 0.8);
  DroppingSine thump(90.0, 35.0, 0.15);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    low.set(1400.0 * std::exp(-t / 0.35) + 120.0, 0.8);
    b[i] = low.process(noise.next()).low * decay(t, 0.3) + 0.7f * thump.next() * decay(t, 0.2);
  }
  return done(std::move(b));
}

Buffer fxCoin() {
  // Two bright notes, the second a fourth above.
  return done(voice(
      0.35, 0.25, [](double t) { return t < 0.07 ? midiToHz(83) : midiToHz(88); },
      [](double t) { return t < 0.07 ? 0.8 : decay(t - 0.07, 0.1); }));
}

Buffer fxPowerUp() {
  // A rising arpeggio, faster and faster.
  static const int kNotes[] = {60, 64, 67, 72, 76, 79, 84};
  return done(voice(
      0.6, 0.5,
      [](double t) {
        const int step = static_cast<int>(t / 0.6 * 7.0);
        return midiToHz(kNotes[step < 0 ? 0 : step > 6 ? 6 : step]);
      },
      [](double t) { return 0.9 * decay(t, 0.5); }));
}

Buffer fxGameOver() {
  // A falling three-note phrase that slows to a stop.
  static const int kNotes[] = {67, 63, 60, 55};
  return done(voice(
      1.2, 0.5,
      [](double t) {
        const int step = static_cast<int>(t / 0.3);
        return midiToHz(kNotes[step > 3 ? 3 : step]) * (1.0 - 0.05 * std::sin(2.0 * kPi * 6.0 * t));
      },
      [](double t) { return t < 0.9 ? 0.8 : decay(t - 0.9, 0.12); }));
}

Buffer fxLaser() {
  // A fast downward zap.
  return done(voice(
      0.3, 0.3, [](double t) { return 1800.0 * std::exp(-t / 0.07) + 150.0; },
      [](double t) { return decay(t, 0.15); }));
}

}  // namespace synth
