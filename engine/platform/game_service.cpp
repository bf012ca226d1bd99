/*
 * Runs a local game service for the current World: sign-in, score reports and a leaderboard
 * screen. Requests change the service or the storage, and their answers wait in queues until the
 * overlay's update() calls tick(), so whatever queues an answer must also make sure the overlay
 * exists. Calls build on one another: initialize(), activate(), authenticate(), then reportScore()
 * and showLeaderboardUI(), which reads the scores back from the storage.
 */
#include "engine/platform/game_service.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/platform/overlay_ui.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

constexpr int kRows = static_cast<int>(Storage::kScoresKept);

// The board's columns, from the box's left edge (reference units).
struct Column {
  float x, width;
  TextAlign align;
};
constexpr float kBoxWidth = 540.0f;
// The columns span 20 to 520 of the box's 540 units: rank 20-60, name 80-270, score 280-390, date
// 410-520. Widening one means moving those to its right.
constexpr Column kRankColumn{20.0f, 40.0f, TextAlign::Right};
constexpr Column kNameColumn{80.0f, 190.0f, TextAlign::Left};
constexpr Column kScoreColumn{280.0f, 110.0f, TextAlign::Right};
constexpr Column kDateColumn{410.0f, 110.0f, TextAlign::Left};

// Delivers the service's callbacks and holds the leaderboard screen. One per World.
class GameServiceOverlay : public Behaviour {
 public:
  Ref<GameObject> screen;
  Ref<UiText> title;
  Ref<UiText> empty;
  struct Row {
    Ref<UiText> rank, name, score, date;
  };
  Row rows[kRows];

  void update() override { GameService::instance().tick(); }
};

// Looks without building, so closing the board or asking about it creates no overlay. Null without
// a current world or before the first overlay().
GameServiceOverlay* findOverlay() {
  if (!World::hasCurrent()) return nullptr;
  return World::current().findObjectOfType<GameServiceOverlay>(true);
}

// Builds the overlay on first need, which takes a current world. makeOverlay() returns a hidden
// screen, so building it just to deliver callbacks shows nothing.
GameServiceOverlay& overlay() {
  if (GameServiceOverlay* o = findOverlay()) return *o;
  World& w = World::current();
  GameObject& g = w.createObject("GameServiceOverlay");
  g.keepAcrossLoads();
  auto& o = g.addComponent<GameServiceOverlay>();
  GameObject& screen = overlay_ui::makeOverlay(g, "LeaderboardScreen", {0.0f, 0.0f, 0.0f, 0.7f});
  if (UiButton* b = overlay_ui::overlayButton(screen)) {
    b->onClick = [] { GameService::instance().closeLeaderboardUI(); };
    b->cancel = true;  // Escape or B closes the board, as a tap anywhere does
  }
  GameObject& box =
      overlay_ui::addPanel(screen, "LeaderboardBox", {kBoxWidth, 360.0f}, {0.12f, 0.16f, 0.28f, 1.0f})
          .gameObject();
  UiText& t = overlay_ui::addText(box, "Title", {0.5f, 1.0f}, {kBoxWidth - 20.0f, 40.0f}, 30, "Leaderboard",
                                  {1.0f, 0.85f, 0.2f, 1.0f});
  t.transform().gameObject().getComponent<RectTransform>()->anchoredPosition = {0.0f, -26.0f};
  t.bold = true;
  o.title = &t;
  const Vec4 header{0.7f, 0.8f, 1.0f, 1.0f};
  // Anchored at the box's top left with the pivot on the text's left edge: col.x is where the
  // column begins, y the line's middle, negative downwards.
  auto column = [&](const char* name, const Column& col, float y, const std::string& text,
                    Vec4 colour) -> UiText& {
    UiText& c = overlay_ui::addText(box, name, {0.0f, 1.0f}, {col.width, 24.0f}, 18, text, colour);
    c.align = col.align;
    c.outline = false;
    auto* r = c.gameObject().getComponent<RectTransform>();
    r->pivot = {0.0f, 0.5f};
    r->anchoredPosition = {col.x, y};
    return c;
  };
  // One table, read left to right: the numbers stay next to what they belong to.
  const float top = -64.0f, step = -24.0f;
  column("RankHead", kRankColumn, top, "#", header);
  column("NameHead", kNameColumn, top, "Player", header);
  column("ScoreHead", kScoreColumn, top, "Score", header);
  column("DateHead", kDateColumn, top, "Date", header);
  for (int i = 0; i < kRows; ++i) {
    // The header sits at -64, so the first row lands at -64 - 24 = -88 and the second at -112.
    const float y = top + step * static_cast<float>(i + 1);
    o.rows[i].rank = &column("Rank", kRankColumn, y, "", Vec4(1.0f));
    o.rows[i].name = &column("Name", kNameColumn, y, "", Vec4(1.0f));
    o.rows[i].score = &column("Score", kScoreColumn, y, "", Vec4(1.0f));
    o.rows[i].date = &column("Date", kDateColumn, y, "", Vec4(0.8f, 0.85f, 0.9f, 1.0f));
  }
  o.empty = &overlay_ui::addText(box, "Empty", {0.5f, 0.5f}, {440.0f, 30.0f}, 22, "No scores yet");
  UiText& hint = overlay_ui::addText(box, "Hint", {0.5f, 0.0f}, {440.0f, 24.0f}, 16, "Tap to close",
                                     {0.8f, 0.8f, 0.8f, 1.0f});
  hint.gameObject().getComponent<RectTransform>()->anchoredPosition = {0.0f, 16.0f};
  o.screen = &screen;
  return o;
}

