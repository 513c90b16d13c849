/*
 * Lets a drive script raise trigger and collision events between two named objects without moving
 * them into contact. A handler finds both active objects, picks one enabled collider on each
 * through ColliderOf, and passes the pair to the current PhysicsSystem. Bad wording or a run
 * without physics throws DriveBadLine; an unsuitable object sets ctx.failure and nothing is
 * dispatched.
 */
#include "engine/drive/PhysicsDriveCommands.h"

#include "engine/core/World.h"
#include "engine/drive/DriveCommands.h"
#include "engine/drive/DriveErrors.h"
#include "engine/physics/PhysicsSystem.h"

namespace rw {

namespace {

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

PhysicsSystem& Physics() {
  PhysicsSystem* ps = PhysicsSystem::Current();
  if (!ps) throw DriveBadLine("this run has no physics (no PhysicsSystem was created for the world)");
  return *ps;
}

// The object's first enabled collider of the wanted kind (trigger or solid), else its first
// enabled collider; a failure when it has none.
Collider* ColliderOf(DriveContext& ctx, GameObject& go, bool trigger) {
  // Remembers the first enabled collider of the other kind, in case the loop finds none of the
  // wanted kind. The result may therefore differ from what was asked for, and the caller has to
  // check where that matters.
  Collider* any = nullptr;
  for (Collider* c : go.GetComponents<Collider>()) {
    if (!c->Enabled()) continue;
    if (c->isTrigger == trigger) return c;
    if (!any) any = c;
  }
  if (!any) ctx.failure = "the object " + Quote(go.Name()) + " has no enabled collider";
  return any;
}

std::string TriggerCmd(DriveContext& ctx) {
  if (ctx.Count() != 4) throw DriveBadLine("usage: trigger enter|exit ZONE OTHER");
  const std::string way = ctx.Text(1);
  if (way != "enter" && way != "exit") throw DriveBadLine("trigger takes enter or exit, not " + Quote(way));
  PhysicsSystem& physics = Physics();
  GameObject* zone = ctx.ActiveObject(ctx.Text(2));
  if (!zone) return "";
  GameObject* other = ctx.ActiveObject(ctx.Text(3));
  if (!other) return "";
  Collider* zc = ColliderOf(ctx, *zone, true);
  if (!zc) return "";
  Collider* oc = ColliderOf(ctx, *other, false);
  if (!oc) return "";
  // ColliderOf may have fallen back on either side, so the pair is tested as a whole. One trigger
  // is enough: a solid ZONE with an OTHER that has only a trigger collider still passes.
  if (!zc->isTrigger && !oc->isTrigger) {
    ctx.failure = "neither " + Quote(zone->Name()) + " nor " + Quote(other->Name()) + " has a trigger collider";
    return "";
  }
  if (way == "enter")
    physics.DispatchTriggerEntry(*zc, *oc);
  else
    physics.DispatchTriggerExit(*zc, *oc);
  return "";
}

std::string CollideCmd(DriveContext& ctx) {
  if (ctx.Count() != 3) throw DriveBadLine("usage: collide A B");
  PhysicsSystem& physics = Physics();
  GameObject* a = ctx.ActiveObject(ctx.Text(1));
  if (!a) return "";
  GameObject* b = ctx.ActiveObject(ctx.Text(2));
  if (!b) return "";
  Collider* ac = ColliderOf(ctx, *a, false);
  if (!ac) return "";
  Collider* bc = ColliderOf(ctx, *b, false);
  if (!bc) return "";
  physics.DispatchCollision(*ac, *bc);
  return "";
}

}  // namespace

void RegisterPhysicsDriveCommands() {
  DriveCommands::Register("trigger", TriggerCmd);
  DriveCommands::Register("collide", CollideCmd);
}

}  // namespace rw
