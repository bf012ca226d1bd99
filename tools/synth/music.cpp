/*
 * Turns short text patterns into a complete music loop held in one sample buffer. Patterns are cut
 * into step tokens, parseTrack joins them into note events with pitches from a resolver, and
 * renderTrack adds each note to the loop. The arpeggio builds its events straight from the chord
 * table, and drums go from tokens to hits without note events. All layers share the buffer and
 * must use the same step length, or they drift apart. The peak is scaled once, after the last
 * layer is in.
 */
#include "tools/synth/music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace synth {

namespace {

// The result holds views into the text, so the text must outlive them. A '|' separates like a
// space and is not checked against bar lengths: "E5 - |F5" gives "E5", "-", "F5".
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '|')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '|') ++i;
    // Trailing separators leave start equal to i; the test keeps them from adding an empty token.
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

// The space after each copy also parts it from text appended later; without it a closing "." and a
// following "K" would fuse into ".K" and the step count would be short.
std::string repeat(std::string_view bar, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += bar;
    out += ' ';
  }
  return out;
}

enum class Wave { Pulse, Triangle };

// Times are in seconds and sustain is a fraction of the peak level. Attack, decay and release are
// divisors in the envelope, so keep them above zero. Triangle voices ignore duty.
struct Instrument {
  Wave wave;
  double duty;
  double attack, decay, sustain, release;
  double vibratoSemis, vibratoHz, vibratoDelay;
  float gain;
};

// Renders one note into the loop. The release ends exactly at the note's last step, so nothing
// rings past a rest: the silent last step of each pattern is what makes the loop point clean.
void renderNote(Buffer& loop, std::size_t start, std::size_t length, double midi, const Instrument& in) {
  Phase phase;
  Buffer note(length);
  const double lengthSeconds = secondsAt(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = secondsAt(i);
    // The level climbs to 1 during the attack, then falls exponentially towards sustain. Both
    // branches meet at 1. With attack 0.004, decay 0.15 and sustain 0.6, the level at 0.154 s is
    // 0.6 + 0.4 * 0.368, about 0.75.
    double env = t < in.attack ? t / in.attack
                               : in.sustain + (1.0 - in.sustain) * std::exp(-(t - in.attack) / in.decay);
    // Multiplying lets the release cut in at any stage of the envelope: with release 0.02 and 0.01
    // s left, the level is halved. A note shorter than its release never reaches full level.
    env *= std::min(1.0, (lengthSeconds - t) / in.release);
    double bend = 0.0;
    // Counting time from the delay starts the sine at zero, so the pitch doesn't jump when vibrato
    // sets in.
    if (t > in.vibratoDelay) {
      bend = in.vibratoSemis * std::sin(2.0 * kPi * in.vibratoHz * (t - in.vibratoDelay));
    }
    const double ph = phase.advance(midiToHz(midi + bend));
    const float wave = in.wave == Wave::Pulse ? pulse(ph, phase.dt(), in.duty) : triangle(ph);
    note[i] = static_cast<float>(env) * wave;
  }
  mixWrapped(loop, note, start, in.gain);
}

void renderTrack(Buffer& loop, std::size_t stepSamples, const std::vector<NoteEvent>& notes,
                 const Instrument& in) {
  for (const NoteEvent& n : notes) {
    renderNote(loop, static_cast<std::size_t>(n.step) * stepSamples,
               static_cast<std::size_t>(n.steps) * stepSamples, n.midi, in);
  }
}

// Ends every drum hit on a short fade so its last sample is silent.
void closeTail(Buffer& b) { fadeEdges(b, 0.0, 0.01); }

// Uses no noise, so every kick is identical and renderDrums can render it once and reuse it.
Buffer drumKick() {
  Buffer b(samplesFor(0.2));
  DroppingSine body(160.0, 45.0, 0.03);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = body.next() * decay(secondsAt(i), 0.09);
  closeTail(b);
  return b;
}

