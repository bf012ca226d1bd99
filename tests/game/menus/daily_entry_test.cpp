// The home screen's daily level: taken at once from the save folder when a former run proved
// it, otherwise proven on a worker thread while the run goes on undisturbed, and kept for the
// next start. Another day's file, or a damaged one, is not taken.
#include "game/menus/daily_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/resources.h"
#include "engine/platform/platform.h"
#include "engine/render/pictures.h"
#include "game/look/palette.h"
#include "game/look/unit_figure.h"
#include "game/menus/uniform_locker_scene.h"
#include "game/meta/uniform_group.h"
#include "game/proof/daily_proof.h"
#include "game/services/data_mr.h"
#include "game/services/uniform_materials.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace {
const DailyDate kDay{2026, 12, 28};  // a Monday: the week's easiest

void write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The smallest proof that still ends on a level (most likely the shipped stand-in).
DailyProofBudget quick() {
  DailyProofBudget b;
  b.attempts = 1;
  b.seeds = 1;
  b.maxMoves = 1;
  b.maxPlays = 3;
  return b;
}
std::string shippedText(int level) {
  std::ifstream in(engine::Resources::find(levelResourcePath(level)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string namedFor(const std::string& text, const DailyDate& day) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
  j["daily"] = day.text();
  return j.dump(2);
}

std::string standIn(const DailyDate& day) { return namedFor(shippedText(dailyLevelNumber(day)), day); }

// The same values, the keys in another order and on one line.
std::string reformatted(const std::string& text) { return nlohmann::json::parse(text).dump(); }

std::string withoutOpponents(const std::string& text) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
  j["opponents"] = nlohmann::ordered_json::array();
  return j.dump(2);
}
}  // namespace

TEST(DailyEntryCache, OnlyThatDaysProvenLevelIsTakenAtOnce) {
  struct Case {
    const char* name;
    std::string text;  // "" writes no file
    bool ready;
  } cases[] = {
      {"that day's level", makeDailyLevelText(kDay, 0), true},
      {"that day's level made again from a later seed", makeDailyLevelText(kDay, 5), true},
      {"that day's level laid out another way", reformatted(makeDailyLevelText(kDay, 0)), true},
      {"the shipped stand-in named for that day", standIn(kDay), true},
      // Written by hand with the day's name: it would post to the day's board.
      {"that day's level with its opponents taken out", withoutOpponents(makeDailyLevelText(kDay, 0)), false},
      {"another shipped level named for that day", namedFor(shippedText(1), kDay), false},
      {"a later seed than the proof makes", makeDailyLevelText(kDay, DailyProofBudget{}.attempts), false},
      {"the day before's", makeDailyLevelText(DailyDate{2026, 12, 27}, 0), false},
      {"a damaged file", "{\"lvNum\": 3, ", false},
      {"no file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir("daily");
    if (!c.text.empty()) write(DailyProver::cacheFile(dir.path(), kDay), c.text);
    DailyProver prover;
    prover.start(kDay, dir.path());
    EXPECT_EQ(prover.state() == DailyProver::State::Ready, c.ready);
    if (c.ready) {
      ASSERT_NE(prover.level(), nullptr);
      EXPECT_EQ(prover.level()->daily, kDay.text());
    } else {
      EXPECT_EQ(prover.state(), DailyProver::State::Checking) << "proving on the worker instead";
      EXPECT_EQ(prover.level(), nullptr);
      prover.stop();  // the run ends: the proof gives up before its next play
      EXPECT_EQ(prover.state(), DailyProver::State::Idle);
      EXPECT_FALSE(std::filesystem::exists(DailyProver::cacheFile(dir.path(), kDay)) && c.text.empty())
          << "a proof cut short keeps nothing";
    }
  }
}

TEST(DailyEntryCache, AProofOnTheWorkerLeavesTheRunAloneAndIsKeptForTheNextStart) {
  test_support::TempDir dir("daily");
  // The same play with and without a proof running beside it.
  auto play = [](bool withProof, const std::filesystem::path& cache) {
    DailyProver prover;
    PlayTestContext ctx(1);
    EXPECT_TRUE(ctx.built());
    DataMr* store = DataMr::instance();
    if (withProof) prover.start(kDay, cache, quick());
    ctx.runSeconds(0.3f);
    ctx.tapPitch(-15.0f, 15.0f);
    ctx.runSeconds(2.0f);
    EXPECT_EQ(DataMr::instance(), store) << "the worker's worlds keep their stores to themselves";
    if (withProof) {
      // Waiting for it is the test's business; the run above never did.
      for (int i = 0; i < 6000 && prover.state() != DailyProver::State::Ready; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(prover.state(), DailyProver::State::Ready);
      EXPECT_NE(prover.level(), nullptr);
    }
    return ctx.eventLines();
  };
  const std::vector<std::string> alone = play(false, {});
  const std::vector<std::string> beside = play(true, dir.path());
  EXPECT_EQ(beside, alone) << "not one event of the proof's plays reaches the run";

  ASSERT_TRUE(std::filesystem::exists(DailyProver::cacheFile(dir.path(), kDay)));
  DailyProver again;
  again.start(kDay, dir.path());
  EXPECT_EQ(again.state(), DailyProver::State::Ready) << "the second start takes the kept level";
  ASSERT_NE(again.level(), nullptr);
  EXPECT_EQ(again.level()->daily, kDay.text());
}

// The player dresses in the locker while the day's level is proven: the main thread changes the
// kit materials, reads the kits' colours and pictures and asks the system's language, all of which
// the proof's worlds once shared with it. The proof touches none of it (ThreadSanitizer, in the
// tsan tree, says so) and ends on the same level as a proof with nobody in the locker: the day's
// level cannot depend on what one player wears.
TEST(DailyEntryCache, TheLockerUsedWhileTheDayIsProvenChangesNothingOfTheProof) {
  auto prove = [](bool lockerInUse) {
    test_support::TempDir dir("daily");
    UniformMaterials::shared().reset();
    engine::World world;
    engine::GameObject& lockerGo = buildUniformLocker(world, nullptr);
    world.flushAwake();
    lockerGo.setActive(true);
    world.flushAwake();
    UniformGroupCS* locker = lockerGo.getComponent<UniformGroupCS>();
    EXPECT_NE(locker, nullptr);
    DailyProver prover;
    prover.start(kDay, dir.path(), quick());
    engine::Platform platform;
    for (int i = 0; i < 30000 && prover.state() != DailyProver::State::Ready; ++i) {
      if (lockerInUse && locker) {
        const int kit = i % 7;
        locker->ChangeUniformMat(static_cast<UniformCodeNo>(i % 2 ? kit : 100 + kit));
        locker->ChangeShowingUniform(static_cast<UniformCodeNo>(kit));
        EXPECT_FALSE(kitColours(*UniformMaterials::shared().topUniform).empty());
        orcShirt(colour::fieldShirt);
        engine::pictureById(engine::pictureId("uniform" + std::to_string(kit)));
        platform.systemLanguage();
        world.frame(1.0f / 60.0f);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(lockerInUse ? 1 : 20));
    }
    EXPECT_EQ(prover.state(), DailyProver::State::Ready);
    std::ifstream in(DailyProver::cacheFile(dir.path(), kDay), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    UniformMaterials::shared().reset();
    return text.str();
  };
  const std::string alone = prove(false);
  ASSERT_FALSE(alone.empty());
  EXPECT_EQ(prove(true), alone);
}
