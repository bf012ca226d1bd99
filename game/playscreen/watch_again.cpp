/*
 * Records the end of a play into a ring of poses and, when asked, plays it back in slow motion
 * over the halted game. Everything is driven from lateUpdate, which first binds the tracks, then
 * samples until the result group opens, and later steps a running replay. One index k names the
 * same object in the tracks, the buffer and the saved live state. A replay moves the real objects,
 * so their live state is saved before the first recorded pose is applied and put back at the end,
 * together with the time scale, the camera follow and the trails.
 */
#include "game/playscreen/watch_again.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/match/ball.h"
#include "game/match/camera_follow.h"
#include "game/match/game_events.h"
#include "game/playscreen/result_dialog.h"
#include "game/units/unit_a.h"

namespace {
// Animation states a play shows are few; the table never grows past this, so it is set up once.
constexpr size_t kMaxAnimNames = 32;
}  // namespace

// The units exist once the ball has laid them out (before the first frame); the tracks and the
// ring are sized then, once.
bool WatchAgainCS::BindTracks() {
  // Nothing has been added yet when this fails, so lateUpdate can try again next frame without
  // doubling tracks.
  BallCS* ball = cs_ball.get();
  if (!ball || !ball->TakePlayerUnitCs(0)) return false;
  const auto add = [&](engine::GameObject* g) {
    if (!g) return;
    Track t;
    t.transform = &g->transform();
    t.animator = g->getComponentInChildren<engine::Animator>(true);
    t.trail = g->getComponent<engine::TrailRenderer>();
    _tracks.push_back(t);
  };
  _tracks.reserve(static_cast<size_t>(2 + BallCS::P_U_COUNT + ball->enemyCount()));
  add(go_camera.get());
  add(&ball->gameObject());
  for (int i = 0; i < BallCS::P_U_COUNT; ++i)
    if (UnitACS* u = ball->TakePlayerUnitCs(i)) add(&u->gameObject());
  for (int i = 0; i < ball->enemyCount(); ++i)
    if (UnitACS* u = ball->TakeEnemyUnitCs(i)) add(&u->gameObject());
  const int n = static_cast<int>(_tracks.size());
  for (int k = 0; k < n; ++k) {
    Track& t = _tracks[static_cast<size_t>(k)];
    bool watched = true;
    if (engine::Transform* tr = t.transform.get()) watched = _changes.watch(tr->changeHooks(), k);
    // The watch call stands left of && so that the animator is hooked even when the transform's
    // watch failed. A track with either one missing is read at every sample instead.
    if (engine::Animator* a = t.animator.get()) watched = _changes.watch(a->changeHooks(), k) && watched;
    if (!watched) _unwatched.push_back(k);
  }
  _recordedAt.assign(static_cast<size_t>(n), 0);
  _samples = 0;
  // One more than the number of steps, since a span of three steps has four samples at its ends.
  _buffer.reset(n, static_cast<int>(std::ceil(kKeepSeconds / kSampleStep)) + 1);
  _animNames.reserve(kMaxAnimNames);
  _live.resize(static_cast<size_t>(n));
  _liveStart.resize(static_cast<size_t>(n));
  _liveState.resize(static_cast<size_t>(n));
  _liveTrail.resize(static_cast<size_t>(n));
  _shown.resize(static_cast<size_t>(n));
  _bound = true;
  return true;
}

int16_t WatchAgainCS::AnimIndex(const std::string& state) {
  if (state.empty()) return -1;
  for (size_t i = 0; i < _animNames.size(); ++i)
    if (_animNames[i] == state) return static_cast<int16_t>(i);
  // A full table gives -1, which plays back as no state change. Names are only appended, so
  // indices already recorded stay valid.
  if (_animNames.size() >= kMaxAnimNames) return -1;
  _animNames.push_back(state);
  return static_cast<int16_t>(_animNames.size() - 1);
}

const std::string& WatchAgainCS::AnimName(int16_t anim) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return anim >= 0 && static_cast<size_t>(anim) < _animNames.size() ? _animNames[static_cast<size_t>(anim)]
                                                                    : none;
}