// Filtered noise over a half-level 190 Hz tone that is given a shorter decay. The generator is the
// caller's, so each hit carries on from where the last one left it.
Buffer drumSnare(Noise& noise) {
  Buffer b(samplesFor(0.16));
  OnePole crack(1000.0);
  Phase shell;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = secondsAt(i);
    const float tone = static_cast<float>(std::sin(2.0 * kPi * shell.advance(190.0)));
    b[i] = crack.highpass(noise.next()) * decay(t, 0.06) + 0.5f * tone * decay(t, 0.04);
  }
  closeTail(b);
  return b;
}

// Two high-pass stages in series cut the lows more steeply than one. Length and tau alone separate
// the closed hat from the open one.
Buffer drumHat(Noise& noise, double length, double tau) {
  Buffer b(samplesFor(length));
  OnePole first(6000.0), second(6000.0);
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = second.highpass(first.highpass(noise.next())) * decay(secondsAt(i), tau);
  }
  closeTail(b);
  return b;
}

struct DrumKit {
  float kickGain, snareGain, hatGain;
};

// Drum steps: any mix of "K" kick, "S" snare, "h" closed hat, "o" open hat; "." is silence.
void renderDrums(Buffer& loop, std::size_t stepSamples, std::string_view pattern, int bars,
                 const DrumKit& kit, std::uint32_t seed) {
  const std::vector<std::string_view> steps = tokens(pattern);
  // A longer pattern would place hits beyond the loop's end, and a shorter one would leave its
  // tail without drums.
  if (steps.size() != static_cast<std::size_t>(bars * kStepsPerBar)) {
    throw std::invalid_argument("drum pattern has " + std::to_string(steps.size()) + " steps, expected " +
                                std::to_string(bars * kStepsPerBar));
  }
  // Snares and hats draw from this one generator in pattern order, so adding or removing one
  // changes the noise in the hits after it.
  Noise noise(seed);
  const Buffer kick = drumKick();
  for (std::size_t s = 0; s < steps.size(); ++s) {
    // Only a lone "." is a rest; inside a mix such as "K." it reaches the default case and throws.
    if (steps[s] == ".") continue;
    const std::size_t at = s * stepSamples;
    for (char c : steps[s]) {
      switch (c) {
        case 'K':
          mixWrapped(loop, kick, at, kit.kickGain);
          break;
        case 'S':
          mixWrapped(loop, drumSnare(noise), at, kit.snareGain);
          break;
        case 'h':
          mixWrapped(loop, drumHat(noise, 0.05, 0.012), at, kit.hatGain);
          break;
        case 'o':
          mixWrapped(loop, drumHat(noise, 0.16, 0.06), at, kit.hatGain);
          break;
        default:
          throw std::invalid_argument("drum step " + std::to_string(s) + ": unknown hit '" +
                                      std::string(steps[s]) + "'");
      }
    }
  }
}

// Bass and arpeggio follow a chord per bar: "R" root, "F" fifth, "O" octave.
PitchResolver chordRoot(std::vector<double> roots) {
  // The resolver owns the roots. A bar without a root makes at() throw std::out_of_range. With
  // root 45, "F" gives 52 and "O" gives 57.
  return [roots = std::move(roots)](std::string_view token, int bar) {
    const double root = roots.at(static_cast<std::size_t>(bar));
    if (token == "R") return root;
    if (token == "F") return root + 7.0;
    if (token == "O") return root + 12.0;
    throw std::invalid_argument("unknown bass step '" + std::string(token) + "'");
  };
}

// Sixteenth-note arpeggio up each bar's triad and its octave; the loop's very last step rests.
std::vector<NoteEvent> arpeggio(const std::vector<std::array<double, 3>>& chords) {
  std::vector<NoteEvent> out;
  const int total = static_cast<int>(chords.size()) * kStepsPerBar;
  for (int step = 0; step + 1 < total; ++step) {
    const auto& chord = chords[static_cast<std::size_t>(step / kStepsPerBar)];
    // The figure restarts every four steps: {60, 64, 67} plays 60, 64, 67, 72 four times a bar.
    const int i = step % 4;
    out.push_back({step, 1, i == 3 ? chord[0] + 12.0 : chord[static_cast<std::size_t>(i)]});
  }
  return out;
}

