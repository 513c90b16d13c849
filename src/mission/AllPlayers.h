#pragma once
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace rw {

// Kept for scene data of the same family; no operation uses it.
struct AllPlayers {
  List<Ref<GameObject>> SetPlayer;
};

}  // namespace rw
