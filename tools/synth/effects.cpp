/*
 * Builds short sounds in memory by adding sine, triangle and pulse tones to filtered noise, one
 * sample at a time. Each public function sizes a Buffer from a length in seconds, creates its own
 * oscillators, noise sources and filters, fills the buffer in one pass and ends in finish, which
 * fades the edges and sets the peak. No mutable state is shared between calls, but within a call
 * the oscillators and filters carry state from sample to sample, so the order and number of their
 * steps shape the sound. As the peak is set last, the weights inside an effect only balance its
 * layers against each other.
 */
#include "tools/synth/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

// Every effect peaks at the same level unless it is meant to sit quieter (the softer kicks).
constexpr double kEffectPeakDb = -3.0;

// Fades come before normalising because a fade can lower the loudest sample, so the peak is set on
// what is really left. The fade times are in seconds. The buffer is taken by value, and callers
// move theirs in.
Buffer finish(Buffer b, double peakDb = kEffectPeakDb, double fadeIn = 0.002, double fadeOut = 0.01) {
  fadeEdges(b, fadeIn, fadeOut);
  normalisePeak(b, peakDb);
  return b;
}

// One row of the table in ballKick: times in seconds, pitches in Hz. The rows are filled by
// position, so a field added or moved here must be moved in all of them too.
struct KickShape {
  double length, fromHz, toHz, dropTau, bodyTau;
  double slapHz, slapLevel, slapTau;
  double peakDb;
  std::uint32_t seed;
};

}  // namespace

Buffer uiClick() {
  Buffer b(samplesFor(0.1));
  Noise noise(0xc11c);
  Phase high, higher;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const float tone = static_cast<float>(std::sin(2.0 * kPi * high.advance(1800.0)) +
                                          0.3 * std::sin(2.0 * kPi * higher.advance(3600.0)));
    // The noise has a time constant of 1.5 ms against 6 ms for the tone, so it colours only the
    // very start of the click.
    b[i] = tone * decay(t, 0.006) + 0.5f * noise.next() * decay(t, 0.0015);
  }
  // A fade-in of 0.5 ms replaces the default 2 ms, which would outlast the noise burst's time
  // constant and blunt the attack.
  return finish(std::move(b), kEffectPeakDb, 0.0005, 0.01);
}

Buffer ballKick(int strength) {
  // Harder kicks are deeper, longer and louder, with more leather slap on top.
  static constexpr std::array<KickShape, 3> kShapes{{
      {0.50, 170.0, 48.0, 0.035, 0.14, 1800.0, 0.60, 0.006, -3.0, 0x4b31},
      {0.38, 200.0, 60.0, 0.030, 0.10, 2000.0, 0.45, 0.005, -5.0, 0x4b32},
      {0.26, 240.0, 75.0, 0.025, 0.065, 2200.0, 0.30, 0.004, -7.0, 0x4b33},
  }};
  // Must run before the table lookup: a strength of 0 would turn into a huge index once cast to an
  // unsigned type.
  if (strength < 1 || strength > 3) throw std::invalid_argument("kick strength must be 1, 2 or 3");
  const KickShape& s = kShapes[static_cast<std::size_t>(strength - 1)];

  Buffer b(samplesFor(s.length));
  DroppingSine body(s.fromHz, s.toHz, s.dropTau);
  Noise noise(s.seed);
  Svf slap(s.slapHz, 0.9);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    // The body and the slap have separate decays. For strength 1 the time constants are 0.14 s and
    // 0.006 s, so the slap is heard at the impact and the dropping tone carries the rest.
    b[i] = body.next() * decay(t, s.bodyTau) +
           static_cast<float>(s.slapLevel) * slap.band(noise.next()) * decay(t, s.slapTau);
  }
  // Normalising would cancel any overall gain applied in the loop, so the softer kicks get their
  // lower level here, through peakDb: -3, -5 and -7.
  return finish(std::move(b), s.peakDb, 0.001);
}

