/*
 * Builds, object by object, the dialog shown when a play ends and the caption and component of its
 * slow-motion replay. buildResultDialog makes the tree under a given root, hands the component
 * pointers to the parts it works with, and returns it hidden. buildWatchAgain comes second,
 * because it needs that dialog and links it and the replay to each other. Neither function shows
 * anything: the result group and the caption are both left inactive.
 */
#include "game/scenes/result_dialog_scene.h"

#include <string>

#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/ui/screen_fit.h"
#include "game/levels/level_file.h"
#include "game/look/ui_build.h"
#include "game/match/ball.h"
#include "game/playscreen/result_dialog.h"
#include "game/playscreen/watch_again.h"
#include "game/services/scene_numbers.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec4;
using engine::World;
using namespace ui_build;

ResultDialogCS& buildResultDialog(World& w, Transform* root, int lvNum) {
  GameObject& result = uiStretch(w, "ResultGroup", root);
  uiImage(result, "", colour::dim);
  GameObject& box = uiNode(w, "ResultBox", &result.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f),
                           Vec2(ResultDialogCS::kBoxWidth, ResultDialogCS::kBoxHeight));
  uiImage(box, "panel", colour::panel);
  auto& fit = box.addComponent<engine::FitToScreen>();
  fit.maxZoom = 1.45f;
  auto& dialog = result.addComponent<ResultDialogCS>();
  // The button handlers outlive this function, so they capture this reference and not the local
  // one. Each looks the dialog up when pressed and does nothing if get() gives null.
  engine::Ref<ResultDialogCS> dialogRef(&dialog);
  Transform* b = &box.transform();

  // Title and reason start empty. The offsets count down from the box's top edge: 50, 100 and 142
  // for the three lines, then 330 for the stats, and the gap between is where the stars go.
  auto& titleText = uiText(uiNode(w, "Title", b, Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f), Vec2(480.0f, 64.0f)),
                           "", 50, colour::gold);
  titleText.bold = true;
  auto& reason = uiText(uiNode(w, "Reason", b, Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(480.0f, 30.0f)),
                        "", 22, Vec4(0.85f, 0.88f, 0.95f, 1.0f));
  reason.outline = false;
  auto& lvLine = uiText(uiNode(w, "LvText", b, Vec2(0.5f, 1.0f), Vec2(0.0f, -142.0f), Vec2(480.0f, 40.0f)),
                        "Level " + std::to_string(lvNum), 30);
  lvLine.bold = true;

  // What the play earned: its score, and its gold beside a coin (under the stars and their rules,
  // which the level scene adds).
  GameObject& stats = uiNode(w, "Stats", b, Vec2(0.5f, 1.0f), Vec2(0.0f, -330.0f), Vec2(460.0f, 56.0f));
  uiImage(stats, "panel", colour::inset).raycastTarget = false;
  auto& scoreWord = uiText(
      uiNode(w, "ScoreWord", &stats.transform(), Vec2(0.0f, 0.5f), Vec2(62.0f, 0.0f), Vec2(100.0f, 40.0f)),
      "Score", 22, Vec4(0.7f, 0.8f, 1.0f, 1.0f));
  scoreWord.outline = false;
  auto& score = uiText(
      uiNode(w, "ScoreText", &stats.transform(), Vec2(0.0f, 0.5f), Vec2(170.0f, 0.0f), Vec2(120.0f, 44.0f)),
      "0", 30);
  score.bold = true;
  // Left aligned, so a longer number grows away from its word. The score hangs from the left edge
  // and the coin and gold from the right: in the 460-unit panel they sit at 170, 310 and 390.
  score.align = engine::TextAlign::Left;
  auto& coin = uiImage(
      uiNode(w, "Coin", &stats.transform(), Vec2(1.0f, 0.5f), Vec2(-150.0f, 0.0f), Vec2(38.0f, 38.0f)),
      "coin");
  coin.raycastTarget = false;
  auto& goldLine = uiText(
      uiNode(w, "GoldText", &stats.transform(), Vec2(1.0f, 0.5f), Vec2(-70.0f, 0.0f), Vec2(110.0f, 44.0f)),
      "+0", 32, colour::gold);
  goldLine.bold = true;
  goldLine.align = engine::TextAlign::Left;

  // Replay, next and home in one row, centred again when next is hidden.
  GameObject& row = uiNode(w, "ButtonRow", b, Vec2(0.5f, 0.0f), Vec2(0.0f, 118.0f),
                           Vec2(ResultDialogCS::kBoxWidth - 40.0f, 72.0f));
  const Vec2 size(ResultDialogCS::kButtonWidth, 68.0f);
  // All three buttons of this row are created on the same point, its centre, and overlap until
  // LayoutButtonRow spreads them.
  uiButton(
      w, "ReplayBtn", &row.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), "Replay",
      [dialogRef] {
        if (ResultDialogCS* d = dialogRef.get()) d->DoBtnReplay();
      },
      size, 28);
  // Built for every level and only switched off below, so go_nextBtn always has an object to point
  // to. On the last level the count test decides alone and no path for lvNum + 1 is looked up.
  auto& next = uiButton(
      w, "NextBtn", &row.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), "Next",
      [dialogRef] {
        if (ResultDialogCS* d = dialogRef.get()) d->DoBtnNext();
      },
      size, 28, colour::go);
  next.focusFirst = true;  // keys and pads start on Next (on Replay when there is none)
  // No next level to go to (after level 30, or while its file is not written yet).
  if (lvNum >= kLevelCount || engine::Resources::find(levelResourcePath(lvNum + 1)).empty())
    next.gameObject().setActive(false);
  uiButton(
      w, "ResultHomeBtn", &row.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), "Home",
      [dialogRef] {
        if (ResultDialogCS* d = dialogRef.get()) d->DoBtnToHome();
      },
      size, 28)
      .cancel = true;  // Escape or B goes home
  // The bottom row: the end of the play again in slow motion, and the store page.
  uiButton(
      w, "WatchAgainBtn", b, Vec2(0.5f, 0.0f), Vec2(-122.0f, 44.0f), "Watch again",
      [dialogRef] {
        if (ResultDialogCS* d = dialogRef.get()) d->DoBtnWatchAgain();
      },
      Vec2(230.0f, 56.0f), 22, colour::button);
  // Mirrors Watch again about the middle: centres 244 apart and widths of 230 leave a gap of 14.
  uiButton(
      w, "RateBtn", b, Vec2(0.5f, 0.0f), Vec2(122.0f, 44.0f), "Rate this game",
      [dialogRef] {
        if (ResultDialogCS* d = dialogRef.get()) d->DoBtnRate();
      },
      Vec2(230.0f, 56.0f), 22, colour::quiet);

  dialog.ui_titleImg = &titleText;
  dialog.UI_lv = &lvLine;
  dialog.UI_collectedGold = &goldLine;
  dialog.ui_reason = &reason;
  dialog.ui_score = &score;
  dialog.go_nextBtn = &next.gameObject();
  dialog.go_buttonRow = &row;
  dialog.fit_box = &fit;
  dialog.go_coin = &coin.gameObject();
  // Takes no arguments and works from the fields, so it has to follow the assignments above and
  // the choice to hide Next.
  dialog.LayoutButtonRow();
  // The component sits on this same object, so whoever shows the dialog has to activate the group.
  // Its cs_watchAgain is set later, by buildWatchAgain.
  result.setActive(false);
  return dialog;
}

