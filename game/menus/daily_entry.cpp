#include "game/menus/daily_entry.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/file_read.h"
#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "engine/ui/screen_fit.h"
#include "game/look/ui_build.h"
#include "game/meta/daily_entry.h"
#include "game/meta/main_scene.h"
#include "game/services/loading.h"

namespace {
// The run's state, kept by its world: the worker's own plays, in worlds of their own, build
// their levels with neither.
struct DailyRun {
  std::optional<DailyDate> today;
  std::shared_ptr<const LevelFile> play;
};
DailyRun& dailyRun() { return engine::World::current().runState<DailyRun>(); }
}  // namespace

void setDailyToday(std::optional<DailyDate> date) { dailyRun().today = date; }
std::optional<DailyDate> dailyToday() { return dailyRun().today; }
void setDailyPlay(std::shared_ptr<const LevelFile> level) { dailyRun().play = std::move(level); }
std::shared_ptr<const LevelFile> dailyPlay() { return dailyRun().play; }

// Stopped when its world goes, at the latest.
DailyProver& DailyProver::shared() { return engine::World::current().runState<DailyProver>(); }

std::filesystem::path DailyProver::cacheFile(const std::filesystem::path& cacheDir, const DailyDate& date) {
  return cacheDir / ("daily-" + date.text() + ".json");
}

std::shared_ptr<const LevelFile> DailyProver::readCache(const std::filesystem::path& cacheDir,
                                                        const DailyDate& date, int attempts) {
  if (cacheDir.empty()) return nullptr;
  const std::filesystem::path file = cacheFile(cacheDir, date);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  // A file in the save folder is outside input: checked as strictly as any level file.
  engine::Result<std::string> text =
      engine::readBoundedFile(file.string(), kMaxLevelFileBytes, "daily level");
  if (!text) {
    engine::logWarning(text.error().message());
    return nullptr;
  }
  engine::Result<LevelFile> lv = parseLevelFile(*text, file.string());
  if (!lv) {
    engine::logWarning(lv.error().message());
    return nullptr;
  }
  if (lv->daily != date.text()) return nullptr;  // another day's, or no daily level at all
  // Written by hand, or by another version of the generator: it would post to the day's board.
  if (!isMadeForTheDay(*text, date, attempts)) {
    engine::logWarning(file.string() + ": not the level made for " + date.text() + "; making it again");
    return nullptr;
  }
  return std::make_shared<const LevelFile>(std::move(*lv));
}

void DailyProver::start(const DailyDate& date, const std::filesystem::path& cacheDir,
                        const DailyProofBudget& budget) {
  if (date_ && *date_ == date && state() != State::Idle) return;
  // Another day (the run went past midnight): the old proof is of no use now.
  stop();
  std::lock_guard<std::mutex> lock(mutex_);
  cancel_ = false;
  date_ = date;
  level_.reset();
  if (auto cached = readCache(cacheDir, date, budget.attempts)) {
    level_ = std::move(cached);
    state_ = static_cast<int>(State::Ready);
    return;
  }
  state_ = static_cast<int>(State::Checking);
  worker_ = std::thread(&DailyProver::prove, this, date, cacheDir, budget);
}

void DailyProver::prove(DailyDate date, std::filesystem::path cacheDir, DailyProofBudget budget) {
  budget.stop = &cancel_;
  DailyLevel daily = provenDailyLevel(date, budget);
  if (cancel_ || !daily.level) return;
  std::shared_ptr<const LevelFile> level = daily.level;
  if (!cacheDir.empty()) {
    const std::string text = dailyFileText(daily, date);
    std::error_code ec;
    std::filesystem::create_directories(cacheDir, ec);
    // Written whole and then renamed over, so a run that ends mid-write leaves no half a level.
    const std::filesystem::path file = cacheFile(cacheDir, date), part = file.string() + ".part";
    if (!text.empty()) {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << text;
      out.close();
      if (out) std::filesystem::rename(part, file, ec);
      if (!out || ec) {
        std::filesystem::remove(part, ec);
        engine::logWarning(file.string() + ": cannot keep the daily level here");
      }
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  level_ = std::move(level);
  state_ = static_cast<int>(State::Ready);
}

std::shared_ptr<const LevelFile> DailyProver::level() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state() == State::Ready ? level_ : nullptr;
}

void DailyProver::stop() {
  // Joined without the lock: the worker takes it to hand over its level.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  if (state() == State::Checking) state_ = static_cast<int>(State::Idle);
}

using engine::GameObject;
using engine::Vec2;
using namespace ui_build;

void buildDailyEntry(engine::World& w, engine::Transform* menu, engine::Ref<MainSceneCS> home) {
  setDailyPlay(nullptr);  // home again: level scenes play their own levels
  const std::optional<DailyDate> today = dailyToday();
  if (!today) return;
  std::filesystem::path cacheDir;
  if (const std::filesystem::path& save = w.storage().file(); !save.empty())
    cacheDir = save.parent_path() / "daily";
  DailyProver::shared().start(*today, cacheDir);

  // The entry plays its own tap (DoBtnDaily), so the button does not click as well.
  engine::UiButton& button = uiButton(w, "DailyBtn", menu, Vec2(0.5f, 0.0f), Vec2(290.0f, 135.0f), "DAILY",
                                      nullptr, Vec2(190.0f, 84.0f), 30, colour::daily, false);
  GameObject& g = button.gameObject();
  auto& entry = g.addComponent<DailyEntryCS>();
  button.onClick = [ref = engine::Ref<DailyEntryCS>(&entry)] {
    if (DailyEntryCS* e = ref.get()) e->DoBtnDaily();
  };
  // The word up a little, the day (or "checking…") under it.
  for (engine::Transform* c : g.transform().children())
    if (c->gameObject().name() == "Label")
      if (auto* rt = c->gameObject().getComponent<engine::RectTransform>()) rt->anchoredPosition.y = 12.0f;
  entry.ui_status = &uiText(
      uiNode(w, "DailyStatus", &g.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(180.0f, 26.0f)),
      DailyEntryCS::CHECKING_TEXT, 18);
  entry.ui_button = &button;
  entry.isReady = [] { return DailyProver::shared().state() == DailyProver::State::Ready; };
  const std::string day = today->text();
  entry.dayText = [day] { return day; };
  entry.startDaily = [home] {
    std::shared_ptr<const LevelFile> level = DailyProver::shared().level();
    if (!level) return;
    // The worn uniforms count as they do for a level started from home.
    if (MainSceneCS* h = home.get()) h->ReadCurrentUniform();
    setDailyPlay(level);
    LoadingCS::LoadPlayScene(level->lvNum);
  };
  // Beside the play button; the home screen's layout places it for each screen shape.
  zoomable(g);
}
