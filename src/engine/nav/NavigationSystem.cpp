/*
 * Owns a world's navigation mesh, the path queries over it and the Detour crowd that moves the
 * agents. Scene loads and bake requests only mark the mesh stale; PhysicsStep bakes it when due
 * and then lets Impl::Step join waiting agents, take in outside changes, advance the crowd and
 * write the results to the transforms. Each registered agent has an Impl::Agent record, reached
 * through its state_ pointer, whose idx is its slot in the crowd. Query and crowd point into the
 * mesh, so they are dropped before it and the slots are reset with them.
 */
#include "engine/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/ColliderShape.h"
#include "platform/Log.h"
#include "platform/Prefetch.h"

namespace rw {

namespace {

// Bounds the polygons of a path and the corners of its straightened form, both held in stack
// arrays.
constexpr int kMaxPath = 512;
constexpr float kPlaceExtents[3] = {2, 4, 2};  // how far from the mesh a point may be taken
// The least distance that counts as arrived, so an agent with a stopping distance of 0 can still
// finish.
constexpr float kArrived = 0.05f;
// The longest time in seconds the crowd is advanced in one go; Step cuts longer steps into slices.
constexpr double kMaxCrowdStep = 0.05;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Moved by something other than the level: such colliders are not baked into the mesh.
bool Moves(const GameObject& go) {
  // Ancestors are checked too, so a collider on a child of a moving body is left out along with
  // it.
  for (const GameObject* g = &go; g; g = g->GetTransform().Parent() ? &g->GetTransform().Parent()->Owner() : nullptr)
    if (g->GetComponent<Rigidbody>() || g->GetComponent<CharacterController>() || g->GetComponent<NavMeshAgent>())
      return true;
  return false;
}

}  // namespace

struct NavigationSystem::Impl {
  // What a step reads of every agent comes first, so that it costs one cache line.
  struct Agent {
    NavMeshAgent* agent = nullptr;
    Transform* transform = nullptr;  // the agent's own, for its life
    // Slot in the crowd, or -1 while outside it. A slot means nothing in another crowd, so
    // whatever drops the crowd must set this back to -1.
    int idx = -1;
    bool failed = false;   // the destination has no mesh point near it
    // Set when the goal is reached and the crowd's target dropped; it keeps a resume or a warp
    // from asking for the same destination again.
    bool arrived = false;
    bool warned = false;   // told once that it stands off the mesh
    // True once writtenPos holds a position this system put in the transform. Before that, a
    // difference between the two says nothing about an outside move.
    bool written = false;
    Vec3 writtenPos{0, 0, 0};
    // The fields params was made from: while they hold, the params do too.
    float source[4] = {};
    // The cosine of half the last turn: a facing nearer than it takes the goal outright.
    float turnMade = -1, turnCos = 2;
    dtCrowdAgentParams params{};
  };

  explicit Impl(World& w) : world(w) { filter.setIncludeFlags(1); }

  World& world;
  // Declared before query and crowd because members are destroyed in reverse order, and those two
  // hold pointers into the mesh.
  NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  // The limits the present crowd was set up with. They cannot change while it lives, so Join
  // replaces the crowd when an agent exceeds either.
  int capacity = 0;
  float maxRadius = 0;
  dtQueryFilter filter;
  bool stale = true;
  // Makes a stale mesh bake even when there is neither an agent nor a surface to want it.
  bool forced = false;
  NavBakeSettings settings;
  int tiles = 0, polygons = 0;
  // Held by pointer so that a record keeps its address when the vector grows; each agent's state_
  // points to one.
  std::vector<std::unique_ptr<Agent>> agents;

  Agent* Of(const NavMeshAgent& a) const { return static_cast<Agent*>(a.state_); }
  const dtCrowdAgent* CrowdAgent(const Agent& s) const { return crowd && s.idx >= 0 ? crowd->getAgent(s.idx) : nullptr; }

  // Takes the first active surface found; others have no effect on the bake.
  const NavMeshSurface* Surface() const {
    std::vector<Component*> found = world.OfKind(&IsKind<NavMeshSurface>, World::Among::Active);
    return found.empty() ? nullptr : static_cast<const NavMeshSurface*>(found.front());
  }

