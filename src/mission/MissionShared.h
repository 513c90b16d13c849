#pragma once
// Small steps the mission behaviours share.
#include "platform/Audio.h"
#include "platform/UI.h"

namespace rw {

// One-shot on the audio source of self's own object. Throws MissingReferenceError when that
// object has none, which ends the calling operation at that step.
void PlayOnOwnSource(const Component& self, const Ref<AudioClip>& clip);
// The audio source of the active object tagged "MainCamera", or nullptr.
AudioSource* MainCameraAudio();
// The object above the text's own; throws MissingReferenceError when it is a root.
GameObject& ParentObject(const Text& text);
// Shows or hides; throws MissingReferenceError when the reference is missing.
void Show(const Ref<GameObject>& go, bool shown);

}  // namespace rw
