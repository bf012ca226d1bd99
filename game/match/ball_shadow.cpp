/*
 * Takes a reference to its own transform on awake and drops it on destroy.
 */
#include "game/match/ball_shadow.h"

#include "engine/core/game_object.h"

void zzz_BallShadowCS::awake() { _itsT = &transform(); }

void zzz_BallShadowCS::onDestroy() { _itsT.reset(); }

void zzz_BallShadowCS::UpdateShadow(engine::Vec3) {}
