#pragma once
// "Watch again": the last seconds of the play shown once more in slow motion, from what was
// recorded every frame (the placements and animation states of the camera, the ball and every
// unit; a watch on each tells which of them changed, so a unit standing still costs nothing). While it runs
// game time stands still and the result dialog steps aside; a tap, a click, a key or a pad button ends it,
// and so does the end of the recording. Everything it moved goes back where it was, so the play's state is
// untouched by watching.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/change_watch.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "game/playscreen/replay_buffer.h"

class BallCS;

class WatchAgainCS : public engine::Behaviour {
 public:
  // Recorded seconds shown per second of watching.
  static constexpr float kSlowMotion = 0.4f;
  // How much of the recording the replay shows, and how much is kept.
  static constexpr float kReplaySeconds = 4.0f;
  static constexpr float kKeepSeconds = 5.0f;
  // At most one sample per this much game time, so a fast display does not shorten what is kept.
  static constexpr float kSampleStep = 1.0f / 60.0f;
  // Seconds the last picture stays before the dialog comes back.
  static constexpr float kEndHoldSeconds = 0.6f;

  // Set in the scene.
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::GameObject> go_camera;       // its follow behaviour rests while watching
  engine::Ref<engine::GameObject> go_resultGroup;  // recording stops once it shows
  engine::Ref<engine::GameObject> go_caption;      // shown while watching

  void lateUpdate() override;
  void onDestroy() override;

  // Whether there is anything to watch.
  bool CanWatch() const { return _buffer.size() >= 2; }
  // Starts the replay at the end of this frame (nothing while one runs or with nothing
  // recorded); false if it will not.
  bool DoWatchAgain();
  // Puts everything back and shows the dialog again.
  void EndWatchAgain();

  bool isWatching() const { return _watching || _pending; }
  // The game time of the recording now on screen.
  float replayClock() const { return _clock; }
  const ReplayBuffer& buffer() const { return _buffer; }
  // The name of a recorded animation state (ReplayPose::anim); empty for none.
  const std::string& AnimName(int16_t anim) const;

 private:
  struct Track {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::TrailRenderer> trail;  // hidden while watching: its points age on game time
    int16_t anim = -1;  // the state it showed at the last sample: most samples show the same one
  };
  bool BindTracks();
  void Record();
  void RecordTrack(size_t k);
  void BeginWatching();
  static bool AskedToStop();
  void Apply(const ReplayPose* poses);
  int16_t AnimIndex(const std::string& state);

  std::vector<Track> _tracks;
  std::vector<std::string> _animNames;
  ReplayBuffer _buffer;
  // Which tracks changed since the last sample (tags are track indices); tracks it could not
  // watch are looked at every sample.
  engine::ChangeWatch _changes;
  std::vector<int> _unwatched;
  std::vector<uint32_t> _recordedAt;  // the sample a track was last looked at, so once each
  uint32_t _samples = 0;
  bool _bound = false;
  bool _recordingDone = false;
  float _lastSample = 0.0f;

  bool _pending = false;
  bool _watching = false;
  long _startFrame = 0;
  float _clock = 0.0f;
  float _endClock = 0.0f;
  float _held = 0.0f;
  float _savedTimeScale = 1.0f;
  bool _followWasEnabled = false;
  // What the tracks held when the replay began.
  std::vector<ReplayPose> _live;
  std::vector<float> _liveStart;
  std::vector<std::string> _liveState;
  std::vector<char> _liveTrail;
  std::vector<ReplayPose> _shown;  // scratch for the sampled poses
};