void WatchAgainCS::RecordTrack(size_t k) {
  // Reads a track once per sample, however often it is listed. _samples is raised before the first
  // call, so the initial 0 never counts as done.
  if (_recordedAt[k] == _samples) return;
  _recordedAt[k] = _samples;
  Track& track = _tracks[k];
  const engine::Transform* t = track.transform.get();
  if (!t) return;  // gone: it holds its last pose
  int16_t anim = -1;
  float start = -1.0f;
  if (const engine::Animator* a = track.animator.get()) {
    const std::string& state = a->currentState();
    // The name search runs only when the state differs from the one last seen, or had no index.
    if (track.anim < 0 || _animNames[static_cast<size_t>(track.anim)] != state) track.anim = AnimIndex(state);
    anim = track.anim;
    start = a->stateStart_;
  }
  _buffer.set(static_cast<int>(k), t->localPosition(), t->localRotation(), anim, start);
}

void WatchAgainCS::Record() {
  // The 0.999 below admits a frame that rounding leaves just short of a full step.
  const float now = engine::Time::time();
  // A paused game adds nothing worth watching.
  if (!_buffer.empty() && now - _lastSample < kSampleStep * 0.999f) return;
  const bool first = _buffer.empty();
  if (!_buffer.beginSample(now)) return;
  // Taken from now, not from the last sample plus a step: a long frame yields one sample and no
  // catching up.
  _lastSample = now;
  ++_samples;
  // What changed since the last sample; the rest holds the pose it had. The list is read and
  // cleared here, so a change made later in this frame is looked at in the next sample.
  if (first) {
    // Each track needs a first key; one that never moved would otherwise read as a default pose.
    for (size_t k = 0; k < _tracks.size(); ++k) RecordTrack(k);
  } else {
    for (int k : _changes.changes()) RecordTrack(static_cast<size_t>(k));
    for (int k : _unwatched) RecordTrack(static_cast<size_t>(k));
  }
  _changes.clear();
}

void WatchAgainCS::Apply(const ReplayPose* poses) {
  const float now = engine::Time::time();
  for (size_t k = 0; k < _tracks.size(); ++k) {
    const ReplayPose& p = poses[k];
    if (engine::Transform* t = _tracks[k].transform.get()) {
      t->setLocalPosition(p.position);
      t->setLocalRotation(p.rotation);
    }
    if (engine::Animator* a = _tracks[k].animator.get(); a && p.anim >= 0) {
      a->play(_animNames[static_cast<size_t>(p.anim)]);
      // Set after play() so that this start is the one that stands. At time 50 a phase of 0.4
      // gives 49.6, and now minus the start is the recorded phase again.
      a->stateStart_ = now - p.animPhase;
    }
  }
}

void WatchAgainCS::lateUpdate() {
  if (!_bound && !BindTracks()) return;
  if (_pending) {
    BeginWatching();
    return;
  }
  if (!_watching) {
    if (_recordingDone) return;
    // What the dialog opens over is the end of the play: nothing after it is kept.
    if (const engine::GameObject* g = go_resultGroup.get(); g && g->activeSelf()) {
      // Latched, because a replay hides the result group and recording must not resume then.
      _recordingDone = true;
      return;
    }
    Record();
    return;
  }
  // Input from the frame the replay began in does not end it.
  if (engine::Time::frameCount() > _startFrame && AskedToStop()) {
    EndWatchAgain();
    return;
  }
  // Unscaled, as the time scale is 0 during a replay and scaled time would never advance.
  const float dt = engine::Time::unscaledDeltaTime();
  if (_clock >= _endClock) {
    // The last picture stays up for kEndHoldSeconds before the dialog returns.
    _held += dt;
    if (_held >= kEndHoldSeconds) {
      EndWatchAgain();
      return;
    }
  }
  _clock = std::min(_clock + dt * kSlowMotion, _endClock);
  _buffer.sampleAt(_clock, _shown.data());
  Apply(_shown.data());
}

// A new tap or click, or any key or pad button going down.
bool WatchAgainCS::AskedToStop() {
  const engine::Input& in = engine::Input::get();
  for (int i = 0; i < in.pointerCount(); ++i)
    if (in.pointer(i).phase == engine::PointerPhase::Began) return true;
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (in.keyPressed(static_cast<engine::Key>(k))) return true;
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
    if (in.padPressed(static_cast<engine::PadButton>(b))) return true;
  return false;
}

