#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Minimap.h"
#include "platform/Navigation.h"
#include "platform/Npc.h"
#include "platform/Objects.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace rw {

namespace {

GameObject* Player() { return FindWithTag("Player"); }

float Channel(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

// The material of a colour, by the "#rrggbb" name the asset library makes on demand.
Ref<Material> MaterialOf(Color c) {
  char name[8];
  std::snprintf(name, sizeof name, "#%02x%02x%02x", static_cast<int>(std::lround(Channel(c.r) * 255)),
                static_cast<int>(std::lround(Channel(c.g) * 255)), static_cast<int>(std::lround(Channel(c.b) * 255)));
  return AssetLibrary::Find<Material>(name);
}

void Tint(GameObject& npc, Color tint) {
  // The health bar keeps its colours.
  const NpcHealth* health = npc.GetComponent<NpcHealth>();
  const Transform* bar = health && health->HealthImage ? &health->HealthImage->GetTransform() : nullptr;
  for (Renderer* r : npc.GetComponentsInChildren<Renderer>(true)) {
    if (!r->material) continue;
    bool onBar = false;
    for (const Transform* t = &r->GetTransform(); t && bar && !onBar; t = t->Parent()) onBar = t == bar;
    if (onBar) continue;
    Color c = r->material->color;
    const float k = tint.a;
    if (Ref<Material> m = MaterialOf({c.r + (tint.r - c.r) * k, c.g + (tint.g - c.g) * k, c.b + (tint.b - c.b) * k, c.a}))
      r->material = m;
  }
}

}  // namespace

void NpcGroup::OnStart() {
  if (!followPlayer) return;
  GameObject* p = Player();
  if (!p) return;
  Transform& self = GetTransform();
  Transform& at = p->GetTransform();
  self.SetPosition(at.Position());
  Vec3 fwd = at.Forward();
  fwd.y = 0;
  if (glm::length(fwd) > 1e-3f) self.SetRotation(math::LookRotation(glm::normalize(fwd)));
}

void NpcSquad::OnStart() {
  nextSpawn = static_cast<float>(Time::SinceSceneLoad()) + firstDelay;
  // A level whose own NPCs are all switched off would bake no mesh for these to spawn on.
  if (!Navigation::HasMesh()) Navigation::Rebake();
}

NpcBrain* NpcSquad::SpawnOne() {
  if (npcs.empty()) return nullptr;
  const Ref<Template>& t = npcs[Random::Range(0, npcs.Count())];
  if (!t) return nullptr;
  // The player's place on the mesh, when it has one: every spawn must be able to reach it.
  Vec3 goal{0, 0, 0};
  GameObject* p = Player();
  const bool checkPath = p && Navigation::SamplePosition(p->GetTransform().Position(), 3, goal);
  const int n = std::max(1, spawnPoints.Count());
  std::vector<Vec3> corners;
  for (int tries = 0; tries < n; ++tries) {
    const int i = nextPoint_++ % n;
    Transform* point = spawnPoints.empty() ? &GetTransform() : spawnPoints[i].Get();
    if (!point) continue;
    Vec3 at;
    if (!Navigation::SamplePosition(point->Position(), searchRadius, at)) continue;
    if (checkPath && !Navigation::CalculatePath(at, goal, corners)) continue;
    GameObject& npc = Instantiate(t, at, point->Rotation());
    if (tint.a > 0) Tint(npc, tint);
    if (markerColor.a > 0)
      if (auto* marker = npc.GetComponent<MinimapMarker>()) marker->color = markerColor;
    NpcBrain* b = npc.GetComponent<NpcBrain>();
    if (!b) {
      // Not an NPC: it cannot fight, and it must not be made again every frame.
      Destroy(npc);
      return nullptr;
    }
    b->faction = faction;
    if (huntPlayer) b->huntPlayer = true;
    if (auto* sp = point->Owner().GetComponent<NpcSpawnPoint>()) sp->Link(*b);
    b->StartSpawned();
    alive.push_back(b);
    ++spawned;
    return b;
  }
  return nullptr;
}

void NpcSquad::OnFrame() {
  // The mesh is baked at the first frame's physics step; nothing can be placed before it.
  if (!Navigation::HasMesh()) return;
  std::erase_if(alive, [](const Ref<NpcBrain>& b) { return !b || b->IsDead(); });
  const float now = static_cast<float>(Time::SinceSceneLoad());
  if (now < nextSpawn || alive.Count() >= keepAlive) return;
  if (total >= 0 && spawned >= total) return;
  // A failed spawn waits the same delay, so a squad with no usable point does not retry every frame.
  nextSpawn = now + spawnDelay;
  SpawnOne();
}

}  // namespace rw
