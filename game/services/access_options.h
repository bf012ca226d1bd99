#pragma once
// The two accessibility switches of the settings panel, stored in the engine's settings next to
// the sound and music switches (every write durable before the call returns):
//   "ColourSafe"  1: the team and the orcs are told apart by shape as well as by colour, in
//                 colours that stay apart for the common colour-vision deficiencies
//   "LargeText"   1: every screen text is drawn larger
// An absent key is off.
#include <cstdint>

namespace access_options {

inline constexpr const char* KEY_ColourSafe = "ColourSafe";
inline constexpr const char* KEY_LargeText = "LargeText";
// How much larger the larger text is.
inline constexpr float LARGE_TEXT_SCALE = 1.25f;

bool IsColourSafe();
bool IsLargeText();
// Store a change (nothing is written when the value is already stored) and apply it.
void SetColourSafe(bool on);
void SetLargeText(bool on);
// Hands the stored text size to the screen controls; the run's managers call it on every scene.
void Apply();

}  // namespace access_options