  // Searches 2 units to each side and 4 up and down. Detour also reports success when the box
  // holds no polygon, so the reference has to be tested as well as the status.
  bool Nearest(Vec3 p, dtPolyRef& ref, float* out) const {
    if (!query) return false;
    float centre[3] = {p.x, p.y, p.z};
    ref = 0;
    return dtStatusSucceed(query->findNearestPoly(centre, kPlaceExtents, &filter, &ref, out)) && ref != 0;
  }

  static void SourceOf(const NavMeshAgent& a, float (&out)[4]) {
    out[0] = a.radius;
    out[1] = a.height;
    out[2] = a.acceleration;
    out[3] = a.speed;
  }

  // Makes s.params from the agent's fields (and notes the fields).
  void MakeParams(Agent& s) const {
    SourceOf(*s.agent, s.source);
    s.params = ParamsOf(*s.agent);
  }

  dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p;
    // Step compares these structs byte by byte, so padding and unset members must be zero for
    // equal settings to compare equal.
    std::memset(&p, 0, sizeof(p));
    auto pos = [](float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; };
    p.radius = pos(a.radius, 0.5f);
    p.height = std::max(0.01f, pos(a.height, 2));
    p.maxAcceleration = pos(a.acceleration, 8);
    p.maxSpeed = pos(a.speed, 3.5f);
    // Both ranges scale with the body: radius 0.5 gives 6 and 15. The floor of 0.1 keeps them
    // above zero for an agent of radius 0.
    p.collisionQueryRange = std::max(0.1f, p.radius * 12);
    p.pathOptimizationRange = std::max(0.1f, p.radius * 30);
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }

