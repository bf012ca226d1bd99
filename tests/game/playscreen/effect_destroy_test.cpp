// Short-lived effects remove themselves after their life time of game time: a pause holds them.
#include "game/playscreen/effect_destroy.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/game/scenario/play_test_context.h"

TEST(EffectDestroy, AnEffectIsRemovedAfterItsLifeTimeOfGameTime) {
  for (float life : {0.5f, 1.5f}) {
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    engine::GameObject& fx = ctx.world().createObject("Fx");
    fx.addComponent<EffectDestroyCS>().F_lifeTime = life;
    const engine::ObjectId id = fx.id();
    ctx.runSeconds(life - 0.1f);
    EXPECT_NE(ctx.world().find(id), nullptr) << "still there before " << life << " s";
    engine::Time::setTimeScale(0.0f);  // paused: game time stands still
    ctx.runSeconds(1.0f);
    EXPECT_NE(ctx.world().find(id), nullptr) << "a pause does not use up its life";
    engine::Time::setTimeScale(1.0f);
    ctx.runSeconds(0.2f);
    EXPECT_EQ(ctx.world().find(id), nullptr) << "gone after " << life << " s";
  }
}
