#pragma once
// The one-shot effects the sound manager plays. Each call renders the same samples every time.
#include "tools/synth/dsp.h"

namespace synth {

Buffer uiClick();
// 1 is the long hard kick, 3 the short soft tap.
Buffer ballKick(int strength);
// Three bounces of the ball off a bound, each with its own pitch (1 mid, 2 high, 3 low).
Buffer ballBounce(int which);
Buffer refereeWhistle();
// 1 is the long slide, 2 the quicker, brighter one the opponents use.
Buffer slide(int which);
Buffer catchBall();
Buffer eventMiss();
Buffer eventWin();
Buffer unitDisappear();
Buffer pang();
Buffer tackle();
// The end-of-play banners' own sounds: the crowd's groan for OUT, a hit and an "ooh" for TACKLED.
Buffer bannerOut();
Buffer bannerTackled();

}  // namespace synth