  // A fresh crowd sized for the agents; every agent joins again at the next step.
  void MakeCrowd(int wanted, float radius) {
    // Done before the early returns, so that no record keeps a slot of the old crowd even when no
    // new one can be made.
    for (auto& s : agents) s->idx = -1;
    crowd.reset();
    if (!mesh) return;
    capacity = std::max(64, wanted);
    maxRadius = std::max(1.0f, radius);
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, maxRadius, mesh.get())) {
      crowd.reset();
      Log::Diagnostic("navigation: could not set up a crowd of " + std::to_string(capacity) + " agents");
      return;
    }
    ConfigureCrowd(*crowd);
  }

  // Goes through ParamsOf, so an invalid radius counts as the fallback the crowd would really use.
  float LargestRadius() const {
    float r = 0;
    for (auto& s : agents) r = std::max(r, ParamsOf(*s->agent).radius);
    return r;
  }

  // The transform sits baseOffset above the mesh. It is subtracted on the way to the crowd and
  // added on the way back.
  Vec3 FeetOf(const NavMeshAgent& a) const { return a.GetTransform().Position() - Vec3(0, a.baseOffset, 0); }

  // Gives a waiting agent a slot at the nearest mesh point. One too far from the mesh keeps idx at
  // -1 and is tried again at later steps; warned holds the log to one message until it has joined.
  void Join(Agent& s) {
    if (!crowd) return;
    NavMeshAgent& a = *s.agent;
    dtPolyRef ref;
    float pt[3];
    if (!Nearest(FeetOf(a), ref, pt)) {
      if (!s.warned)
        Log::Diagnostic("NavMeshAgent on '" + a.Owner().Name() + "' is not near the navigation mesh");
      s.warned = true;
      return;
    }
    MakeParams(s);
    // With 65 agents and a capacity of 64 the new crowd has room for 130. Making it throws out the
    // agents already joined, which is why Step runs its join loop twice.
    if (s.params.radius > maxRadius || static_cast<int>(agents.size()) > capacity) {
      MakeCrowd(static_cast<int>(agents.size()) * 2, LargestRadius());
      return;  // everyone joins at once below
    }
    s.idx = crowd->addAgent(pt, &s.params);
    if (s.idx < 0) return;
    s.written = false;
    s.warned = false;
    // Takes up a destination that was set while the agent was outside the crowd, or lost with the
    // previous crowd.
    if (a.hasDestination_ && !a.stopped_) Request(s);
  }

  // Returns true when the destination has a mesh point nearby. That does not promise a path: the
  // crowd looks for one during later updates.
  bool Request(Agent& s) {
    NavMeshAgent& a = *s.agent;
    s.arrived = false;
    dtPolyRef ref;
    float pt[3];
    if (!Nearest(a.destination_, ref, pt)) {
      s.failed = true;
      // Without this the agent would go on walking to its previous target.
      if (s.idx >= 0) crowd->resetMoveTarget(s.idx);
      return false;
    }
    s.failed = false;
    if (s.idx >= 0) crowd->requestMoveTarget(s.idx, ref, pt);
    return true;
  }

  // Straightens the corridor from the agent to its target and adds up the pieces: from the origin
  // over (3, 0, 0) to (3, 0, 4) makes 3 + 4 = 7. Outside the crowd, or with an empty corridor, the
  // length is unknown and reported as infinity.
  float Remaining(const Agent& s) const {
    const dtCrowdAgent* ag = CrowdAgent(s);
    if (!ag) return Navigation::kInfinity;
    const dtPathCorridor& c = ag->corridor;
    if (c.getPathCount() == 0) return Navigation::kInfinity;
    float straight[kMaxPath * 3];
    int n = 0;
    query->findStraightPath(ag->npos, c.getTarget(), c.getPath(), c.getPathCount(), straight, nullptr, nullptr, &n,
                            kMaxPath);
    float total = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < n; ++i) {
      const float* p = &straight[i * 3];
      total += std::sqrt((p[0] - prev[0]) * (p[0] - prev[0]) + (p[1] - prev[1]) * (p[1] - prev[1]) +
                         (p[2] - prev[2]) * (p[2] - prev[2]));
      prev = p;
    }
    return total;
  }

  // The step is bound by memory: the lines it reads of the agents a few places ahead are asked
  // for early, so that their fetches overlap instead of following one another.
  static constexpr std::size_t kAhead = 4;
  static void Fetch(const void* p, int lines) { PrefetchLines(p, 64 * static_cast<std::size_t>(lines)); }
  // Works in two stages. The record eight places ahead is fetched first; four places later it
  // should be in the cache, so its pointers can be followed to fetch the agent, the transform and
  // the crowd's data. The crowd's lines are only worth asking for in the loop that writes results.
  void FetchAhead(std::size_t i, bool crowdToo) const {
    if (i + 2 * kAhead < agents.size()) Fetch(agents[i + 2 * kAhead].get(), 2);
    if (i + kAhead >= agents.size()) return;
    const Agent& s = *agents[i + kAhead];
    Fetch(s.agent, 2);
    Fetch(s.transform, 4);
    if (crowdToo && crowd && s.idx >= 0) {
      const dtCrowdAgent* ag = crowd->getAgent(s.idx);
      Fetch(ag->npos, 1);
      Fetch(ag->vel, 1);
      Fetch(ag->cornerFlags, 1);
      Fetch(&ag->targetState, 1);
    }
  }

  // The order matters: agents join first, then changed fields and outside moves reach the crowd,
  // then the crowd advances, and only then are transforms written. Writing earlier would hide a
  // behaviour's move behind the crowd's position.
  void Step(double dt) {
    for (auto& s : agents)
      if (s->idx < 0) Join(*s);
    for (auto& s : agents)
      if (s->idx < 0) Join(*s);  // those a regrown crowd let go
    // Written this way round so that NaN stops here too. Agents can therefore join during a pause,
    // but none is moved.
    if (!crowd || !(dt > 0)) return;
    for (std::size_t i = 0; i < agents.size(); ++i) {
      FetchAhead(i, false);
      Agent* s = agents[i].get();
      if (s->idx < 0) continue;
      NavMeshAgent& a = *s->agent;
      float source[4];
      SourceOf(a, source);
      // Bitwise, so that a field gone NaN counts as changed.
      if (std::memcmp(source, s->source, sizeof(source)) != 0) {
        // Noted even if the crowd need not be told: a radius going from -1 to -2 changes the
        // field, yet both give the fallback 0.5 and equal params.
        std::memcpy(s->source, source, sizeof(source));
        dtCrowdAgentParams p = ParamsOf(a);
        if (std::memcmp(&p, &s->params, sizeof(p)) != 0) {
          s->params = p;
          crowd->updateAgentParameters(s->idx, &p);
        }
      }
      // Placed by a behaviour since the last write: the agent goes there.
      if (a.updatePosition && s->written) {
        const Vec3 at = s->transform->Position();
        if (glm::length(at - s->writtenPos) > 1e-3f) Warp(*s, at);
      }
    }
    // A step of 0.12 s makes ceil(2.4) = 3 slices of 0.04 s. As dt is above zero there is at least
    // one slice to divide by.
    int slices = static_cast<int>(std::ceil(dt / kMaxCrowdStep));
    for (int i = 0; i < slices; ++i) crowd->update(static_cast<float>(dt / slices), nullptr);
    for (std::size_t i = 0; i < agents.size(); ++i) {
      FetchAhead(i, true);
      Agent* s = agents[i].get();
      const dtCrowdAgent* ag = CrowdAgent(*s);
      if (!ag) continue;
      NavMeshAgent& a = *s->agent;
      // The crowd keeps only the next few corners. Unless the last one is flagged as the path's
      // end, the goal is still further off and the agent cannot have arrived.
      if (a.hasDestination_ && !s->arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
          (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float near = std::max(kArrived, a.stoppingDistance);
        // The path is never shorter than the straight line: far agents skip walking it.
        const float* goal = ag->corridor.getTarget();
        const float dx = goal[0] - ag->npos[0], dy = goal[1] - ag->npos[1], dz = goal[2] - ag->npos[2];
        // A goal close by but behind a wall passes the first test and fails the second, which
        // measures along the path.
        if (dx * dx + dy * dy + dz * dz <= near * near && Remaining(*s) <= near) {
          s->arrived = true;
          // Ends the steering, but hasDestination_ stays set; from here on arrived is what tells
          // the queries that the goal was reached.
          crowd->resetMoveTarget(s->idx);
        }
      }
      Write(*s, static_cast<float>(dt));
    }
  }

  // Copies the crowd's position and facing to the transform. The agent must have a slot, since ag
  // is used unchecked.
  void Write(Agent& s, float dt) {
    const dtCrowdAgent* ag = CrowdAgent(s);
    NavMeshAgent& a = *s.agent;
    Transform& t = *s.transform;
    if (a.updatePosition) {
      const Vec3 at(ag->npos[0], ag->npos[1] + a.baseOffset, ag->npos[2]);
      // A standing agent leaves its transform unchanged, so nothing downstream sees it move.
      if (!s.written || t.Position() != at) t.SetPosition(at);
      s.written = true;
      // Read back instead of copied from at, so that any rounding inside the transform is not
      // taken for an outside move at the next step.
      s.writtenPos = t.Position();
    }
    // Height is dropped so that a slope does not tilt the agent, and at 0.1 units a second or
    // slower it keeps its facing.
    Vec3 heading(ag->vel[0], 0, ag->vel[2]);
    if (a.updateRotation && glm::length(heading) > 0.1f) {
      Quat goal = math::LookRotation(heading);
      Quat now = t.Rotation();
      // The most degrees it may turn in this step: 120 a second over 0.02 s allows 2.4.
      float turn = std::max(0.0f, a.angularSpeed) * dt;
      // A quaternion and its negative are the same rotation, hence the absolute value. The clamp
      // matters because acos of a value rounded just above 1 is NaN.
      const float c = std::clamp(std::fabs(glm::dot(now, goal)), 0.0f, 1.0f);
      // The cosine is worked out again only when the allowed turn changes. turnMade starts at -1,
      // which no turn can equal, so the first pass fills it in.
      if (turn != s.turnMade) {
        s.turnMade = turn;
        // Well inside the turn, so that only facings the full test would also pass skip it; a
        // turn under a degree is left to the full test (its cosine is too near 1 to tell).
        s.turnCos = turn >= 360 ? -1.0f : turn >= 1 ? std::cos(glm::radians(turn) * 0.5f * 0.99f) : 2.0f;
      }
      // c lies between 0 and 1, so a turnCos of -1 takes the goal outright and a turnCos of 2
      // leads to the full test.
      if (c > s.turnCos) {
        t.SetRotation(goal);
      } else {
        // A facing 90 degrees off with 2.4 allowed moves 2.4 / 90, about 0.027, of the way. Tiny
        // angles take the goal directly, which keeps the division away from zero.
        float angle = glm::degrees(2 * std::acos(c));
        t.SetRotation(angle <= turn || angle < 1e-3f ? goal : math::Slerp(now, goal, turn / angle));
      }
    }
  }

  // Moves the agent to the mesh point nearest the given position by leaving the crowd and joining
  // it afresh, since its old corridor starts somewhere else. With no mesh point near, nothing
  // changes. If the crowd refuses it, idx is -1 and the next step tries to join it again.
  bool Warp(Agent& s, Vec3 position) {
    NavMeshAgent& a = *s.agent;
    if (!crowd) return false;
    dtPolyRef ref;
    float pt[3];
    if (!Nearest(position - Vec3(0, a.baseOffset, 0), ref, pt)) return false;
    if (s.idx >= 0) crowd->removeAgent(s.idx);
    MakeParams(s);
    s.idx = crowd->addAgent(pt, &s.params);
    if (s.idx < 0) return false;
    if (a.updatePosition) {
      a.GetTransform().SetPosition(Vec3(pt[0], pt[1] + a.baseOffset, pt[2]));
      // Recorded as the system's own write; otherwise the next step would see an outside move and
      // warp again.
      s.written = true;
      s.writtenPos = a.GetTransform().Position();
    }
    if (a.hasDestination_ && !a.stopped_ && !s.arrived) Request(s);
    return true;
  }
};

