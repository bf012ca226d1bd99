#pragma once
// The two music loops, written as tiny tracker patterns and rendered as seamless loops.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/dsp.h"

namespace synth {

inline constexpr int kStepsPerBar = 16;  // one step is a sixteenth note

struct NoteEvent {
  int step;   // first step of the note
  int steps;  // how many steps it sounds
  double midi;
};

// Turns a pitch token into a MIDI note; `bar` lets a pattern follow the chords.
using PitchResolver = std::function<double(std::string_view token, int bar)>;

// One token per step, separated by spaces: a pitch starts a note, "-" holds it, "." rests.
// Throws std::invalid_argument naming the token if the pattern is malformed or is not exactly
// `bars` bars long.
std::vector<NoteEvent> parseTrack(std::string_view pattern, int bars, const PitchResolver& resolve);

// "C4" is 60; sharps as "#", flats as "b". Throws std::invalid_argument on anything else.
double noteNameToMidi(std::string_view name);

// The home screen's tune: 140 bpm, C major, 8 bars.
Buffer menuMusic();
// The level's tune: 150 bpm, A minor, 8 bars, four on the floor.
Buffer levelMusic();

}  // namespace synth
