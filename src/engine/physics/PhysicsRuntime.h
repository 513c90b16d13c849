#pragma once
// Physics and navigation for one engine world. Both step at frame step 4, agents first, so
// that colliders follow the positions the crowd gave their objects in the same frame.
// Create it after the World and destroy it before (declare it after the World in one scope).
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace rw {

class PhysicsRuntime {
 public:
  explicit PhysicsRuntime(World& world) : navigation_(world), physics_(world) {}
  NavigationSystem& Navigation() { return navigation_; }
  PhysicsSystem& Physics() { return physics_; }

 private:
  NavigationSystem navigation_;  // added to the world first, so it steps first
  PhysicsSystem physics_;
};

}  // namespace rw
