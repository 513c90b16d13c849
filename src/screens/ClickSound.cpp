/*
 * Plays a clip through the caller's own object, so each screen needs an audio source beside its
 * behaviour.
 */
#include "screens/ClickSound.h"

#include "platform/GameObject.h"

namespace rw {

void PlayClick(const Component& self, const Ref<AudioClip>& clip) {
  auto* source = self.GetComponent<AudioSource>();
  // The object's name in the message tells which one lacks the source.
  if (!source) throw MissingReferenceError("no AudioSource on " + self.Owner().Name() + " to play the click");
  source->PlayOneShot(clip);
}

}  // namespace rw