WatchAgainCS& buildWatchAgain(World& w, Transform* root, ResultDialogCS& dialog, BallCS* ball,
                              GameObject* camera) {
  // Over the replay: what it is and how to leave it, low on the screen, clear of the action.
  GameObject& caption =
      uiNode(w, "ReplayCaption", root, Vec2(0.5f, 0.0f), Vec2(0.0f, 44.0f), Vec2(250.0f, 58.0f));
  uiImage(caption, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.45f)).raycastTarget = false;
  auto& title = uiText(uiNode(w, "ReplayTitle", &caption.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -19.0f),
                              Vec2(240.0f, 28.0f)),
                       "SLOW MOTION", 21, colour::gold);
  title.bold = true;
  uiText(
      uiNode(w, "ReplayHint", &caption.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 14.0f), Vec2(240.0f, 20.0f)),
      "Tap to go back", 15)
      .outline = false;
  caption.setActive(false);

  // An object of its own, outside the caption and the result group, so that hiding either one does
  // not switch the replay component off with it.
  GameObject& g = w.createObject("WatchAgain");
  auto& replay = g.addComponent<WatchAgainCS>();
  replay.cs_ball = ball;
  replay.go_camera = camera;
  replay.go_resultGroup = &dialog.gameObject();
  replay.go_caption = &caption;
  dialog.cs_watchAgain = &replay;
  return replay;
}
