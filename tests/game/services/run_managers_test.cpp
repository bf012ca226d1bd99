// The run-wide managers come from the scenes that place them and from nowhere else: asking for
// one never makes it, a caller that finds none does nothing, and a run that loads scene after
// scene keeps exactly one of each.
#include "game/services/run_managers.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "game/match/play_flow.h"
#include "game/playscreen/result_dialog.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/sound_manager.h"

namespace {

template <class T>
size_t countOf(const engine::World& w) {
  return w.findObjectsOfType<T>(true).size();
}

struct Counts {
  size_t data, sound, services;
};
Counts counts(const engine::World& w) {
  return {countOf<DataMr>(w), countOf<SoundManager>(w), countOf<GlobalMr>(w)};
}

TEST(RunManagers, PlacedOnceAndWokenTheyAreTheInstancesAndOutliveSceneLoads) {
  engine::World w;
  // Every scene places the managers, as the home and level scenes do.
  w.setBuildList({placeRunManagers, placeRunManagers});
  w.loadScene(0);
  DataMr* data = DataMr::instance();
  SoundManager* sound = SoundManager::instance();
  GlobalMr* services = GlobalMr::instance();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(services, nullptr);
  for (engine::GameObject* g : {&data->gameObject(), &sound->gameObject(), &services->gameObject()})
    EXPECT_TRUE(g->keptAcrossLoads()) << g->name();

  for (int scene : {1, 0, 1}) {
    w.loadScene(scene);
    w.frame(1.0f / 60.0f);
    EXPECT_EQ(DataMr::instance(), data) << "scene " << scene;
    EXPECT_EQ(SoundManager::instance(), sound) << "scene " << scene;
    EXPECT_EQ(GlobalMr::instance(), services) << "scene " << scene;
    const Counts c = counts(w);
    EXPECT_EQ(c.data, 1u) << "a later progress store removes itself";
    EXPECT_EQ(c.sound, 1u) << "no second sound manager is placed";
    EXPECT_EQ(c.services, 1u) << "no second services object is placed";
  }
}

TEST(RunManagers, PlacingTwiceInOneBuildMakesOneOfEach) {
  // Two builders of one scene (or one scene placing them twice) see the first, not yet woken.
  engine::World w;
  placeRunManagers(w);
  EXPECT_EQ(SoundManager::instance(), nullptr) << "not the instance before it wakes";
  placeRunManagers(w);
  w.flushAwake();
  w.frame(1.0f / 60.0f);
  const Counts c = counts(w);
  EXPECT_EQ(c.data, 1u);
  EXPECT_EQ(c.sound, 1u);
  EXPECT_EQ(c.services, 1u);
}

TEST(RunManagers, AskingMakesNoneAndCallersWithoutThemDoNothing) {
  engine::World w;
  EXPECT_EQ(DataMr::instance(), nullptr);
  EXPECT_EQ(SoundManager::instance(), nullptr);
  EXPECT_EQ(GlobalMr::instance(), nullptr);

  // A play flow starts its music and a result dialog's rate button opens the store page: both
  // reach a manager. Without one they go on, and no manager appears behind their back.
  w.createObject("PlayFlow").addComponent<PlayFlowCS>();
  auto& dialog = w.createObject("Result").addComponent<ResultDialogCS>();
  w.flushAwake();
  w.frame(1.0f / 60.0f);
  dialog.DoShowResult(3, ResultDialogCS::PlayEndType::Goalin, 0, 0);
  dialog.DoBtnRate();
  w.frame(1.0f / 60.0f);

  const Counts c = counts(w);
  EXPECT_EQ(c.data, 0u);
  EXPECT_EQ(c.sound, 0u);
  EXPECT_EQ(c.services, 0u);
  EXPECT_TRUE(w.platform().openedUrls().empty()) << "no services, no store page";
}

}  // namespace
