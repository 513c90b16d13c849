/*
 * Mirrors the engine's list of voices onto a fixed set of mixer channels. Sync does the work: it
 * starts voices it has not seen, updates those that play, and halts those that left the list. A
 * voice id links the two sides: playing_ maps it to a channel, channelOwner_ maps the channel
 * back, and finished_ keeps an ended voice from starting again. Open must succeed first; until
 * then Sync, SetPaused and Close do nothing.
 */
#include "frontend/window/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Transform.h"

namespace rw {
namespace {

constexpr int kChannels = 32;
// Beyond this many metres a fully positioned voice is at its quietest.
constexpr float kHearingDistance = 60;
// A voice the device first sees this late into its clip started while the device was not
// listening (paused or behind); starting it now would play a stale sound.
constexpr double kStaleStart = 0.25;

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open(std::string& error) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  Mix_AllocateChannels(kChannels);
  // Owner 0 marks a channel that no voice holds.
  channelOwner_.assign(kChannels, 0);
  open_ = true;
  return true;
}

void AudioDevice::Close() {
  if (!open_) return;
  // Channels stop before their chunks are freed, and the chunks go while the mixer is still open.
  // The open_ flag lets the destructor run after an explicit Close.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  playing_.clear();
  Mix_CloseAudio();
  open_ = false;
}

Mix_Chunk* AudioDevice::Chunk(const AudioClip& clip) {
  if (clip.file.empty()) return nullptr;
  auto it = chunks_.find(clip.file);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
  if (!chunk) Log::Diagnostic("sound " + clip.name + ": cannot play " + clip.file + " (" + Mix_GetError() + ")");
  // A failed load is stored as nullptr too, so a bad file is read and reported once, not at each
  // new voice.
  chunks_[clip.file] = chunk;
  return chunk;
}

void AudioDevice::SetPaused(bool paused) {
  if (!open_ || paused == paused_) return;
  paused_ = paused;
  if (paused) {
    Mix_Pause(-1);
    return;
  }
  // Voices that were paused on their own before the global pause stay paused.
  for (auto& [id, p] : playing_)
    if (!p.paused) Mix_Resume(p.channel);
}

void AudioDevice::Sync(const std::vector<AudioSystem::VoiceInfo>& voices) {
  if (!open_ || paused_) return;
  const Camera* listener = Camera::Main();
  Vec3 ear{0, 0, 0}, right{1, 0, 0}, forward{0, 0, 1};
  if (listener) {
    const Transform& t = listener->GetTransform();
    ear = t.Position();
    right = t.Right();
    forward = t.Forward();
  }

  std::set<std::uint64_t> live;
  for (const AudioSystem::VoiceInfo& v : voices) {
    live.insert(v.id);
    auto it = playing_.find(v.id);
    // The mixer may have ended the sound and given its channel to another voice, so both checks
    // are needed. A paused channel still counts as playing.
    if (it != playing_.end() && (!Mix_Playing(it->second.channel) || channelOwner_[it->second.channel] != v.id)) {
      finished_.insert(v.id);
      playing_.erase(it);
      it = playing_.end();
    }
    if (it == playing_.end()) {
      if (finished_.count(v.id) || (v.time > kStaleStart && !v.loop) || !v.clip.IsAlive()) continue;
      Mix_Chunk* chunk = Chunk(*v.clip);
      if (!chunk) {
        finished_.insert(v.id);
        continue;
      }
      int channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
      // The voice is not put in finished_, so the next Sync tries again, for a one-shot only until
      // its time passes kStaleStart.
      if (channel < 0 || channel >= kChannels) continue;  // every channel busy: this one is lost
      channelOwner_[static_cast<std::size_t>(channel)] = v.id;
      // Recorded as not paused, so a voice that arrives paused is paused by the comparison below.
      it = playing_.emplace(v.id, Playing{channel, false}).first;
    }
    Playing& p = it->second;
    Mix_Volume(p.channel, static_cast<int>(std::lround(std::clamp(v.volume * AudioListener::volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (v.paused != p.paused) {
      if (v.paused)
        Mix_Pause(p.channel);
      else
        Mix_Resume(p.channel);
      p.paused = v.paused;
    }
    if (v.spatialBlend > 0) {
      Vec3 d = v.position - ear;
      float dist = glm::length(d);
      // SDL_mixer's angle runs clockwise from straight ahead.
      float angle = dist > 1e-3f ? std::atan2(glm::dot(d, right), glm::dot(d, forward)) * math::kRadToDeg : 0.0f;
      // Rounding can reach 360: an angle of -0.3 becomes 359.7, then 360, and the remainder brings
      // it to 0.
      auto a = static_cast<Sint16>(std::lround(angle < 0 ? angle + 360 : angle)) % 360;
      // The blend weakens distance only, not direction: 30 m gives 128 at blend 1 and 64 at blend
      // 0.5.
      auto far = static_cast<Uint8>(std::lround(std::clamp(dist / kHearingDistance, 0.0f, 1.0f) * 255 * v.spatialBlend));
      Mix_SetPosition(p.channel, a, far);
    } else {
      // Angle 0 at distance 0 removes the effect, so a voice whose blend fell to 0 loses its old
      // position.
      Mix_SetPosition(p.channel, 0, 0);
    }
  }
  for (auto it = playing_.begin(); it != playing_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    // A voice started earlier in this call may have taken the channel; halting it then would cut
    // off the newcomer.
    if (channelOwner_[static_cast<std::size_t>(it->second.channel)] == it->first) {
      Mix_HaltChannel(it->second.channel);
      channelOwner_[static_cast<std::size_t>(it->second.channel)] = 0;
    }
    it = playing_.erase(it);
  }
  for (auto it = finished_.begin(); it != finished_.end();) it = live.count(*it) ? std::next(it) : finished_.erase(it);
}

}  // namespace rw