// ---- Lifetime ----------------------------------------------------------------------------

NavigationSystem::NavigationSystem(World& world) : impl_(std::make_unique<Impl>(world)) {
  // Picks up agents that were enabled before this system existed. AddAgent ignores one that is
  // already registered.
  for (NavMeshAgent* a : world.Live<NavMeshAgent>())
    if (a->IsActiveAndEnabled()) AddAgent(*a);
}

NavigationSystem::~NavigationSystem() {
  // Agents can outlive the system, so their pointers are cleared before the records they point to
  // are freed.
  for (auto& s : impl_->agents) s->agent->state_ = nullptr;
  impl_.reset();
}

NavigationSystem* NavigationSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? w->Find<NavigationSystem>() : nullptr;
}

void NavigationSystem::OnSceneLoaded() { impl_->stale = true; }
void NavigationSystem::RequestBake() {
  impl_->stale = true;
  impl_->forced = true;
}
bool NavigationSystem::HasMesh() const { return impl_->mesh != nullptr; }
NavBakeSettings NavigationSystem::Settings() const { return impl_->settings; }
int NavigationSystem::TileCount() const { return impl_->tiles; }
int NavigationSystem::PolygonCount() const { return impl_->polygons; }

void NavigationSystem::PhysicsStep(double scaledDelta) {
  Impl& m = *impl_;
  // Baking comes first so that agents join the new mesh in this same step. Unless forced, a world
  // with no agents and no surface stays stale and costs nothing until one appears.
  if (m.stale && (m.forced || !m.agents.empty() || m.Surface())) Bake();
  m.Step(scaledDelta);
}