int64_t systemNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The day depends on the device's time zone: second 0 is 1970-01-01 in UTC but 1969-12-31 in New
// York. Empty when the time cannot be converted.
std::string scoreDate(int64_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return "";
  char buf[32];
  return std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm) ? std::string(buf) : std::string();
}

GameService& GameService::instance() {
  // The world's: plays proven on a worker, in worlds of their own, post to a service of their own.
  return World::current().runState<GameService>();
}

// The overlay object outlives the assignment, so its screen is hidden first. Callbacks still
// queued are dropped without being called.
void GameService::reset() {
  if (GameServiceOverlay* o = findOverlay())
    if (GameObject* s = o->screen.get()) s->setActive(false);
  *this = GameService();
}

// tick() calls fn unchecked, so it must not be empty; callers wrap the user's done in a lambda
// that tests it.
void GameService::post(std::function<void()> fn) {
  overlay();  // something on the main loop has to deliver it
  pending_.push_back(std::move(fn));
}

// authenticate() sets the count to 1, one tick brings it to 0 and the next finishes the sign-in.
// That comes before the queue, so an answer posted by a sign-in callback still goes out in the
// same tick.
void GameService::tick() {
  if (signInFrames_ > 0) {
    --signInFrames_;
  } else if (signInFrames_ == 0) {
    finishSignIn();
  }
  if (pending_.empty()) return;
  // A callback may post more; those wait for the next tick.
  std::vector<std::function<void()>> due;
  due.swap(pending_);
  for (auto& fn : due) fn();
}

void GameService::initialize(const GameServiceClientConfiguration& config) {
  config_ = config;
  initialized_ = true;
}

void GameService::activate() {
  if (!initialized_) {
    logWarning("game service: activate() before initialize(); ignored");
    return;
  }
  active_ = true;
}

// When the answer is known at once it still goes through the queue, so done never runs inside this
// call.
void GameService::authenticate(std::function<void(bool)> done) {
  ++authenticateCalls_;
  if (!active_) {
    post([done = std::move(done)] {
      if (done) done(false);
    });
    return;
  }
  if (authenticated_) {
    post([done = std::move(done)] {
      if (done) done(true);
    });
    return;
  }
  signInCallbacks_.push_back(std::move(done));
  // A negative count means no sign-in is running; a second request joins the list without
  // restarting the count. This path posts nothing, so it asks for the overlay itself.
  if (signInFrames_ < 0) {
    overlay();
    signInFrames_ = 1;
  }
}

