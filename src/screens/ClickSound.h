#pragma once
// The click that every sounding button of a screen plays before it acts.
#include "platform/Audio.h"
#include "platform/Component.h"

namespace rw {

// One-shot on the audio source of self's own object. Throws MissingReferenceError when that
// object has no audio source, which ends the calling operation before it acts.
void PlayClick(const Component& self, const Ref<AudioClip>& clip);

}  // namespace rw
