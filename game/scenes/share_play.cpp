/*
 * Watches a running play and, once its result group shows, turns the recorded input into a play
 * code that the Share button hands to the share panel. addSharePlay wires the recorder, the button
 * and the panel onto a scene whose ball, play UI and canvas already exist. From then on update
 * polls each frame, marks the recording unshareable while game time stands still, and settles the
 * matter once when the result appears. What it makes is kept in _code, which both the button press
 * and the best-play keeping use.
 */
#include "game/scenes/share_play.h"

#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "game/levels/level_code.h"
#include "game/levels/play_code.h"
#include "game/look/ui_build.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/playscreen/first_meeting.h"
#include "game/playscreen/play_record.h"
#include "game/playscreen/play_ui.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/share_panel.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"

using engine::GameObject;
using engine::Vec2;

void SharePlayCS::update() {
  PlayRecordCS* rec = record.get();
  PlayUiCs* ui = playUi.get();
  if (!rec || _decided) return;
  // Game time that stood still while the clock went on (a pause, a first-meeting card) is not
  // in the play's input: such a play is not offered.
  if (ui && ui->currentState() == PlayingState::Paused) rec->MarkUnshareable();
  if (GameObject* card = go_meetingCard.get(); card && card->activeInHierarchy()) rec->MarkUnshareable();
  GameObject* result = go_resultGroup.get();
  if (!result || !result->activeInHierarchy()) return;
  // Set before the checks that follow, so a play that fails one of them is settled too and is not
  // looked at again on each later frame. On every early return below, _code stays empty and the
  // button stays hidden.
  _decided = true;
  rec->Stop();
  const BallCS* b = ball.get();
  if (!b || b->currState() != BallStateType::GoalIn || !rec->shareable() || !level) return;
  engine::Result<engine::InputScript> script = engine::InputScript::parse(rec->scriptText(), "this play");
  if (!script || script->events().empty()) return;
  engine::Result<std::string> made = playCode(*level, seed, *script, bonuses);
  if (!made) return;
  _code = std::move(*made);
  if (GameObject* btn = go_shareBtn.get()) btn->setActive(true);
  KeepIfBest();
}

void SharePlayCS::KeepIfBest() {
  // Only a shipped level's own play: a level of the editor, a file, a code or the daily one
  // keeps nothing, and neither does a replay.
  const PlayFlowCS* flow = playFlow.get();
  if (!flow || flow->StoresNothing() || !flow->dailyDate.empty() || !level || !DataMr::instance()) return;
  engine::Result<LevelFile> shipped = loadBundledLevel(level->lvNum);
  // The level number alone proves nothing, as another level can carry the same one, so the shipped
  // file and the played level are compared by their level codes.
  if (!shipped || levelCode(*shipped) != levelCode(*level)) return;
  _keptAsBest =
      KeepBestPlay(gameObject().world(), level->lvNum, flow->stars(), flow->receivedPasses(), _code);
}

void SharePlayCS::DoSharePlay() {
  if (_code.empty()) return;
  if (SharePanelCS* panel = share.get()) panel->Show("Share this play", _code, "play");
}

void addSharePlay(engine::World& w, const LevelFile& level, uint32_t seed) {
  BallCS* ballCs = w.findObjectOfType<BallCS>(true);
  PlayUiCs* ui = w.findObjectOfType<PlayUiCs>(true);
  engine::Canvas* canvas = w.findObjectOfType<engine::Canvas>(true);
  // Without these nothing is created at all, neither recorder nor button; the code below relies on
  // it and uses them unchecked.
  if (!ballCs || !ui || !canvas || !ui->go_resultGroup.get()) return;
  GameObject& holder = w.createObject("SharePlay");
  auto& rec = holder.addComponent<PlayRecordCS>();
  rec.groundY = ballCs->fieldGroudPosY;
  for (engine::Camera* c : w.findObjectsOfType<engine::Camera>(true))
    if (c->gameObject().name() == level_scene::kMainCamera) rec.cam = c;
  auto& sp = holder.addComponent<SharePlayCS>();
  sp.record = &rec;
  sp.playUi = ui;
  sp.ball = ballCs;
  sp.playFlow = w.findObjectOfType<PlayFlowCS>(true);
  sp.go_resultGroup = ui->go_resultGroup;
  if (FirstMeetingCS* meeting = w.findObjectOfType<FirstMeetingCS>(true))
    sp.go_meetingCard = meeting->go_card;
  // A copy of its own: `level` is only borrowed for this call, while update reads it when the play
  // ends.
  sp.level = std::make_shared<const LevelFile>(level);
  sp.seed = seed;
  // As the units will read them when they start.
  if (const DataMr* data = DataMr::instance())
    sp.bonuses = {data->addRunSpeedFromTopU(), data->addRunSpeedFromBottumU()};
  engine::Ref<SharePlayCS> ref(&sp);
  // In the result box's top corner, clear of its title and its button rows.
  GameObject* box = nullptr;
  // Only direct children are searched. With no ResultBox among them, the button goes on the result
  // group itself, at the same corner offset.
  for (engine::Transform* t : ui->go_resultGroup->transform().children())
    if (t->gameObject().name() == "ResultBox") box = &t->gameObject();
  engine::Transform* parent = box ? &box->transform() : &ui->go_resultGroup->transform();
  GameObject& btn = ui_build::uiButton(
                        w, "SharePlayBtn", parent, Vec2(1.0f, 1.0f), Vec2(-62.0f, -34.0f), "Share",
                        [ref] {
                          if (SharePlayCS* s = ref.get()) s->DoSharePlay();
                        },
                        Vec2(100.0f, 48.0f), 18)
                        .gameObject();
  // Stays hidden until update has a code to share.
  btn.setActive(false);
  sp.go_shareBtn = &btn;
  sp.share = &buildSharePanel(w, &canvas->transform());
}
