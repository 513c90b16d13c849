#pragma once
// The audio model of a run: moves every voice on once a frame and lists what plays, for the
// front end to make the sound. Headless, that list is all there is.
#include <cstdint>
#include <vector>

#include "platform/Audio.h"

namespace rw {

class AudioSystem {
 public:
  // Part of a world's EngineIo, which provides it to the world (PlayClipAtPoint adds its
  // voices to the current world's).
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  static AudioSystem* Current();

  // Unique for the run.
  static std::uint64_t NextVoiceId();
  // Counts the audio systems made so far: clips' play counts start again with each.
  static long long Epoch();
  // Every source that exists, kept by the sources themselves.
  static void AddSource(AudioSource* s);
  static void RemoveSource(AudioSource* s);

  struct VoiceInfo {
    std::uint64_t id = 0;
    Ref<AudioClip> clip;
    double time = 0;      // seconds into the clip
    float volume = 1;     // 0 .. 1, the source's volume, mute and the one-shot's scale applied
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    float spatialBlend = 0;
    Vec3 position{0, 0, 0};
    Handle source;  // null for a clip played at a point
  };
  // What plays now, sources in creation order, then clips played at points.
  std::vector<VoiceInfo> Voices() const;

  void Advance(double seconds);
  void PlayAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume);
  // Clips played at points belong to the scene that played them.
  void OnSceneLoaded();

 private:
  struct FreeVoice {
    std::uint64_t id;
    Ref<AudioClip> clip;
    double time;
    Vec3 position;
    float volume;
  };
  std::vector<FreeVoice> free_;
};

}  // namespace rw
