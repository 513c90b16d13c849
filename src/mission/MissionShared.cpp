#include "mission/MissionShared.h"

#include "platform/Objects.h"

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

}  // namespace rw