// Covers an agent that goes away while still registered; after its OnDisable state_ is already
// null and there is nothing to do.
void NavigationSystem::OnComponentRemoved(Component& c) {
  if (auto* a = dynamic_cast<NavMeshAgent*>(&c); a && a->state_) RemoveAgent(*a);
}

// ---- Bake --------------------------------------------------------------------------------

NavGeometry NavigationSystem::CollectGeometry() const {
  NavGeometry g;
  const NavMeshSurface* surface = impl_->Surface();
  // Without a surface the mask is -1, which has all bits set and so takes in each layer.
  const auto mask = static_cast<LayerMask>(surface ? surface->layerMask : -1);
  std::vector<Vec3> verts;
  std::vector<int> tris;
  for (Collider* col : impl_->world.Live<Collider>()) {
    if (!col->IsActiveAndEnabled() || col->isTrigger || col->ShapeKind() == Collider::Shape::Controller)
      continue;
    if (!(LayerBit(col->Layer()) & mask) || Moves(col->Owner())) continue;
    // The helper appends, and NavGeometry::Add numbers each batch from zero, so both lists must
    // start empty for each collider.
    verts.clear();
    tris.clear();
    AppendWorldTriangles(*col, verts, tris);
    g.Add(verts, tris);
  }
  return g;
}

