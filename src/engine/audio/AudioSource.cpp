/*
 * Keeps the playback state of one source: a main voice, which Play starts over and Pause can hold,
 * and a list of one-shots that run beside it. No sound is made here; Advance moves the voice times
 * on by the seconds it is given and drops what has ended, and the audio system lists the voices
 * from there. A source enters the system's list when constructed and leaves it when destroyed.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace rw {

namespace {
void Refuse(const AudioSource& s, const char* what) {
  Log::Diagnostic("AudioSource on '" + s.Owner().Name() + "': " + what);
}
}  // namespace

AudioSource::AudioSource() { AudioSystem::AddSource(this); }
AudioSource::~AudioSource() { AudioSystem::RemoveSource(this); }

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Refuse(*this, "cannot play while disabled or inactive");
    return;
  }
  // With no live clip the call does nothing, so a voice already playing goes on.
  if (!clip.IsAlive()) return;
  main_ = Voice{AudioSystem::NextVoiceId(), clip, 0, 1, false};
  playing_ = true;
  paused_ = false;
  clip->CountPlay();
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    Refuse(*this, "cannot play a one-shot while disabled or inactive");
    return;
  }
  if (!oneShot.IsAlive()) {
    Refuse(*this, "PlayOneShot was given no clip");
    return;
  }
  oneShots_.push_back(Voice{AudioSystem::NextVoiceId(), oneShot, 0, volumeScale, true});
  oneShot->CountPlay();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

bool AudioSource::IsPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }

float AudioSource::Time() const { return playing_ ? static_cast<float>(main_.time) : 0.0f; }

void AudioSource::PlayClipAtPoint(const Ref<AudioClip>& clip, Vec3 position, float volume) {
  if (!clip.IsAlive()) return;
  clip->CountPlay();
  if (AudioSystem* a = AudioSystem::Current()) a->PlayAtPoint(clip, position, volume);
}

void AudioSource::OnEnable() {
  if (playOnStart && clip.IsAlive()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double seconds) {
  // A negative pitch counts as 0: the voices stand still instead of running backwards.
  const double step = seconds * std::max(0.0f, pitch);
  if (playing_ && !paused_) {
    AudioClip* c = main_.clip.Get();
    main_.time += step;
    if (!c) {
      playing_ = false;
    } else if (loop) {
      // The remainder keeps the overshoot: at length 2, a time of 2.1 wraps to 0.1. Length 0 is
      // skipped because fmod by 0 gives NaN.
      if (c->length > 0) main_.time = std::fmod(main_.time, static_cast<double>(c->length));
    } else if (main_.time >= c->length) {
      playing_ = false;
    }
  }
  // One-shots have no pause check, so they move on while the main voice is paused.
  for (Voice& v : oneShots_) v.time += step;
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](const Voice& v) { return !v.clip.IsAlive() || v.time >= v.clip->length; }),
                  oneShots_.end());
}

}  // namespace rw
