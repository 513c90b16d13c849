#pragma once
// Physics and navigation for one engine world, installed in it (the world owns both). Both
// step at frame step 4, agents first, so that colliders follow the positions the crowd gave
// their objects in the same frame.
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace rw {

class PhysicsRuntime {
 public:
  explicit PhysicsRuntime(World& world)
      : navigation_(world.Install<NavigationSystem>()), physics_(world.Install<PhysicsSystem>()) {}
  NavigationSystem& Navigation() { return navigation_; }
  PhysicsSystem& Physics() { return physics_; }

 private:
  NavigationSystem& navigation_;
  PhysicsSystem& physics_;
};

}  // namespace rw