const PitchResolver kNoteNames = [](std::string_view token, int) { return noteNameToMidi(token); };

void finishLoop(Buffer& loop) {
  // Gain only: no fade, so the loop point keeps its shape.
  normalisePeak(loop, -3.0);
}

}  // namespace

// Takes a letter, an optional accidental and exactly one octave digit: "G#5" is 12 * 6 + 7 + 1 =
// 80. The octave belongs to the letter, so "B#4" is 72, the same pitch as "C5".
double noteNameToMidi(std::string_view name) {
  static constexpr std::array<int, 7> kFromA{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  auto bad = [&] { return std::invalid_argument("bad note '" + std::string(name) + "'"); };
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw bad();
  int semitone = kFromA[static_cast<std::size_t>(name[0] - 'A')];
  std::size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') {
    semitone += name[i] == '#' ? 1 : -1;
    ++i;
  }
  // The length test comes first, so "C#" is rejected before name[i] would read past its end. It
  // also rejects "C10".
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') throw bad();
  const int octave = name[i] - '0';
  return 12.0 * (octave + 1) + semitone;
}

// "E5 - G5 ." begins with a two-step note at step 0 and a one-step note at step 2.
std::vector<NoteEvent> parseTrack(std::string_view pattern, int bars, const PitchResolver& resolve) {
  const std::vector<std::string_view> steps = tokens(pattern);
  if (steps.size() != static_cast<std::size_t>(bars * kStepsPerBar)) {
    throw std::invalid_argument("pattern has " + std::to_string(steps.size()) + " steps, expected " +
                                std::to_string(bars * kStepsPerBar));
  }
  std::vector<NoteEvent> notes;
  bool sounding = false;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::string_view token = steps[s];
    const int step = static_cast<int>(s);
    // A hold may cross a bar line and keeps the pitch resolved where the note began. sounding is
    // true only after a push, so notes.back() exists here.
    if (token == "-") {
      if (!sounding) throw std::invalid_argument("step " + std::to_string(s) + ": '-' holds no note");
      ++notes.back().steps;
    } else if (token == ".") {
      sounding = false;
    } else {
      notes.push_back({step, 1, resolve(token, step / kStepsPerBar)});
      sounding = true;
    }
  }
  return notes;
}

