/*
 * Turns a freshly built level scene into a replay and steers it until the scene goes away.
 * addBestPlayWatch rewords the result dialog, builds the caption and the share button, and hands a
 * WatchBestCS the script, the bonuses and the objects it controls. Its awake puts the play's
 * bonuses in force, holds the devices and hangs Feed on the world's input hook. Feed then moves
 * the clock and feeds the script, while lateUpdate matches the buttons and caption to whether the
 * result is showing. onDestroy undoes what awake changed outside the component.
 */
#include "game/scenes/best_play_watch.h"

#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/match/ball.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/scenes/share_panel.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;
using engine::World;

namespace {

// Does nothing when the scene has no DataMr. awake passes the play's bonuses, onDestroy the saved
// ones.
void setBonuses(const PlayBonuses& b) {
  if (DataMr* data = DataMr::ForSceneBeingBuilt(World::current())) {
    data->addRunSpeedFromTopU(b.runSpeedTop);
    data->addRunSpeedFromBottumU(b.runSpeedBottom);
  }
}

}  // namespace

void WatchBestCS::awake() {
  World& w = World::current();
  // The units read the bonuses when they start, after this.
  setBonuses(bonuses);
  w.input().setDevicesHeld(true);
  // The hook found here is kept and called before Feed, so whatever it does to the frame's input
  // comes first; onDestroy puts it back.
  _previousHook = w.afterInputHook;
  engine::Ref<WatchBestCS> self(this);
  w.afterInputHook = [self] {
    if (WatchBestCS* watch = self.get()) {
      if (watch->_previousHook) watch->_previousHook();
      watch->Feed();
    }
  };
}

void WatchBestCS::Feed() {
  World& w = World::current();
  const engine::TimeState& ts = w.time();
  const GameObject* result = go_resultGroup.get();
  const bool over = result && result->activeInHierarchy();
  engine::Input& in = w.input();
  if (over) {
    // The dialog is the player's: their hands are back.
    in.setDevicesHeld(false);
  } else if (!_leaving && in.heldPressThisFrame()) {
    // Set before the load starts, so a second press while the scene is still leaving does not ask
    // for home again.
    _leaving = true;
    LoadingCS::LoadHomeScene();
  }
  // Time the play made, frame by frame as it was recorded; none while the game stands still.
  if (ts.timeScale > 0.0f) _clock += static_cast<double>(ts.unscaledDeltaTime);
  // The clock has already taken this frame's step, and while the time scale is 0 the script is fed
  // the same time again. It is summed as a double and narrowed only for the call, so small frame
  // steps do not pile up float rounding.
  if (const BallCS* b = cs_ball.get()) script.groundY = b->fieldGroudPosY;
  script.feed(w, static_cast<float>(_clock));
}

// Compares states every frame instead of waiting for an event, so a pause button that gets shown
// again is hidden again. The caption is switched only when its state equals `over`, which means it
// is the wrong way round.
void WatchBestCS::lateUpdate() {
  const GameObject* result = go_resultGroup.get();
  const bool over = result && result->activeInHierarchy();
  if (GameObject* pause = go_pauseBtn.get(); pause && pause->activeSelf()) pause->setActive(false);
  if (GameObject* caption = go_caption.get(); caption && caption->activeSelf() == over)
    caption->setActive(!over);
  if (GameObject* btn = go_shareBtn.get(); btn && over && !btn->activeSelf()) btn->setActive(true);
}

void WatchBestCS::DoSharePlay() {
  if (SharePanelCS* panel = share.get(); panel && !code.empty()) panel->Show("Share this play", code, "play");
}

void WatchBestCS::onDestroy() {
  World& w = World::current();
  w.afterInputHook = _previousHook;
  w.input().setDevicesHeld(false);
  setBonuses(savedBonuses);
}