// The three bounces share the pitch-drop time, the noise filter and the final peak, and differ in
// length, pitch range, body decay and noise seed.
Buffer ballBounce(int which) {
  struct Shape {
    double length, fromHz, toHz, bodyTau;
    std::uint32_t seed;
  };
  static constexpr std::array<Shape, 3> kShapes{{
      {0.22, 210.0, 110.0, 0.050, 0xba11},
      {0.18, 300.0, 155.0, 0.040, 0xba12},
      {0.26, 150.0, 78.0, 0.060, 0xba13},
  }};
  if (which < 1 || which > 3) throw std::invalid_argument("bounce must be 1, 2 or 3");
  const Shape& s = kShapes[static_cast<std::size_t>(which - 1)];

  Buffer b(samplesFor(s.length));
  DroppingSine body(s.fromHz, s.toHz, 0.015);
  Noise noise(s.seed);
  OnePole rubber(800.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    b[i] = body.next() * decay(t, s.bodyTau) + 0.8f * rubber.lowpass(noise.next()) * decay(t, 0.01);
  }
  return finish(std::move(b), kEffectPeakDb, 0.001);
}

Buffer refereeWhistle() {
  constexpr double kLength = 0.9;
  constexpr double kPitch = 2900.0;
  constexpr double kTrillHz = 28.0;  // the pea rattling in the chamber
  Buffer b(samplesFor(kLength));
  Noise noise(0x3415);
  Svf breath(kPitch, 8.0);
  Phase tone, trill;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const double rattle = std::sin(2.0 * kPi * trill.advance(kTrillHz));
    // The pitch scoops up as the breath builds, then wobbles with the pea.
    const double scoop = 1.0 - 0.07 * std::exp(-t / 0.03);
    // At t = 0 the scoop is 0.93 and the rattle close to zero, so the pitch starts near 2697 Hz.
    // Once the scoop has settled, the rattle swings it 2.5 percent either way, about 2828 to 2973
    // Hz.
    const double hz = kPitch * scoop * (1.0 + 0.025 * rattle);
    // The phase is accumulated because hz changes on every sample; computing sin(2 pi hz t)
    // directly would bend the pitch wrongly. The octave partial doubles the same phase and so
    // stays locked to the tone.
    const double ph = tone.advance(hz);
    const double voice = std::sin(2.0 * kPi * ph) + 0.15 * std::sin(4.0 * kPi * ph);
    // Loudness moves against pitch: a rattle of 1 gives 0.55 and a rattle of -1 gives 1.0.
    const double level = 1.0 - 0.45 * (0.5 + 0.5 * rattle);
    const double attack = std::min(1.0, t / 0.015);
    // A straight ramp over the last 80 ms, down to zero at kLength; before that the min holds it
    // at 1.
    const double release = std::min(1.0, (kLength - t) / 0.08);
    b[i] = static_cast<float>((voice * level + 0.25 * breath.band(noise.next())) * attack * release);
  }
  return finish(std::move(b));
}

Buffer slide(int which) {
  struct Shape {
    double length, rise, lowHz, spanHz, q;
    std::uint32_t seed;
  };
  static constexpr std::array<Shape, 2> kShapes{{
      {0.75, 0.25, 600.0, 1800.0, 1.2, 0x511d},
      {0.55, 0.12, 900.0, 2600.0, 1.5, 0x511e},
  }};
  if (which < 1 || which > 2) throw std::invalid_argument("slide must be 1 or 2");
  const Shape& s = kShapes[static_cast<std::size_t>(which - 1)];

  Buffer b(samplesFor(s.length));
  Noise noise(s.seed);
  Noise grass(s.seed ^ 0xffff);
  Svf hiss;
  OnePole rumble(300.0);
  OnePole flutter(40.0);  // uneven turf: the hiss rises and dips a little
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    // One envelope drives both loudness and brightness. For slide 1, an env of 0 puts the hiss at
    // 600 Hz and an env of 1 puts it at 2400 Hz.
    const float env = swell(t, s.rise, s.length);
    // Louder is brighter, as a body pressing harder into the grass.
    hiss.set(s.lowHz + s.spanHz * env, s.q);
    // Drawn once and fed to both filters, so hiss and rumble come from the same noise. The flutter
    // has its own generator and moves independently of them.
    const float n = noise.next();
    // Low-passing noise at 40 Hz leaves very little of its amplitude, hence the gain of 8 around a
    // resting value of 1.
    const float jitter = 1.0f + 8.0f * flutter.lowpass(grass.next());
    b[i] = env * jitter * (hiss.band(n) + 0.3f * rumble.lowpass(n));
  }
  return finish(std::move(b));
}

