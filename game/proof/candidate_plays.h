#pragma once
// The plays the level checker tries: a few moves of the ball between the player's units, then a
// shot. A move is only a name here; where it aims is worked out from the scene at the moment the
// holder is ready to kick (see play_runner.h).
#include <string>
#include <vector>

namespace play_search {

enum class MoveKind {
  PassLeft,      // to the team-mate with the smaller x, at its feet or just beside
  PassRight,     // to the team-mate with the larger x
  ThroughLeft,   // to the left team-mate, 5 to 11 units ahead of it: it runs onto the ball
  ThroughRight,  // the same on the right
  Dribble,       // a short kick to the holder itself, toward the middle of the goal
  Shoot,         // at the widest gap between the opponents and the goal's posts
  ShootLeft,     // inside the left post
  ShootRight,    // inside the right post
};

struct Move {
  MoveKind kind = MoveKind::Shoot;
  // A shot kicked long past the goal line: the ball flies faster, the holder takes longer to
  // line it up (the kick's length sets the allowed angle and the wait before the kick).
  bool hard = false;

  bool isShot() const {
    return kind == MoveKind::Shoot || kind == MoveKind::ShootLeft || kind == MoveKind::ShootRight;
  }
  std::string name() const;  // "pass-left", "shoot-right-hard", ...
};

struct Candidate {
  std::vector<Move> moves;   // the last one is a shot
  std::string name() const;  // the moves' names joined by commas: "pass-left,shoot"
};

// Every candidate with up to `maxMovesBeforeShot` moves before the shot, fewest moves first, and
// in a fixed order within each length, so that "the first candidate that clears a level" is
// always the same one.
std::vector<Candidate> candidatePlays(int maxMovesBeforeShot);

}  // namespace play_search