bool NavigationSystem::Bake() {
  Impl& m = *impl_;
  // Cleared before the work, so a bake that fails is not repeated at each step but waits for the
  // next scene load or request.
  m.stale = false;
  m.forced = false;
  NavBakeSettings s;
  if (const NavMeshSurface* surface = m.Surface()) {
    s.agentRadius = surface->agentRadius;
    s.agentHeight = surface->agentHeight;
    s.agentMaxClimb = surface->agentMaxClimb;
    s.agentMaxSlope = surface->agentMaxSlope;
    s.cellSize = surface->cellSize;
    s.cellHeight = surface->cellHeight;
    s.tileSize = surface->tileSize;
  }
  m.settings = s;
  // The crowd and the query use the mesh and have to go before it.
  m.crowd.reset();
  m.query.reset();
  m.mesh.reset();
  m.tiles = m.polygons = 0;
  for (auto& a : m.agents) a->idx = -1;
  NavMeshBuilder::Result r = NavMeshBuilder::Build(CollectGeometry(), s);
  // An error need not mean there is no mesh: when only some tiles failed, the rest are used.
  if (!r.error.empty()) Log::Diagnostic("navigation bake: " + r.error);
  if (!r.mesh) {
    if (!m.agents.empty()) Log::Diagnostic("navigation bake found nothing walkable; agents stay where they are");
    return false;
  }
  m.mesh = std::move(r.mesh);
  m.tiles = r.tiles;
  m.polygons = r.polygons;
  m.query.reset(dtAllocNavMeshQuery());
  if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), 4096))) {
    m.query.reset();
    m.mesh.reset();
    Log::Diagnostic("navigation: could not set up path queries");
    return false;
  }
  // Room for twice the present agents, and at least 64, lets more join before the crowd has to be
  // made again: 10 agents get 64 places, 40 get 80.
  m.MakeCrowd(static_cast<int>(m.agents.size()) * 2, m.LargestRadius());
  return true;
}

// ---- Queries -----------------------------------------------------------------------------

bool NavigationSystem::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  const Impl& m = *impl_;
  dtPolyRef a, b;
  float pa[3], pb[3];
  if (!m.Nearest(from, a, pa) || !m.Nearest(to, b, pb)) return false;
  dtPolyRef path[kMaxPath];
  int n = 0;
  // A path of more than 512 polygons is cut off without a failure status, ends short of the goal
  // and is refused by the test below.
  if (dtStatusFailed(m.query->findPath(a, b, pa, pb, &m.filter, path, &n, kMaxPath)) || n == 0) return false;
  // A partial path (ending short of the goal's polygon) does not join the two.
  if (path[n - 1] != b) return false;
  float straight[kMaxPath * 3];
  int count = 0;
  m.query->findStraightPath(pa, pb, path, n, straight, nullptr, nullptr, &count, kMaxPath);
  for (int i = 0; i < count; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  return !corners.empty();
}

bool NavigationSystem::Sample(Vec3 position, float maxDistance, Vec3& onMesh) const {
  const Impl& m = *impl_;
  // The negated test also turns away a NaN distance.
  if (!m.query || !(maxDistance >= 0)) return false;
  float centre[3] = {position.x, position.y, position.z};
  float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(m.query->findNearestPoly(centre, extents, &m.filter, &ref, pt)) || !ref) return false;
  Vec3 p(pt[0], pt[1], pt[2]);
  // The search covers a box, whose corners are further off than its sides. With a distance of 1, a
  // point 0.9 away along both x and z is 1.27 away and is refused. onMesh is left untouched on
  // failure.
  if (glm::length(p - position) > maxDistance) return false;
  onMesh = p;
  return true;
}

