#pragma once
// Every colour the scene builders paint with, in one place: the pitch, the player's side, the
// orcs, the aim and effect marks, the menus and the locker. A colour used by two scenes is one
// entry here, so a change shows everywhere at once.
#include "engine/math/math.h"

namespace colour {

// ---- the pitch and the sky over it (deep overhead, pale at the horizon)
inline const engine::Vec4 sky{0.25f, 0.5f, 0.86f, 1.0f};
inline const engine::Vec4 skyHorizon{0.8f, 0.89f, 0.97f, 1.0f};
inline const engine::Vec4 grass{0.22f, 0.58f, 0.22f, 1.0f};
inline const engine::Vec4 apron{0.16f, 0.45f, 0.18f, 1.0f};
inline const engine::Vec4 behindGoal{0.19f, 0.52f, 0.2f, 1.0f};
inline const engine::Vec4 outside{0.1f, 0.26f, 0.12f, 1.0f};
inline const engine::Vec4 line{0.97f, 0.97f, 0.97f, 1.0f};
inline const engine::Vec4 post{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Vec4 net{0.95f, 0.95f, 1.0f, 0.85f};
inline const engine::Vec4 ball{1.0f, 1.0f, 1.0f, 1.0f};

// ---- the player's side (also the locker's display figure)
inline const engine::Vec4 kit{0.12f, 0.36f, 0.95f, 1.0f};  // blue shirts
inline const engine::Vec4 shorts{0.95f, 0.95f, 0.98f, 1.0f};
inline const engine::Vec4 skin{0.96f, 0.8f, 0.66f, 1.0f};
inline const engine::Vec4 hair{0.3f, 0.19f, 0.1f, 1.0f};
inline const engine::Vec4 eye{0.08f, 0.08f, 0.1f, 1.0f};
inline const engine::Vec4 boot{0.12f, 0.12f, 0.14f, 1.0f};

// ---- the orcs
inline const engine::Vec4 orcSkin{0.47f, 0.56f, 0.42f, 1.0f};  // green-grey
inline const engine::Vec4 tusk{0.95f, 0.93f, 0.82f, 1.0f};
inline const engine::Vec4 orcShorts{0.18f, 0.18f, 0.2f, 1.0f};
inline const engine::Vec4 fieldShirt{0.8f, 0.14f, 0.1f, 1.0f};     // field orc: red
inline const engine::Vec4 lineShirt{0.96f, 0.74f, 0.08f, 1.0f};    // line keeper: yellow
inline const engine::Vec4 roundShirt{0.52f, 0.2f, 0.72f, 1.0f};    // round keeper: purple
inline const engine::Vec4 keeperShirt{0.08f, 0.72f, 0.74f, 1.0f};  // goalkeeper: teal
inline const engine::Vec4 orcBrow{0.36f, 0.44f, 0.31f, 1.0f};
inline const engine::Vec4 orcEye{0.95f, 0.85f, 0.2f, 1.0f};
inline const engine::Vec4 orcFoot{0.3f, 0.22f, 0.14f, 1.0f};
// Shirts an orc changes into when its own colour is too close to the kit the player wears.
inline const engine::Vec4 orcAltCharcoal{0.32f, 0.3f, 0.3f, 1.0f};
inline const engine::Vec4 orcAltLime{0.65f, 0.9f, 0.1f, 1.0f};
inline const engine::Vec4 orcAltBrown{0.5f, 0.3f, 0.12f, 1.0f};
inline const engine::Vec4 orcAltOrange{1.0f, 0.5f, 0.05f, 1.0f};
inline const engine::Vec4 glove{0.98f, 0.98f, 0.98f, 1.0f};
inline const engine::Vec4 slideLine{1.0f, 0.25f, 0.15f, 0.85f};
inline const engine::Vec4 leapLine{1.0f, 0.88f, 0.2f, 0.5f};
inline const engine::Vec4 dust{0.86f, 0.78f, 0.6f, 0.75f};

// ---- marks and effects of a play
inline const engine::Vec4 aim{1.0f, 0.8f, 0.016f, 0.9f};
inline const engine::Vec4 keyAim{1.0f, 0.95f, 0.3f, 1.0f};  // the key and pad aim point
inline const engine::Vec4 flash{1.0f, 0.95f, 0.55f, 0.8f};
inline const engine::Vec4 confetti{1.0f, 0.85f, 0.1f, 0.9f};
// Magenta is in no kit, no orc shirt and far from the grass; the picture gives it a dark rim for
// the white kits. The receiver's is paler, and smaller.
inline const engine::Vec4 holderMark{1.0f, 0.12f, 0.72f, 1.0f};
inline const engine::Vec4 receiverMark{1.0f, 0.42f, 0.86f, 1.0f};

// ---- menus: home, pause, result
inline const engine::Vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};  // behind a panel over the play
// Panels are opaque: what moves behind a menu is not mixed into it.
inline const engine::Vec4 panel{0.12f, 0.16f, 0.3f, 1.0f};
inline const engine::Vec4 inset{0.07f, 0.09f, 0.18f, 1.0f};  // a well in a panel (score, gold)
inline const engine::Vec4 button{0.2f, 0.55f, 0.95f, 1.0f};
inline const engine::Vec4 go{0.2f, 0.72f, 0.32f, 1.0f};     // play, next
inline const engine::Vec4 stop{0.82f, 0.26f, 0.2f, 1.0f};   // remove, cancel
inline const engine::Vec4 quiet{0.3f, 0.34f, 0.48f, 1.0f};  // back, rate, a switch that is off
inline const engine::Vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
inline const engine::Vec4 starUnlit{0.55f, 0.6f, 0.75f, 1.0f};  // a star not earned
inline const engine::Vec4 daily{0.85f, 0.45f, 0.1f, 1.0f};      // the daily level's entry
inline const engine::Vec4 scoreCaption{0.8f, 0.86f, 1.0f, 1.0f};

// ---- the level map on the home screen: a mown pitch, a chalk path, the levels' tokens
inline const engine::Vec4 mapGrass{0.2f, 0.55f, 0.22f, 1.0f};
inline const engine::Vec4 mapGrassDark{0.17f, 0.48f, 0.19f, 1.0f};  // every other mown stripe
inline const engine::Vec4 mapLine{1.0f, 1.0f, 1.0f, 0.8f};          // touchlines, the goal
inline const engine::Vec4 mapPath{1.0f, 0.98f, 0.88f, 0.9f};        // the chalk path walked so far
inline const engine::Vec4 mapPathAhead{0.08f, 0.2f, 0.1f, 0.45f};   // ... and still ahead
inline const engine::Vec4 mapCleared{0.2f, 0.55f, 0.95f, 1.0f};     // a level cleared before
inline const engine::Vec4 mapNext{0.98f, 0.6f, 0.1f, 1.0f};         // the next level to clear
inline const engine::Vec4 mapLocked{0.46f, 0.5f, 0.48f, 1.0f};
inline const engine::Vec4 mapChosen{1.0f, 1.0f, 1.0f, 1.0f};  // the ring of the chosen level

// ---- the uniform locker
inline const engine::Vec4 lockerDim{0.03f, 0.05f, 0.12f, 0.9f};  // darker: it covers the home menu
inline const engine::Vec4 lockerPanel{0.12f, 0.16f, 0.3f, 1.0f};
inline const engine::Vec4 buy{0.2f, 0.75f, 0.3f, 1.0f};
inline const engine::Vec4 locked{0.42f, 0.42f, 0.46f, 1.0f};
inline const engine::Vec4 advert{0.95f, 0.55f, 0.1f, 1.0f};
inline const engine::Vec4 tabOn{0.2f, 0.55f, 0.95f, 1.0f};
inline const engine::Vec4 tabOff{0.2f, 0.24f, 0.36f, 1.0f};
inline const engine::Vec4 tile{0.85f, 0.88f, 0.95f, 1.0f};

}  // namespace colour