void GameService::finishSignIn() {
  // Count, result and name are settled before the callbacks run, and the list is swapped out, so a
  // callback may report a score at once or, after a failure, start a new sign-in with a fresh
  // list.
  signInFrames_ = -1;
  const bool ok = !(settings_.failAllSignIns || settings_.failNextSignIn);
  settings_.failNextSignIn = false;
  authenticated_ = ok;
  userName_ = ok ? settings_.playerName : std::string();
  if (!ok) logInfo("game service: sign-in failed");
  std::vector<std::function<void(bool)>> callbacks;
  callbacks.swap(signInCallbacks_);
  for (auto& cb : callbacks)
    if (cb) cb(ok);
}

void GameService::signOut() {
  authenticated_ = false;
  userName_.clear();
  closeLeaderboardUI();
}

// The score is stored during the call and only the answer waits. ok means the player was signed in
// and the board had a name; it is captured by value, so a later sign-out does not change it.
void GameService::reportScore(int64_t score, const std::string& board, std::function<void(bool)> done) {
  bool ok = false;
  if (authenticated_ && !board.empty()) {
    const int64_t at = settings_.clock ? settings_.clock() : systemNow();
    World::current().storage().addScore(board, score, at);
    ok = true;
  }
  post([done = std::move(done), ok] {
    if (done) done(ok);
  });
}

std::vector<Storage::ScoreEntry> GameService::loadScores(std::string_view board) const {
  return World::current().storage().topScores(board);
}

bool GameService::showLeaderboardUI(const std::string& board) {
  if (!authenticated_) return false;
  GameServiceOverlay& o = overlay();
  const std::vector<Storage::ScoreEntry> scores = loadScores(board);
  // Texts stay from the last showing, so unused rows are blanked: with 3 scores, any row from the
  // fourth on gets empty texts. The rank is just the place in topScores()'s list.
  for (int i = 0; i < kRows; ++i) {
    const bool has = static_cast<size_t>(i) < scores.size();
    const auto& row = o.rows[i];
    if (UiText* t = row.rank.get()) t->text = has ? std::to_string(i + 1) : "";
    // The board on this device holds the signed-in player's own plays.
    if (UiText* t = row.name.get()) t->text = has ? userName_ : "";
    if (UiText* t = row.score.get())
      t->text = has ? std::to_string(scores[static_cast<size_t>(i)].score) : "";
    if (UiText* t = row.date.get()) t->text = has ? scoreDate(scores[static_cast<size_t>(i)].at) : "";
  }
  if (UiText* t = o.empty.get()) t->text = scores.empty() ? "No scores yet" : "";
  if (GameObject* s = o.screen.get()) s->setActive(true);
  return true;
}

bool GameService::leaderboardShown() const {
  GameServiceOverlay* o = findOverlay();
  GameObject* s = o ? o->screen.get() : nullptr;
  return s && s->activeSelf();
}

void GameService::closeLeaderboardUI() {
  if (GameServiceOverlay* o = findOverlay())
    if (GameObject* s = o->screen.get()) s->setActive(false);
}

std::vector<std::string> GameService::shownRows() const {
  std::vector<std::string> out;
  GameServiceOverlay* o = findOverlay();
  if (!o || !leaderboardShown()) return out;
  for (const auto& row : o->rows) {
    UiText* r = row.rank.get();
    // Rows are filled from the top without gaps, so the first empty rank ends the list.
    if (!r || r->text.empty()) break;
    out.push_back(r->text + "|" + row.name->text + "|" + row.score->text + "|" + row.date->text);
  }
  return out;
}

}  // namespace engine
