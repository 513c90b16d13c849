/*
 * Gives a clip its file, its length in seconds and a count of plays that holds for one scene.
 * MakeAudioClip looks the name up under sounds and works the length out from the WAVE chunk
 * headers, so no samples are read. Counting is lazy: a clip carries the stamp of the scene it last
 * counted in, and a stamp that no longer matches reads as 0 plays.
 */
#include <cstdint>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/io/AssetFiles.h"
#include "platform/Audio.h"
#include "platform/Log.h"

namespace rw {

namespace {

// Counts belong to one scene of one audio system's life.
long long ActiveScene() {
  World* w = World::CurrentOrNull();
  // The epoch sits above the low 32 bits, so scene ids that start over under a new audio system
  // still give a new stamp: epoch 2 with scene 3 gives 8589934595.
  return AudioSystem::Epoch() * (1LL << 32) + (w ? w->ActiveSceneId() : 0);
}

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Seconds of sound in a RIFF WAVE file, from its format and data chunks; -1 when unreadable.
double WavLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12)) return -1;
  if (std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return -1;
  std::uint32_t byteRate = 0;
  unsigned char head[8];
  while (in.read(reinterpret_cast<char*>(head), 8)) {
    std::string id(reinterpret_cast<char*>(head), 4);
    std::uint32_t size = Le32(head + 4);
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
      byteRate = Le32(fmt + 8);
      // RIFF pads chunks to an even size, so an odd size skips one byte more; 16 bytes of this
      // chunk are already read.
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      // 352800 bytes at 176400 bytes a second last 2 seconds. A data chunk ahead of the format
      // chunk finds the rate still 0 and gives -1.
      return byteRate > 0 ? static_cast<double>(size) / byteRate : -1;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
    }
  }
  return -1;
}

}  // namespace

int AudioClip::Plays() const { return scene_ == ActiveScene() ? plays : 0; }

void AudioClip::CountPlay() {
  // Must come first, or the play would be added to an earlier scene's count.
  ForgetEarlierScenes();
  ++plays;
}

void AudioClip::ForgetEarlierScenes() {
  long long scene = ActiveScene();
  if (scene_ == scene) return;
  scene_ = scene;
  plays = 0;
}

std::string MissingAudioClip(std::string_view name) {
  if (!AssetFiles::Find("sounds", name, ".wav").empty()) return "";
  return "there is no sounds/" + std::string(name) + ".wav in the assets folder";
}

std::unique_ptr<Asset> MakeAudioClip(std::string_view name) {
  auto clip = std::make_unique<AudioClip>();
  clip->file = AssetFiles::Find("sounds", name, ".wav");
  if (!clip->file.empty()) {
    double len = WavLength(clip->file);
    if (len < 0)
      Log::Diagnostic("sound file " + clip->file + " is not a readable WAVE file; it plays as silence");
    else
      clip->length = static_cast<float>(len);
  }
  return clip;
}

}  // namespace rw