bool WatchAgainCS::DoWatchAgain() {
  // False tells the dialog to free its buttons itself; after true they stay locked until
  // EndWatchAgain.
  if (_watching || _pending || !_bound || !CanWatch()) return false;
  // It begins after this frame's updates, so what it puts back afterwards is the frame's end.
  _pending = true;
  _recordingDone = true;
  return true;
}

void WatchAgainCS::BeginWatching() {
  _pending = false;
  for (size_t k = 0; k < _tracks.size(); ++k) {
    ReplayPose& p = _live[k];
    if (const engine::Transform* t = _tracks[k].transform.get()) {
      p.position = t->localPosition();
      p.rotation = t->localRotation();
    }
    _liveStart[k] = 0.0f;
    _liveState[k].clear();
    if (const engine::Animator* a = _tracks[k].animator.get()) {
      _liveStart[k] = a->stateStart_;
      _liveState[k] = a->currentState();
    }
    _liveTrail[k] = 0;
    if (engine::TrailRenderer* trail = _tracks[k].trail.get()) {
      _liveTrail[k] = trail->enabled() ? 1 : 0;
      trail->setEnabled(false);
    }
  }
  engine::GameObject* cam = go_camera.get();
  // The camera is a recorded track too, so its follow must not move it against the replay.
  CameraFollowCS* follow = cam ? cam->getComponent<CameraFollowCS>() : nullptr;
  _followWasEnabled = follow && follow->enabled();
  if (follow) follow->setEnabled(false);
  // Game time stands still, as in a pause: nothing of the play moves on underneath.
  _savedTimeScale = engine::Time::timeScale();
  engine::Time::setTimeScale(0.0f);
  if (engine::GameObject* g = go_resultGroup.get()) g->setActive(false);
  if (engine::GameObject* g = go_caption.get()) g->setActive(true);
  _watching = true;
  _startFrame = engine::Time::frameCount();
  _endClock = _buffer.newestTime();
  // Starts kReplaySeconds before the end, or at the oldest sample when less was recorded.
  _clock = std::max(_buffer.oldestTime(), _endClock - kReplaySeconds);
  _held = 0.0f;
  _buffer.sampleAt(_clock, _shown.data());
  Apply(_shown.data());
  GameEvents::emit("watch_again",
                   {{"phase", std::string_view("start")}, {"from", _clock}, {"to", _endClock}});
}

void WatchAgainCS::EndWatchAgain() {
  if (!_watching) return;
  _watching = false;
  for (size_t k = 0; k < _tracks.size(); ++k) {
    if (engine::Transform* t = _tracks[k].transform.get()) {
      t->setLocalPosition(_live[k].position);
      t->setLocalRotation(_live[k].rotation);
    }
    if (engine::Animator* a = _tracks[k].animator.get()) {
      a->play(_liveState[k]);
      // Game time stood still meanwhile, so the saved start still gives the same phase without any
      // shift.
      a->stateStart_ = _liveStart[k];
    }
    if (engine::TrailRenderer* trail = _tracks[k].trail.get()) trail->setEnabled(_liveTrail[k] != 0);
  }
  if (engine::GameObject* cam = go_camera.get())
    if (auto* follow = cam->getComponent<CameraFollowCS>()) follow->setEnabled(_followWasEnabled);
  engine::Time::setTimeScale(_savedTimeScale);
  if (engine::GameObject* g = go_caption.get()) g->setActive(false);
  if (engine::GameObject* g = go_resultGroup.get()) {
    g->setActive(true);
    // Releases the lock that the "Watch again" press took in the dialog.
    if (auto* dialog = g->getComponent<ResultDialogCS>()) dialog->ReSetBtn();
  }
  GameEvents::emit("watch_again", {{"phase", std::string_view("end")}, {"at", _clock}});
}

// Puts back only the time scale, which is shared by the whole game and outlasts this object.
void WatchAgainCS::onDestroy() {
  // Leaving mid-replay must not leave the game frozen.
  if (_watching) engine::Time::setTimeScale(_savedTimeScale);
}
