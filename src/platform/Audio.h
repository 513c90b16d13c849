#pragma once
// Sounds: clips by asset name and the audio sources that play them. Headless runs keep the
// model (what plays, for how long, how often each clip started); the front end makes the sound.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Asset.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace rw {

// A clip by name: assets/sounds/NAME.wav. A name without a file is a silent clip of length 0,
// so a scene may name a sound before it is recorded.
class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";
  std::string file;  // full path, or "" for a silent clip
  float length = 0;  // seconds

  // Times the clip started playing since the active scene loaded (play, one-shot, at point).
  // The engine sets it back to 0 when a scene loads; starts during the load count for the new
  // scene.
  int plays = 0;
  int Plays() const;
  void CountPlay();
  // Zeroes the count when it belongs to an earlier scene (called by the engine after loads).
  void ForgetEarlierScenes();

 private:
  long long scene_ = -1;  // the run and scene the count belongs to
};

// The player's master volume, 0 .. 1, applied by the audio device over every voice.
class AudioListener {
 public:
  static inline float volume = 1;
};

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  Ref<AudioClip> clip;
  float volume = 1;  // held within 0 .. 1 when played
  float pitch = 1;
  bool loop = false;
  bool playOnStart = true;  // plays the clip each time the source is enabled
  float spatialBlend = 0;   // 0 plain stereo, 1 fully positioned in the world
  bool mute = false;

  // Plays the clip from its start, cutting off the clip this source was playing (one-shots
  // go on). A disabled source or a missing clip plays nothing (a diagnostic).
  void Play();
  // Plays another clip over whatever plays, interrupting nothing.
  void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1);
  // Stops the clip and the one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // The clip or a one-shot is playing (a paused clip is not).
  bool IsPlaying() const;
  // Seconds into the clip.
  float Time() const;

  // A one-shot at a world position that plays on its own, fully positioned.
  static void PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume = 1);

  void OnEnable() override;
  void OnDisable() override;

  struct Voice {
    std::uint64_t id = 0;  // unique for the run; a new play is a new id
    Ref<AudioClip> clip;
    double time = 0;
    float volumeScale = 1;
    bool oneShot = false;
  };
  const Voice* MainVoice() const { return playing_ ? &main_ : nullptr; }
  const std::vector<Voice>& OneShots() const { return oneShots_; }
  bool IsPaused() const { return paused_; }
  // Moves every voice on by seconds of real time and drops those that ended. Called by the
  // engine once a frame.
  void Advance(double seconds);

 private:
  Voice main_;
  bool playing_ = false;
  bool paused_ = false;
  std::vector<Voice> oneShots_;
};

}  // namespace rw
