/*
 * Builds the list of plays for a search to try, each a chain of build-up moves closed by a single
 * shot. candidatePlays calls extend once per length, and extend grows one shared prefix
 * recursively and copies it out once for each shot. The name methods turn the moves into the
 * comma-joined text that identifies a play.
 */
#include "game/proof/candidate_plays.h"

namespace play_search {

namespace {

const MoveKind kBuildUps[] = {MoveKind::PassLeft, MoveKind::PassRight, MoveKind::ThroughLeft,
                              MoveKind::ThroughRight, MoveKind::Dribble};

// Plain shots first: they kick sooner and leave the opponents less time.
const Move kShots[] = {
    {MoveKind::Shoot, false}, {MoveKind::ShootLeft, false}, {MoveKind::ShootRight, false},
    {MoveKind::Shoot, true},  {MoveKind::ShootLeft, true},  {MoveKind::ShootRight, true},
};

// Depth-first: each call adds a build-up move, recurses and takes it off again, so the prefix
// returns to its caller unchanged. Each full prefix yields six candidates, so n moves give 5^n * 6
// plays: 6, 30 and 150 for n = 0, 1 and 2.
void extend(std::vector<Move>& prefix, int movesLeft, std::vector<Candidate>& out) {
  if (movesLeft == 0) {
    for (const Move& shot : kShots) {
      Candidate c;
      c.moves = prefix;
      c.moves.push_back(shot);
      out.push_back(std::move(c));
    }
    return;
  }
  for (MoveKind k : kBuildUps) {
    prefix.push_back(Move{k, false});
    extend(prefix, movesLeft - 1, out);
    prefix.pop_back();
  }
}

}  // namespace

std::string Move::name() const {
  std::string n;
  switch (kind) {
    case MoveKind::PassLeft:
      n = "pass-left";
      break;
    case MoveKind::PassRight:
      n = "pass-right";
      break;
    case MoveKind::ThroughLeft:
      n = "through-left";
      break;
    case MoveKind::ThroughRight:
      n = "through-right";
      break;
    case MoveKind::Dribble:
      n = "dribble";
      break;
    case MoveKind::Shoot:
      n = "shoot";
      break;
    case MoveKind::ShootLeft:
      n = "shoot-left";
      break;
    case MoveKind::ShootRight:
      n = "shoot-right";
      break;
  }
  if (hard) n += "-hard";
  return n;
}

std::string Candidate::name() const {
  std::string n;
  for (const Move& m : moves) {
    if (!n.empty()) n += ',';
    n += m.name();
  }
  return n;
}

std::vector<Candidate> candidatePlays(int maxMovesBeforeShot) {
  std::vector<Candidate> out;
  std::vector<Move> prefix;
  // A separate walk per length keeps shorter plays first; a negative maximum gives an empty list.
  for (int n = 0; n <= maxMovesBeforeShot; ++n) extend(prefix, n, out);
  return out;
}

}  // namespace play_search
