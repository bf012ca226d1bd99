#pragma once
// How well the camera frames a play, tallied frame by frame over a run: the holder's figure
// height on screen, whether the holder is wholly on screen and low enough to leave the play ahead
// in view, how much of the frame is sky, whether every team-mate is on screen or marked at the
// screen's edge, and whether the score, gold and pause boxes keep off the goal mouth and the
// units. `--stats` prints the tally; the framing test holds it to its targets at every shape.
#include <string>
#include <vector>

namespace engine {
class World;
}

class FramingMeter {
 public:
  // The band of the screen's height the holder's box should stay in.
  static constexpr float LOW_BAND_FROM = 0.15f;
  static constexpr float LOW_BAND_TO = 0.85f;

  struct Figures {
    long frames = 0;                 // frames of a running play (a unit holds the ball or it flies)
    long holderFrames = 0;           // of those, frames with a holder
    double holderHeightPx = 0.0;     // median
    double holderHeightShare = 0.0;  // median, of the screen height
    double holderShown = 1.0;        // shares of the frames, 0..1
    double holderLow = 1.0;
    double sky = 0.0;  // mean share of the frame above the horizon
    double matesShown = 1.0;
    double hudClear = 1.0;
  };

  // Looks at the level scene in `world` as a screen of `w` x `h` pixels shows it now; frames
  // outside a running play (and scenes without a ball) are not counted.
  void sample(const engine::World& world, int w, int h);
  Figures figures() const;
  // "framing: holder height median 52.0 px (7.2 %), holder shown 100 %, ..."; empty when no
  // frame was counted.
  std::string line() const;
  void clear() { *this = FramingMeter(); }

 private:
  std::vector<float> _heightsPx;
  std::vector<float> _heightShares;
  long _frames = 0, _holderFrames = 0, _holderShown = 0, _holderLow = 0, _matesShown = 0, _hudClear = 0;
  double _skySum = 0.0;
};