Buffer menuMusic() {
  constexpr int kBars = 8;
  // 44100 * 60 / 140 / 4 = 4725; at another sample rate the tempo would change.
  constexpr std::size_t kStep = 4725;  // a sixteenth at 140 bpm, exactly
  Buffer loop(kBars * kStepsPerBar * kStep, 0.0f);

  // C  Am  F  G, twice; the second time the tune climbs higher.
  const char* lead =
      "E5 - G5 - C6 - - - G5 - E5 - G5 - - - | A5 - - - G5 - E5 - C5 - - - E5 - - - |"
      "F5 - A5 - C6 - - - A5 - F5 - A5 - - - | G5 - - - F5 - D5 - B4 - - - D5 - - - |"
      "E5 - G5 - C6 - - - D6 - C6 - B5 - - - | C6 - - - A5 - E5 - A5 - B5 - C6 - - - |"
      "A5 - - - F5 - A5 - G5 - - - F5 - E5 - | D5 - - - B4 - D5 - G5 - - - . . . .";
  // One root per bar, an octave below the first note of the same bar's chord; change both tables
  // together.
  const std::vector<double> roots{48, 45, 41, 43, 48, 45, 41, 43};
  const std::vector<std::array<double, 3>> chords{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                                  {60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const std::string bass = repeat("R - . . O - . . R - . . O - R .", kBars);
  const std::string drums =
      repeat("K . h . S . h . K . h K S . h .", kBars - 1) + "K . h . S . h . K . S . S S S .";

  const Instrument leadVoice{Wave::Pulse, 0.25, 0.004, 0.15, 0.6, 0.02, 0.2, 5.5, 0.15, 0.30f};
  // A vibratoDelay of 1e9 seconds is never reached, which turns vibrato off.
  const Instrument bassVoice{Wave::Triangle, 0.5, 0.003, 0.2, 0.8, 0.015, 0.0, 0.0, 1e9, 0.45f};
  const Instrument arpVoice{Wave::Pulse, 0.125, 0.002, 0.05, 0.3, 0.01, 0.0, 0.0, 1e9, 0.10f};

  renderTrack(loop, kStep, parseTrack(lead, kBars, kNoteNames), leadVoice);
  renderTrack(loop, kStep, parseTrack(bass, kBars, chordRoot(roots)), bassVoice);
  renderTrack(loop, kStep, arpeggio(chords), arpVoice);
  renderDrums(loop, kStep, drums, kBars, {0.5f, 0.25f, 0.10f}, 0x6e6e);
  // Scaling comes last because it needs the peak of the full mix. The gains above therefore set
  // the balance between layers, not the final loudness.
  finishLoop(loop);
  return loop;
}

Buffer levelMusic() {
  constexpr int kBars = 8;
  constexpr std::size_t kStep = 4410;  // a sixteenth at 150 bpm, exactly
  Buffer loop(kBars * kStepsPerBar * kStep, 0.0f);

  // Am Am F G, Am Am F E: the E major at the end pulls back into the top.
  const char* lead =
      "A4 - - C5 - - E5 - D5 - C5 - B4 - C5 - | A4 - - - E5 - - - A5 - G5 - E5 - - - |"
      "F5 - - E5 - - C5 - A4 - C5 - F5 - E5 - | D5 - - - B4 - - - G4 - B4 - D5 - G5 - |"
      "A4 - - C5 - - E5 - A5 - G5 - E5 - C5 - | E5 - - - D5 - C5 - B4 - C5 - D5 - E5 - |"
      "F5 - - - A5 - - - G5 - F5 - E5 - D5 - | E5 - - - G#5 - - - B5 - - - . . . .";
  const std::vector<double> roots{45, 45, 41, 43, 45, 45, 41, 40};
  const std::vector<std::array<double, 3>> chords{{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                                                  {57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {52, 56, 59}};
  const std::string bass = repeat("R - R - O - R - R - O - R - O .", kBars);
  // The last hit falls on step 14 of the bar, leaving two steps, 0.2 s, for the 0.16 s snare to
  // end inside the loop.
  const std::string drums =
      repeat("K . h h KS . h . K h K . KS . h h", kBars - 1) + "K . h h KS . h . K . S S KS S S .";

  // The 0.2 s delay equals two steps, so only notes held for three or more get vibrato.
  const Instrument leadVoice{Wave::Pulse, 0.5, 0.003, 0.1, 0.7, 0.02, 0.15, 6.0, 0.2, 0.26f};
  const Instrument bassVoice{Wave::Triangle, 0.5, 0.003, 0.15, 0.85, 0.012, 0.0, 0.0, 1e9, 0.50f};
  const Instrument arpVoice{Wave::Pulse, 0.25, 0.002, 0.04, 0.25, 0.01, 0.0, 0.0, 1e9, 0.08f};

  renderTrack(loop, kStep, parseTrack(lead, kBars, kNoteNames), leadVoice);
  renderTrack(loop, kStep, parseTrack(bass, kBars, chordRoot(roots)), bassVoice);
  renderTrack(loop, kStep, arpeggio(chords), arpVoice);
  renderDrums(loop, kStep, drums, kBars, {0.55f, 0.28f, 0.10f}, 0x1e7e);
  finishLoop(loop);
  return loop;
}

}  // namespace synth