// Appends three points for each triangle, taken from the detail mesh, so the drawn surface follows
// the ground's height more closely than the flat polygons would.
void NavigationSystem::CollectDebugTriangles(std::vector<Vec3>& out) const {
  const dtNavMesh* mesh = impl_->mesh.get();
  if (!mesh) return;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Slots of the tile table that hold no tile have no header.
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle takes four bytes: three vertex indices and one of edge flags, which
        // is not used here.
        const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned>(j)) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners; higher ones continue into the
          // extra detail vertices. In a polygon of 5 corners, index 7 is detail vertex 2 counted
          // from vertBase.
          const float* v = t[k] < poly.vertCount ? &tile->verts[poly.verts[t[k]] * 3]
                                                 : &tile->detailVerts[(pd.vertBase + t[k] - poly.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
}

// ---- Agents ------------------------------------------------------------------------------

void NavigationSystem::AddAgent(NavMeshAgent& a) {
  // Registering twice changes nothing. A new record has no slot yet; the next step puts it in the
  // crowd.
  if (a.state_) return;
  auto s = std::make_unique<Impl::Agent>();
  s->agent = &a;
  s->transform = &a.GetTransform();
  a.state_ = s.get();
  impl_->agents.push_back(std::move(s));
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
  Impl::Agent* s = impl_->Of(a);
  if (!s) return;
  // The slot is given back while the record still knows it. The erase below destroys the record,
  // so s must not be used after it.
  if (s->idx >= 0 && impl_->crowd) impl_->crowd->removeAgent(s->idx);
  a.state_ = nullptr;
  auto& list = impl_->agents;
  list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == s; }));
}

// True means accepted, not that a path exists. With a bake due, the check is put off to the moment
// the agent joins.
bool NavigationSystem::AgentSetDestination(NavMeshAgent& a) {
  Impl& m = *impl_;
  Impl::Agent* s = m.Of(a);
  if (!s) return false;
  s->arrived = false;
  s->failed = false;
  if (m.stale) return true;  // checked when the mesh is baked
  if (!m.mesh) return false;
  // Answers false, yet the destination stays in the agent's field and Join asks for it later.
  if (s->idx < 0) return false;
  // A stopped agent only keeps the destination; AgentStop with false requests it on resuming.
  return a.stopped_ ? true : m.Request(*s);
}

// Stopping drops the crowd's target but not the agent's destination, so resuming can ask for it
// again unless it was already reached.
void NavigationSystem::AgentStop(NavMeshAgent& a, bool stop) {
  Impl& m = *impl_;
  Impl::Agent* s = m.Of(a);
  if (!s || s->idx < 0) return;
  if (stop)
    m.crowd->resetMoveTarget(s->idx);
  else if (a.hasDestination_ && !s->arrived)
    m.Request(*s);
}

void NavigationSystem::AgentReset(NavMeshAgent& a) {
  Impl& m = *impl_;
  Impl::Agent* s = m.Of(a);
  if (!s) return;
  s->arrived = s->failed = false;
  if (s->idx >= 0) m.crowd->resetMoveTarget(s->idx);
}

bool NavigationSystem::AgentHasPath(const NavMeshAgent& a) const {
  const Impl::Agent* s = impl_->Of(a);
  const dtCrowdAgent* ag = s ? impl_->CrowdAgent(*s) : nullptr;
  if (!ag || !a.hasDestination_ || s->failed) return false;
  // Arrival drops the crowd's target, so the crowd alone would report no path for an agent
  // standing at its goal.
  return s->arrived || (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getPathCount() > 0);
}

