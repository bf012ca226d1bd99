#pragma once
// The six arcade effects of the effects showcase (tools/effects_showcase), one per number key:
// jump, explosion, coin, power-up, game over and laser. Not used by the game.
#include "tools/synth/dsp.h"

namespace synth {

Buffer fxJump();
Buffer fxExplosion();
Buffer fxCoin();
Buffer fxPowerUp();
Buffer fxGameOver();
Buffer fxLaser();

}  // namespace synth
