#pragma once
// Makes the engine's audio model heard through SDL2_mixer: each voice the model lists gets a
// mixer channel while it plays, with its volume, pause and (for positioned voices) its
// direction and distance from the main camera. Voices that leave the model are cut off.
// Pitch is not applied.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"

namespace rw {

class AudioDevice {
 public:
  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Needs SDL's audio subsystem. False with the reason when no output device opens.
  bool Open(std::string& error);
  void Close();
  bool IsOpen() const { return open_; }
  // Once a frame, after the model moved on.
  void Sync(const std::vector<AudioSystem::VoiceInfo>& voices);
  void SetPaused(bool paused);

 private:
  Mix_Chunk* Chunk(const AudioClip& clip);
  struct Playing {
    int channel = -1;
    bool paused = false;
  };
  bool open_ = false;
  bool paused_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr when it could not be read
  std::map<std::uint64_t, Playing> playing_;
  std::set<std::uint64_t> finished_;  // ended in the mixer before the model dropped them
  std::vector<std::uint64_t> channelOwner_;
};

}  // namespace rw