// Without a play flow or a play UI it returns before changing anything, and the scene stays an
// ordinary level.
void addBestPlayWatch(World& w, const PlayCode& play, const std::string& code) {
  PlayFlowCS* flow = w.findObjectOfType<PlayFlowCS>(true);
  PlayUiCs* ui = w.findObjectOfType<PlayUiCs>(true);
  if (!flow || !ui) return;
  flow->watchedReplay = true;
  if (GameObject* result = ui->go_resultGroup.get())
    if (auto* dialog = result->getComponent<ResultDialogCS>()) {
      dialog->playedText = "Best play of level " + std::to_string(play.level.lvNum);
      // Its Replay plays the level: the player's own turn after watching.
      w.forEachObject([](GameObject& g) {
        if (g.name() != "ReplayBtn") return;
        for (engine::Transform* c : g.transform().children())
          if (auto* label = c->gameObject().getComponent<engine::UiText>();
              label && c->gameObject().name() == "Label")
            label->text = "Play it";
      });
    }

  // As "Watch again" says what it shows, low on the screen, clear of the action.
  using namespace ui_build;
  GameObject& caption = uiNode(w, "BestPlayCaption", &ui->transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 44.0f),
                               Vec2(250.0f, 58.0f));
  uiImage(caption, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.45f)).raycastTarget = false;
  auto& title = uiText(uiNode(w, "BestPlayTitle", &caption.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -19.0f),
                              Vec2(240.0f, 28.0f)),
                       WatchBestCS::kCaptionTitle, 21, colour::gold);
  title.bold = true;
  uiText(uiNode(w, "BestPlayHint", &caption.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 14.0f),
                Vec2(240.0f, 20.0f)),
         WatchBestCS::kCaptionHint, 15)
      .outline = false;
  // A tall screen is narrow in canvas units' pixels: the caption grows there to stay readable.
  zoomable(caption);
  // The Ref lets the callback do nothing once the caption is gone. Portrait doubles the size and
  // lifts the caption from 44 to 90 units, so that the larger panel keeps off the lower edge.
  caption.addComponent<engine::ShapeWatch>().onShape =
      [c = engine::Ref<GameObject>(&caption)](bool portrait) {
        if (GameObject* g = c.get())
          arrange(*g, Vec2(0.5f, 0.0f), Vec2(0.0f, portrait ? 90.0f : 44.0f), portrait ? 2.0f : 1.0f);
      };

  auto& watch = w.createObject("WatchBest").addComponent<WatchBestCS>();
  watch.script = play.script;
  watch.bonuses = play.bonuses;
  // Must be read before awake puts the play's bonuses in force, or onDestroy would give those back
  // as the player's own.
  if (const DataMr* data = DataMr::ForSceneBeingBuilt(w))
    watch.savedBonuses = {data->addRunSpeedFromTopU(), data->addRunSpeedFromBottumU()};
  watch.cs_ball = w.findObjectOfType<BallCS>(true);
  watch.go_pauseBtn = ui->go_pauseBtn;
  watch.go_caption = &caption;
  watch.go_resultGroup = ui->go_resultGroup;
  watch.code = code;
  // Share on the result, where a goal's own play has it: in the result box's top corner.
  engine::Canvas* canvas = w.findObjectOfType<engine::Canvas>(true);
  GameObject* box = nullptr;
  if (GameObject* result = ui->go_resultGroup.get())
    for (engine::Transform* t : result->transform().children())
      if (t->gameObject().name() == "ResultBox") box = &t->gameObject();
  // The replay is complete without the share button: go_shareBtn then stays empty and lateUpdate
  // passes over it.
  if (!canvas || !box) return;
  engine::Ref<WatchBestCS> ref(&watch);
  GameObject& btn = uiButton(
                        w, "SharePlayBtn", &box->transform(), Vec2(1.0f, 1.0f), Vec2(-62.0f, -34.0f), "Share",
                        [ref] {
                          if (WatchBestCS* s = ref.get()) s->DoSharePlay();
                        },
                        Vec2(100.0f, 48.0f), 18)
                        .gameObject();
  // Hidden until lateUpdate sees the result on screen.
  btn.setActive(false);
  watch.go_shareBtn = &btn;
  watch.share = &buildSharePanel(w, &canvas->transform());
}
