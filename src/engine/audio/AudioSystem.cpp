/*
 * Holds the list of sources that exist and the voices of clips played at a point, which belong to
 * no source. Advance moves both on, and Voices takes a snapshot of them without changing anything.
 * The source list, the voice ids and the epoch are shared by the whole process rather than kept
 * per system, so a source can register before an audio system is made.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/GameObject.h"

namespace rw {

namespace {
std::uint64_t gNextVoice = 1;
long long gEpoch = 0;
std::vector<AudioSource*>& Sources() {
  // A static inside a function is built on first use, so the list is ready even for a source
  // constructed during static initialisation.
  static std::vector<AudioSource*> sources;
  return sources;
}
}  // namespace

AudioSystem::AudioSystem() { ++gEpoch; }

long long AudioSystem::Epoch() { return gEpoch; }

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->Find<AudioSystem>() : nullptr;
}

std::uint64_t AudioSystem::NextVoiceId() { return gNextVoice++; }

void AudioSystem::AddSource(AudioSource* s) { Sources().push_back(s); }

void AudioSystem::RemoveSource(AudioSource* s) {
  auto& v = Sources();
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::Voices() const {
  std::vector<VoiceInfo> out;
  for (AudioSource* s : Sources()) {
    if (!s->IsActiveAndEnabled()) continue;
    VoiceInfo base;
    base.pitch = s->pitch;
    base.spatialBlend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
    base.position = s->GetTransform().Position();
    base.source = s->GetHandle();
    // Mute gives volume 0 but leaves the voice in the list, so its time can still be followed.
    const float volume = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
    if (const AudioSource::Voice* m = s->MainVoice()) {
      VoiceInfo v = base;
      v.id = m->id;
      v.clip = m->clip;
      v.time = m->time;
      v.volume = volume;
      v.loop = s->loop;
      v.paused = s->IsPaused();
      out.push_back(v);
    }
    for (const AudioSource::Voice& o : s->OneShots()) {
      // Loop and paused keep their false defaults, since neither setting of the source acts on a
      // one-shot.
      VoiceInfo v = base;
      v.id = o.id;
      v.clip = o.clip;
      v.time = o.time;
      v.volume = volume * std::clamp(o.volumeScale, 0.0f, 1.0f);
      out.push_back(v);
    }
  }
  for (const FreeVoice& f : free_) {
    VoiceInfo v;
    v.id = f.id;
    v.clip = f.clip;
    v.time = f.time;
    v.volume = f.volume;
    v.spatialBlend = 1;
    v.position = f.position;
    out.push_back(v);
  }
  return out;
}

void AudioSystem::Advance(double seconds) {
  // A source's hooks may create or destroy sources; walk a copy and check each is still there.
  std::vector<AudioSource*> sources = Sources();
  for (AudioSource* s : sources)
    if (std::find(Sources().begin(), Sources().end(), s) != Sources().end() && s->IsActiveAndEnabled())
      s->Advance(seconds);
  // These voices have no pitch: one second passed in is one second of clip.
  for (FreeVoice& f : free_) f.time += seconds;
  free_.erase(std::remove_if(free_.begin(), free_.end(),
                             [](const FreeVoice& f) { return !f.clip.IsAlive() || f.time >= f.clip->length; }),
              free_.end());
}

void AudioSystem::PlayAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume) {
  free_.push_back({NextVoiceId(), clip, 0, position, std::clamp(volume, 0.0f, 1.0f)});
}

void AudioSystem::OnSceneLoaded() {
  free_.clear();
  // Renewing the stamp here resets the `plays` field itself; Plays() alone would just hide the old
  // count.
  for (Asset* a : AssetLibrary::All(AudioClip::kAssetKind))
    if (auto* clip = dynamic_cast<AudioClip*>(a)) clip->ForgetEarlierScenes();
}

}  // namespace rw
