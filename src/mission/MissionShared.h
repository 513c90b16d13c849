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
// Where a per-level list (objectives, allowances) keeps the level within the mode: a list of ten
// serves every mode alike; a list of ten per mode gives the active mode its own block. The active
// mode is the last whose key is 1, as the level manager leaves the player there. A level outside
// 0 .. 9 stays as it is, so the caller's range check still stops on it.
int LevelEntry(int count, int levelInMode);

}  // namespace rw