Buffer catchBall() {
  Buffer b(samplesFor(0.25));
  DroppingSine thump(160.0, 85.0, 0.02);
  Noise noise(0xca7c);
  OnePole chest(1000.0);
  Phase tick;
  const double tickAt = 0.012;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    float v = thump.next() * decay(t, 0.045) + 0.5f * chest.lowpass(noise.next()) * decay(t, 0.008);
    // The tick's phase starts moving only here, and its decay is timed from tickAt, so it enters
    // as a fresh second contact 12 ms after the thump.
    if (t >= tickAt) {
      v += 0.35f * static_cast<float>(std::sin(2.0 * kPi * tick.advance(3200.0))) * decay(t - tickAt, 0.004);
    }
    b[i] = v;
  }
  return finish(std::move(b), -4.0, 0.001);
}

Buffer eventMiss() {
  // The sad trombone: three steps down a semitone at a time, then a long wobbling last note.
  struct Tone {
    double midi, seconds;
  };
  static constexpr std::array<Tone, 4> kTones{{{67, 0.28}, {66, 0.28}, {65, 0.28}, {64, 0.62}}};
  std::size_t total = 0;
  // Summed note by note with the same samplesFor calls as the loop below. Converting the total
  // seconds in one go could round differently and leave the buffer too short for the last writes.
  for (const Tone& tone : kTones) total += samplesFor(tone.seconds);
  Buffer b(total);

  // Two gentle low-passes in series cut the highs more steeply than one. They live outside the
  // note loop, so their state runs on across notes, while each note starts a new phase.
  OnePole soften1(1200.0), soften2(1200.0);
  std::size_t at = 0;
  for (std::size_t n = 0; n < kTones.size(); ++n) {
    const Tone& tone = kTones[n];
    const bool last = n + 1 == kTones.size();
    const std::size_t length = samplesFor(tone.seconds);
    const double release = last ? 0.25 : 0.06;
    Phase phase;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = secondsAt(i);
      const double sag = -0.25 * t / tone.seconds;  // each note droops as it dies
      // Only the last note wobbles: 5 Hz, growing over 0.3 s to 0.35 of a semitone either way. Sag
      // and wobble are in semitones because they are added before midiToHz.
      const double wobble = last ? 0.35 * std::min(1.0, t / 0.3) * std::sin(2.0 * kPi * 5.0 * t) : 0.0;
      const double hz = midiToHz(tone.midi + sag + wobble);
      const double ph = phase.advance(hz);
      const float raw = triangle(ph) + 0.35f * pulse(ph, phase.dt(), 0.5);
      const double env = std::min(1.0, t / 0.02) * std::min(1.0, (tone.seconds - t) / release);
      // The envelope is applied after the filters. It is zero at the start of a note, which hides
      // what the filters still hold from the note before as well as the phase restart.
      b[at + i] = static_cast<float>(env) * soften2.lowpass(soften1.lowpass(raw));
    }
    at += length;
  }
  return finish(std::move(b));
}

Buffer eventWin() {
  constexpr double kLength = 1.5;
  Buffer b(samplesFor(kLength));

  // Crowd: noise through three vowel-ish bands, each rising and falling on its own slow wave so
  // it sounds like many voices rather than one hiss.
  struct Band {
    double hz, q;
    float level;
  };
  static constexpr std::array<Band, 3> kBands{
      {{500.0, 2.0, 1.0f}, {1100.0, 2.0, 0.8f}, {2400.0, 3.0, 0.45f}}};
  Noise noise(0x90a1);
  std::array<Svf, 3> bands{Svf(kBands[0].hz, kBands[0].q), Svf(kBands[1].hz, kBands[1].q),
                           Svf(kBands[2].hz, kBands[2].q)};
  std::array<Noise, 3> moodNoise{Noise(0x61), Noise(0x62), Noise(0x63)};
  std::array<OnePole, 3> mood{OnePole(6.0), OnePole(6.0), OnePole(6.0)};

  // Fanfare: C5 E5 G5 then a held C6.
  static constexpr std::array<double, 4> kArp{72, 76, 79, 84};
  constexpr double kArpStart = 0.05, kArpStep = 0.09, kHoldEnd = 1.15;
  Phase lead, low;

  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    float crowd = 0.0f;
    // All three bands filter this same noise sample; what makes them move apart is the separate
    // mood noise of each.
    const float n = noise.next();
    for (std::size_t k = 0; k < bands.size(); ++k) {
      // Noise low-passed at 6 Hz is tiny, so it is scaled by 25 around 0.7. The max stops a deep
      // dip from turning into an inverted signal: a mood of -0.03 would give -0.05 and becomes 0.
      const float m = std::max(0.0f, 0.7f + 25.0f * mood[k].lowpass(moodNoise[k].next()));
      crowd += kBands[k].level * m * bands[k].band(n);
    }
    crowd *= swell(t, 0.35, kLength);

    float fanfare = 0.0f;
    if (t >= kArpStart && t < kHoldEnd) {
      const double since = t - kArpStart;
      // At t = 0.2, since is 0.15 and 0.15 / 0.09 truncates to 1, the second note. Later steps are
      // capped at 3, so the last note holds until kHoldEnd.
      const auto note = std::min<std::size_t>(static_cast<std::size_t>(since / kArpStep), kArp.size() - 1);
      // Uses the capped index, so the held note keeps its start at 0.32 s and its attack is not
      // triggered again every 0.09 s.
      const double noteStart = kArpStart + kArpStep * static_cast<double>(note);
      const double hz = midiToHz(kArp[note]);
      const double ph = lead.advance(hz);
      const double lowPh = low.advance(hz * 0.5);
      const float voice = 0.7f * pulse(ph, lead.dt(), 0.25) + 0.5f * triangle(lowPh);
      // Each note ramps up from zero in 4 ms, which covers the jump in pitch, then settles from
      // full level toward 0.6.
      const double noteEnv =
          std::min(1.0, (t - noteStart) / 0.004) * (0.6 + 0.4 * std::exp(-(t - noteStart) / 0.05));
      const double tail = std::min(1.0, (kHoldEnd - t) / 0.3);
      fanfare = static_cast<float>(noteEnv * tail) * voice;
    }
    b[i] = 0.9f * crowd + 0.5f * fanfare;
  }
  return finish(std::move(b), kEffectPeakDb, 0.002, 0.05);
}

