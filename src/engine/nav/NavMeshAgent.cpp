/*
 * Passes agent calls on to the current world's navigation system. Destination and stop wishes are
 * stored in the agent's own fields first, even when there is no system or the agent is
 * unregistered, so that the system finds them once the agent joins its crowd. state_ marks the
 * registration: AddAgent sets it and RemoveAgent clears it, and while it is null the commands do
 * nothing more and the queries give neutral answers.
 */
#include "engine/nav/NavigationSystem.h"
#include "platform/Navigation.h"

namespace rw {

namespace {
NavigationSystem* Nav() { return NavigationSystem::Current(); }
}  // namespace

void NavMeshAgent::OnEnable() {
  if (NavigationSystem* n = Nav()) n->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavigationSystem* n = Nav()) n->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  destination_ = target;
  hasDestination_ = true;
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentSetDestination(*this);
}

void NavMeshAgent::Stop() {
  stopped_ = true;
  if (NavigationSystem* n = Nav(); n && state_) n->AgentStop(*this, true);
}

void NavMeshAgent::Resume() {
  stopped_ = false;
  if (NavigationSystem* n = Nav(); n && state_) n->AgentStop(*this, false);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  if (NavigationSystem* n = Nav(); n && state_) n->AgentReset(*this);
}

bool NavMeshAgent::HasPath() const {
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentHasPath(*this);
}

bool NavMeshAgent::PathPending() const {
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentPathPending(*this);
}

float NavMeshAgent::RemainingDistance() const {
  // Zero means no destination. With one set but no registration the answer is infinity, so a
  // caller testing for a small distance does not take the agent for arrived.
  if (!hasDestination_) return 0;
  NavigationSystem* n = Nav();
  return n && state_ ? n->AgentRemainingDistance(*this) : Navigation::kInfinity;
}

Vec3 NavMeshAgent::Velocity() const {
  NavigationSystem* n = Nav();
  return n && state_ ? n->AgentVelocity(*this) : Vec3(0);
}

bool NavMeshAgent::IsOnNavMesh() const {
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentOnMesh(*this);
}

bool NavMeshAgent::Warp(Vec3 position) {
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentWarp(*this, position);
}

bool NavMeshAgent::Nudge(Vec3 position) {
  NavigationSystem* n = Nav();
  return n && state_ && n->AgentNudge(*this, position);
}

std::vector<Vec3> NavMeshAgent::Corners() const {
  NavigationSystem* n = Nav();
  return n && state_ ? n->AgentCorners(*this) : std::vector<Vec3>{};
}

}  // namespace rw
