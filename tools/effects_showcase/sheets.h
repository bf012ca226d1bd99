#pragma once
// The six sprite sheets of the effects showcase: kFrames frames of kFrameSize pixels in one row,
// drawn in code (fx_sheets writes them as PNG at build time; the showcase reads those files).
#include <cstdint>
#include <string>
#include <vector>

namespace fx {

inline constexpr int kFrames = 8;
inline constexpr int kFrameSize = 64;

struct Effect {
  const char* name;   // "jump": sheet "SPRITES/jump.png", sound "SOUND/FxJump"
  const char* sound;  // resource path of its sound
  const char* label;  // what the showcase calls it
};
inline constexpr Effect kEffects[6] = {
    {"jump", "SOUND/FxJump", "Jump"},
    {"explosion", "SOUND/FxExplosion", "Explosion"},
    {"coin", "SOUND/FxCoin", "Coin"},
    {"powerup", "SOUND/FxPowerUp", "Power-up"},
    {"gameover", "SOUND/FxGameOver", "Game over"},
    {"laser", "SOUND/FxLaser", "Laser"},
};

// RGBA, rows top to bottom, kFrames * kFrameSize wide and kFrameSize high.
std::vector<uint8_t> drawSheet(int effect);

}  // namespace fx
