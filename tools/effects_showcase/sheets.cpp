/*
 * Draws the effects' sprite sheets by formula, with no image files as input. drawSheet picks one
 * drawing function by the effect's number and calls it for each pixel of each frame with the frame
 * number and a point in -1..1. The function returns a colour whose alpha comes from cover(), a
 * soft edge about one pixel wide, and blend() writes it into the RGBA sheet. Distances are
 * multiplied by 32, half the frame size of 64, to turn them into the pixels that cover() expects.
 */
#include "tools/effects_showcase/sheets.h"

#include <algorithm>
#include <cmath>

namespace fx {

namespace {

// Straight colour, with channels meant for 0 to 1. The drawing functions may go outside that
// range, as explosion does in the corners, because blend() clamps.
struct Rgba {
  float r, g, b, a;
};

// Coverage of a shape edge at signed distance d (negative inside), one pixel soft.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

void blend(std::vector<uint8_t>& px, int x, int y, Rgba c) {
  if (c.a <= 0.0f) return;
  // A row spans all the frames, 8 * 64 = 512 pixels, so x counts across the whole sheet: x 64, y 1
  // is byte (512 + 64) * 4 = 2304.
  uint8_t* p = &px[(static_cast<size_t>(y) * kFrames * kFrameSize + static_cast<size_t>(x)) * 4];
  // "Over" with straight (not premultiplied) colour: a shape on a clear pixel keeps its colour.
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  const float dst[4] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  const float outA = a + dst[3] * (1.0f - a);
  // Dividing by the resulting alpha takes the weighting out of the colours again; the test avoids
  // a division by zero.
  const float k = outA > 0.0f ? 1.0f / outA : 0.0f, d = dst[3] * (1.0f - a);
  const float out[4] = {(c.r * a + dst[0] * d) * k, (c.g * a + dst[1] * d) * k, (c.b * a + dst[2] * d) * k,
                        outA};
  for (int k = 0; k < 4; ++k)
    p[k] = static_cast<uint8_t>(std::lround(std::clamp(out[k], 0.0f, 1.0f) * 255.0f));
}

// Frame f, point (u, v) in -1..1 (v up) -> the colour there.
Rgba jump(int f, float u, float v) {
  // Dividing by 7 makes t exactly 0 in the first frame and 1 in the last, so the ball begins and
  // ends on the ground.
  const float t = static_cast<float>(f) / (kFrames - 1);
  const float h = 4.0f * t * (1.0f - t);  // up and down again
  // On the ground the ball is flattened: its radii go from 0.32 each to about 0.46 wide and 0.22
  // high.
  const float squash = f == 0 || f == kFrames - 1 ? 0.7f : 1.0f;
  const float cy = -0.55f + 1.1f * h, rx = 0.32f / squash, ry = 0.32f * squash;
  // An approximate distance to the ellipse's edge: the scaled radius less one, times the smaller
  // half-axis, then turned into pixels.
  const float d = (std::hypot(u / rx, (v - cy) / ry) - 1.0f) * std::min(rx, ry) * 32.0f;
  const float shadow = cover((std::hypot(u / 0.4f, (v + 0.9f) / 0.08f) - 1.0f) * 3.0f) * 0.35f * (1.0f - h);
  const float body = cover(d);
  return body > 0.0f ? Rgba{0.2f, 0.75f * (0.8f + 0.2f * v), 0.35f, body} : Rgba{0, 0, 0, shadow};
}

Rgba explosion(int f, float u, float v) {
  // Runs from 1/8 to 1, so the first frame already shows something.
  const float t = static_cast<float>(f + 1) / kFrames;
  const float r = std::hypot(u, v);
  // A ring whose radius grows to 0.9 while its half-width shrinks from nearly 0.2 to 0.04.
  const float ring = std::abs(r - 0.9f * t) - 0.18f * (1.0f - t) - 0.04f;
  // The core's radius is 2.1 * t * (1 - t): it swells to 0.525 at half time and is gone at the
  // end.
  const float core = r - 0.7f * (1.0f - t) * t * 3.0f;
  const float a = std::max(cover(ring * 32.0f), cover(core * 32.0f)) * (1.0f - 0.8f * t * t);
  return {1.0f, 0.85f - 0.6f * r, 0.2f * (1.0f - r), a};
}

Rgba coin(int f, float u, float v) {
  // The width follows half a turn over 8 frames, from 0.76 face on to 0.06 edge on at frame 4. The
  // added 0.06 also keeps the divisions by w from reaching zero.
  const float w = std::abs(std::cos(static_cast<float>(f) / kFrames * 3.14159265f)) * 0.7f + 0.06f;
  const float d = (std::hypot(u / w, v / 0.7f) - 1.0f) * w * 32.0f;
  const float rim = std::abs(std::hypot(u / w, v / 0.7f) - 0.78f) < 0.08f ? 0.75f : 1.0f;
  return {1.0f * rim, 0.8f * rim, 0.15f, cover(d)};
}

Rgba powerup(int f, float u, float v) {
  const float t = static_cast<float>(f) / (kFrames - 1);
  const float a = std::atan2(v, u) + t * 1.2f;
  const float r = std::hypot(u, v);
  // cos(5a) gives five points, between half and the whole of the outer radius; the change in `a`
  // turns them with time.
  const float star = (0.35f + 0.2f * t) * (0.75f + 0.25f * std::cos(5.0f * a));
  const float glow = std::max(0.0f, 1.0f - r / (0.6f + 0.35f * t)) * 0.5f;
  const float body = cover((r - star) * 32.0f);
  return body > 0.0f ? Rgba{1.0f, 0.95f, 0.3f + 0.5f * t, body} : Rgba{0.6f, 0.9f, 1.0f, glow};
}

Rgba gameover(int f, float u, float v) {
  const float t = static_cast<float>(f + 1) / kFrames;
  const float s = 0.4f + 0.5f * t;
  const float d1 = std::abs(u - v) / 1.4142f - 0.1f, d2 = std::abs(u + v) / 1.4142f - 0.1f;
  const float box = std::max(std::abs(u), std::abs(v)) - s;
  // The smaller distance joins the two diagonal bars into a cross, and the larger of that and
  // `box` cuts it off at the growing square.
  const float d = std::max(std::min(d1, d2), box);
  return {0.9f, 0.12f, 0.12f, cover(d * 32.0f) * (0.4f + 0.6f * t)};
}

Rgba laser(int f, float u, float v) {
  const float t = static_cast<float>(f) / (kFrames - 1);
  const float head = -1.0f + 2.4f * t, tail = head - 0.9f;
  // How far the point lies before the tail or beyond the head; 0 anywhere between them.
  const float along = u < tail ? tail - u : u > head ? u - head : 0.0f;
  const float d = std::max(std::abs(v) - 0.07f, along);
  const float glow = std::max(0.0f, 1.0f - std::hypot(std::max(0.0f, along), v) / 0.3f) * 0.4f;
  const float core = cover(d * 32.0f);
  return core > 0.0f ? Rgba{0.9f, 1.0f, 0.95f, core} : Rgba{0.2f, 1.0f, 0.4f, glow};
}

}  // namespace

// Returns a new sheet that starts fully clear. Numbers follow `kEffects`; 0, and any number
// without a case of its own, draws the jump.
std::vector<uint8_t> drawSheet(int effect) {
  std::vector<uint8_t> px(static_cast<size_t>(kFrames * kFrameSize * kFrameSize) * 4, 0);
  Rgba (*draw)(int, float, float) = jump;
  switch (effect) {
    case 1:
      draw = explosion;
      break;
    case 2:
      draw = coin;
      break;
    case 3:
      draw = powerup;
      break;
    case 4:
      draw = gameover;
      break;
    case 5:
      draw = laser;
      break;
    default:
      break;
  }
  for (int f = 0; f < kFrames; ++f)
    for (int y = 0; y < kFrameSize; ++y)
      for (int x = 0; x < kFrameSize; ++x) {
        // Samples at pixel centres: x 0 gives about -0.984 and x 63 about 0.984. v is turned over
        // because rows run downwards.
        const float u = (static_cast<float>(x) + 0.5f) / kFrameSize * 2.0f - 1.0f;
        const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kFrameSize * 2.0f;
        blend(px, f * kFrameSize + x, y, draw(f, u, v));
      }
  return px;
}

}  // namespace fx
