#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace rw {

// An object that appears when its objective begins.
struct AssociatedObject {
  bool DisableOnNext = false;  // hidden again when the following objective begins
  Ref<GameObject> AObject;
};

}  // namespace rw
