/*
 * Pairs an objective's kind with the scene objects that belong to it.
 */
#pragma once
#include "mission/AssociatedObject.h"
#include "mission/ObjectiveTypes.h"

namespace rw {

struct Objective {
  ObjectiveTypes type = ObjectiveTypes::Secure;
  List<AssociatedObject> AsociatedObjects;
};

}  // namespace rw
