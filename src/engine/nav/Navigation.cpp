// The platform's navigation functions, acting on the current engine world's navigation.
#include "platform/Navigation.h"

#include "engine/nav/NavigationSystem.h"

namespace rw {

bool Navigation::HasMesh() {
  NavigationSystem* n = NavigationSystem::Current();
  return n && n->HasMesh();
}

bool Navigation::CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  // Cleared before the system is looked up, so a failed call never leaves an older path behind.
  corners.clear();
  NavigationSystem* n = NavigationSystem::Current();
  return n && n->FindPath(from, to, corners);
}

bool Navigation::SamplePosition(Vec3 position, float maxDistance, Vec3& onMesh) {
  NavigationSystem* n = NavigationSystem::Current();
  return n && n->Sample(position, maxDistance, onMesh);
}

// Only asks for a bake; it runs at the system's next physics step, and until then queries answer
// from the old mesh.
void Navigation::Rebake() {
  if (NavigationSystem* n = NavigationSystem::Current()) n->RequestBake();
}

}  // namespace rw
