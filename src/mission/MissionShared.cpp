/*
 * Gives the mission behaviours their common sound, visibility and list index steps. A missing
 * component or parent ends either in an exception or in a null return, depending on the helper.
 */
#include "mission/MissionShared.h"

#include "platform/Objects.h"
#include "progress/ProgressRules.h"
#include "progress/SettingsStore.h"

namespace rw {

void PlayOnOwnSource(const Component& self, const Ref<AudioClip>& clip) {
  auto* source = self.GetComponent<AudioSource>();
  if (!source) throw MissingReferenceError("no AudioSource on '" + self.Owner().Name() + "' to play a sound");
  source->PlayOneShot(clip);
}

AudioSource* MainCameraAudio() {
  GameObject* cam = FindWithTag("MainCamera");
  return cam ? cam->GetComponent<AudioSource>() : nullptr;
}

GameObject& ParentObject(const Text& text) {
  Transform* parent = text.GetTransform().Parent();
  if (!parent) throw MissingReferenceError("text on '" + text.Owner().Name() + "' has no parent object");
  return parent->Owner();
}

void Show(const Ref<GameObject>& go, bool shown) { go->SetActive(shown); }

int LevelEntry(int count, int levelInMode) {
  constexpr int kLevels = 10, kModes = 4;
  if (count < kLevels * kModes || levelInMode < 0 || levelInMode >= kLevels) return levelInMode;
  // Mode 1 is the fallback when no mode key reads 1. A later match overwrites an earlier one, so
  // with modes 2 and 4 both at 1 the result is 4.
  int mode = 1;
  for (int m = 1; m <= kModes; ++m)
    if (SettingsStore::ReadInt(ProgressRules::ModeKey(m)) == 1) mode = m;
  // With 40 entries, mode 3 active and level 4, the index is (3 - 1) * 10 + 4 = 24.
  return (mode - 1) * kLevels + levelInMode;
}

}  // namespace rw
