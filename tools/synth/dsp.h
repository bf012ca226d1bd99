#pragma once
// Small building blocks for the sound synthesiser: noise, filters, oscillators, envelopes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

std::size_t samplesFor(double seconds);
double secondsAt(std::size_t sample);
double dbToGain(double db);
double midiToHz(double note);

// xorshift32: the same sequence on every machine and compiler, unlike <random>'s distributions.
class Noise {
 public:
  explicit Noise(std::uint32_t seed);
  float next();  // uniform in [-1, 1)

 private:
  std::uint32_t state_;
};

// One-pole smoother: a gentle lowpass, and the matching highpass as input minus lowpass.
class OnePole {
 public:
  explicit OnePole(double cutoffHz = 1000.0) { setCutoff(cutoffHz); }
  void setCutoff(double hz);
  float lowpass(float x);
  float highpass(float x) { return x - lowpass(x); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps every sample,
// which the whooshes and swells rely on.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  Svf(double hz = 1000.0, double q = 0.707) { set(hz, q); }
  void set(double hz, double q);
  Out process(float x);
  // Band output scaled to unity gain at the centre, so Q changes the width, not the level.
  float band(float x) { return process(x).band * k_; }

 private:
  float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Band-limited pulse (PolyBLEP) with its DC removed; phase in [0, 1), dt = hz / rate.
float pulse(double phase, double dt, double duty);
// Triangle that starts at zero and rises, so a note's first sample is silent.
float triangle(double phase);

// Phase accumulator for oscillators whose pitch changes every sample.
class Phase {
 public:
  // Returns the phase for this sample, then advances by hz.
  double advance(double hz);
  double dt() const { return dt_; }

 private:
  double phase_ = 0.0;
  double dt_ = 0.0;
};

// Sine whose pitch falls from `fromHz` to `toHz` with time constant `tau`: the body of every thump.
class DroppingSine {
 public:
  DroppingSine(double fromHz, double toHz, double tau) : from_(fromHz), to_(toHz), tau_(tau) {}
  float next();

 private:
  double from_, to_, tau_;
  std::size_t n_ = 0;
  Phase phase_;
};

float decay(double t, double tau);
// 0 at t = 0, 1 at `rise`, back to 0 at `length`, smooth at both ends.
float swell(double t, double rise, double length);

// Raised-cosine fades on both ends so a clip never starts or stops with a click.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);
float peakOf(const Buffer& b);
// Scales the clip so its loudest sample sits at `peakDb` dBFS.
void normalisePeak(Buffer& b, double peakDb);
// Adds `src` × gain into `dst` starting at `offset`; samples past the end wrap to the start,
// which is how the music loops keep tails continuous across the loop point.
void mixWrapped(Buffer& dst, const Buffer& src, std::size_t offset, float gain);

}  // namespace synth