Buffer unitDisappear() {
  constexpr double kLength = 0.55;
  Buffer b(samplesFor(kLength));
  Noise noise(0xd15a);
  Svf air;
  Phase sweep;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const double x = t / kLength;
    // The sweep is geometric, so it covers equal musical intervals in equal times: 300 Hz at the
    // start, about 1095 Hz halfway and 4000 Hz at the end. The tone below climbs two octaves the
    // same way, from 400 to 1600 Hz.
    air.set(300.0 * std::pow(4000.0 / 300.0, x), 2.5);
    const float env = swell(t, 0.35, kLength);
    const float tone = static_cast<float>(std::sin(2.0 * kPi * sweep.advance(400.0 * std::pow(4.0, x))));
    b[i] = env * (air.band(noise.next()) + 0.2f * tone);
  }
  return finish(std::move(b));
}

Buffer pang() {
  Buffer b(samplesFor(0.15));
  Noise noise(0xbabe);
  Svf burst(2000.0, 1.0);
  Phase phase;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    // Starts at 1080 Hz and drops to about 511 Hz after 8 ms, closing in on 180 Hz.
    const double hz = 180.0 + 900.0 * std::exp(-t / 0.008);
    const float body = static_cast<float>(std::sin(2.0 * kPi * phase.advance(hz))) * decay(t, 0.03);
    b[i] = body + 0.6f * burst.band(noise.next()) * decay(t, 0.003);
  }
  return finish(std::move(b), kEffectPeakDb, 0.0005);
}

Buffer tackle() {
  constexpr double kLength = 0.4;
  Buffer b(samplesFor(kLength));
  DroppingSine thump(110.0, 55.0, 0.03);
  Noise noise(0x7ac1);
  Noise scatter(0x7ac2);
  OnePole top(2500.0);
  OnePole bottom(300.0);
  Svf body(900.0, 1.5);

  // Crunch: a quick cluster of short noise grains, the studs and the shins, dying away.
  struct Grain {
    double start, length;
    float level;
  };
  std::array<Grain, 14> grains{};
  for (std::size_t g = 0; g < grains.size(); ++g) {
    // Each grain takes three draws from scatter in a fixed order: start, length, level. Changing
    // the order or count of draws reshuffles every grain after it. Draws from -1 to 1 give starts
    // of 0 to 0.12 s and lengths of 6 to 15 ms.
    const double start = 0.12 * (0.5 + 0.5 * scatter.next());
    const double length = 0.006 + 0.0045 * (1.0 + scatter.next());
    // Later grains are weaker. Dividing by 0.15 rather than 0.12 keeps the factor above zero: a
    // grain starting at 0.12 s still gets 0.2.
    const float level = (0.3f + 0.35f * (1.0f + scatter.next())) * static_cast<float>(1.0 - start / 0.15);
    grains[g] = {start, length, level};
  }

  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    float grit = 0.0f;
    for (const Grain& g : grains) {
      if (t >= g.start && t < g.start + g.length) {
        // A half sine over the grain, zero at both ends, so grains begin and stop without a click.
        // Overlapping grains add up.
        grit += g.level * static_cast<float>(std::sin(kPi * (t - g.start) / g.length));
      }
    }
    const float n = noise.next();
    // Subtracting the 300 Hz low-pass from the 2500 Hz one leaves roughly the band between them.
    // Both must be fed the same n for the lows to cancel.
    const float band = top.lowpass(n) - bottom.lowpass(n);
    b[i] = 0.8f * thump.next() * decay(t, 0.07) + grit * band * 2.0f + 0.4f * body.band(n) * decay(t, 0.05);
  }
  return finish(std::move(b), kEffectPeakDb, 0.001);
}

