/*
 * Binds string names to the member pointers of the navigation surface and agent, so that code
 * holding only a Registry can reach their settings by name. Each Add call returns an object on
 * which the Field and Op calls chain. The string and the member are separate, so renaming a member
 * leaves its registered name as it was.
 */
#include "platform/Navigation.h"
#include "platform/Reflect.h"

namespace rw {

void RegisterNavigationTypes(Registry& r) {
  r.Add<NavMeshSurface>("NavMeshSurface")
      .Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
      .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
      .Field("cellSize", &NavMeshSurface::cellSize)
      .Field("cellHeight", &NavMeshSurface::cellHeight)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("layerMask", &NavMeshSurface::layerMask);
  // Besides its fields, the agent registers three calls through Op, which takes the method's
  // pointer in place of a data member's.
  r.Add<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Op("Stop", &NavMeshAgent::Stop)
      .Op("Resume", &NavMeshAgent::Resume)
      .Op("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace rw