bool NavigationSystem::AgentPathPending(const NavMeshAgent& a) const {
  const Impl::Agent* s = impl_->Of(a);
  if (!s || !a.hasDestination_ || s->failed || a.stopped_) return false;
  // Until the due bake has run nobody can tell whether there is a path, so the answer is still
  // pending.
  if (impl_->stale) return true;
  const dtCrowdAgent* ag = impl_->CrowdAgent(*s);
  if (!ag) return false;
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavigationSystem::AgentRemainingDistance(const NavMeshAgent& a) const {
  const Impl::Agent* s = impl_->Of(a);
  if (!a.hasDestination_) return 0;
  if (!s || s->failed || AgentPathPending(a)) return Navigation::kInfinity;
  // After arrival the corridor no longer leads to the goal, so the straight distance to the
  // requested destination is given instead.
  if (s->arrived) {
    const dtCrowdAgent* ag = impl_->CrowdAgent(*s);
    return ag ? glm::length(Vec3(ag->npos[0], ag->npos[1], ag->npos[2]) - a.destination_) : Navigation::kInfinity;
  }
  return impl_->Remaining(*s);
}

Vec3 NavigationSystem::AgentVelocity(const NavMeshAgent& a) const {
  const Impl::Agent* s = impl_->Of(a);
  const dtCrowdAgent* ag = s ? impl_->CrowdAgent(*s) : nullptr;
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

bool NavigationSystem::AgentOnMesh(const NavMeshAgent& a) const {
  const Impl::Agent* s = impl_->Of(a);
  return s && s->idx >= 0;
}

bool NavigationSystem::AgentWarp(NavMeshAgent& a, Vec3 position) {
  Impl::Agent* s = impl_->Of(a);
  return s && impl_->Warp(*s, position);
}

// Shifts an agent along the mesh while it keeps its slot and target, unlike Warp, which joins it
// afresh.
bool NavigationSystem::AgentNudge(NavMeshAgent& a, Vec3 position) {
  Impl& m = *impl_;
  Impl::Agent* s = m.Of(a);
  // The sum is not finite if any coordinate is NaN or infinite, so one test covers all three.
  if (!s || s->idx < 0 || !m.crowd || !m.query || !std::isfinite(position.x + position.y + position.z)) return false;
  dtCrowdAgent* ag = m.crowd->getEditableAgent(s->idx);
  if (!ag || !ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
  // The corridor's own move: it keeps to the polygons, so the agent stops at a wall.
  const float goal[3] = {position.x, position.y - a.baseOffset, position.z};
  if (!ag->corridor.movePosition(goal, m.query.get(), m.crowd->getFilter(ag->params.queryFilterType))) return false;
  // The corridor may have stopped short of the goal; the crowd's position must match it, since the
  // next update starts from there.
  dtVcopy(ag->npos, ag->corridor.getPos());
  if (a.updatePosition) {
    Transform& t = a.GetTransform();
    t.SetPosition(Vec3(ag->npos[0], ag->npos[1] + a.baseOffset, ag->npos[2]));
    // Noted as the system's own write, so the next step does not answer the nudge with a warp.
    s->written = true;
    s->writtenPos = t.Position();
  }
  return true;
}

// Gives only the next few corners the crowd keeps for steering, which may end before the
// destination. The list is empty for an agent outside the crowd.
std::vector<Vec3> NavigationSystem::AgentCorners(const NavMeshAgent& a) const {
  std::vector<Vec3> out;
  const Impl::Agent* s = impl_->Of(a);
  const dtCrowdAgent* ag = s ? impl_->CrowdAgent(*s) : nullptr;
  if (!ag) return out;
  for (int i = 0; i < ag->ncorners; ++i)
    out.emplace_back(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
  return out;
}

// Entry 0 of both tables is the one agents use, as ParamsOf sets their avoidance type and filter
// type to 0.
void ConfigureCrowd(dtCrowd& crowd) {
  dtObstacleAvoidanceParams avoid;
  // Starts from the crowd's own defaults, so the members not set below keep their values.
  std::memcpy(&avoid, crowd.getObstacleAvoidanceParams(0), sizeof(avoid));
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd.setObstacleAvoidanceParams(0, &avoid);
  // Matches the flag the builder gives walkable polygons and the filter of the system's own
  // queries, so agents walk where paths are found.
  crowd.getEditableFilter(0)->setIncludeFlags(1);
}

}  // namespace rw