Buffer bannerOut() {
  // The crowd's groan as the ball runs over a line: many voices on an "aww" that sinks, with a
  // soft low horn stepping down under it.
  constexpr double kLength = 0.85;
  Buffer b(samplesFor(kLength));
  Noise noise(0x0a77);
  std::array<Svf, 2> vowel{Svf(800.0, 3.0), Svf(1250.0, 3.5)};
  Noise moodNoise(0x0a78);
  OnePole mood(5.0);
  Phase horn, hornLow;
  OnePole soften(900.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const double x = t / kLength;
    // The vowel sinks from "ah" toward "oh" as the groan dies.
    vowel[0].set(800.0 - 300.0 * x, 3.0);
    vowel[1].set(1250.0 - 450.0 * x, 3.5);
    const float n = noise.next();
    const float m = std::max(0.0f, 0.8f + 20.0f * mood.lowpass(moodNoise.next()));
    const float crowd = m * (vowel[0].band(n) + 0.6f * vowel[1].band(n)) * swell(t, 0.12, kLength);
    const double hz = midiToHz(t < 0.22 ? 55.0 : 50.0);  // G3, then D3
    const double ph = horn.advance(hz), low = hornLow.advance(hz * 0.5);
    // The second factor equals 0.85 + 0.15 = 1.0 at t = 0.22, so the level does not jump when the
    // note changes; it then eases toward 0.85. The horn phases also run on through the change.
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (kLength - t) / 0.3) *
                       (t < 0.22 ? 1.0 : 0.85 + 0.15 * std::exp(-(t - 0.22) / 0.1));
    const float voice = soften.lowpass(pulse(ph, horn.dt(), 0.4) + 0.6f * triangle(low));
    b[i] = 0.8f * crowd + 0.45f * static_cast<float>(env) * voice;
  }
  return finish(std::move(b), kEffectPeakDb, 0.003, 0.08);
}

Buffer bannerTackled() {
  // The crowd's sharp "ooh" as an orc takes the ball, on a heavy low hit: a thump, a crunch of
  // noise and a short stab a semitone apart.
  constexpr double kLength = 0.6;
  Buffer b(samplesFor(kLength));
  DroppingSine thump(95.0, 42.0, 0.05);
  Noise noise(0x7a0c), crowdNoise(0x7a0d);
  OnePole crunchTone(3000.0);
  Svf ooh(520.0, 3.0), oohHigh(980.0, 4.0);
  Phase stabA, stabB;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const float hit = thump.next() * decay(t, 0.09);
    const float crunch = crunchTone.lowpass(noise.next()) * decay(t, 0.025);
    // The two notes lie near 82.4 and 87.3 Hz, so their fundamentals beat about five times a
    // second, which gives the stab its roughness.
    const double a = stabA.advance(midiToHz(40.0)), c = stabB.advance(midiToHz(41.0));  // E2 and F2
    const float stab = (pulse(a, stabA.dt(), 0.3) + pulse(c, stabB.dt(), 0.3)) * 0.5f *
                       static_cast<float>(std::min(1.0, t / 0.005)) * decay(t, 0.12);
    const float n = crowdNoise.next();
    const float crowd = (ooh.band(n) + 0.5f * oohHigh.band(n)) * swell(t, 0.08, kLength);
    b[i] = 1.0f * hit + 0.6f * crunch + 0.35f * stab + 0.7f * crowd;
  }
  return finish(std::move(b), kEffectPeakDb, 0.001, 0.06);
}

}  // namespace synth
