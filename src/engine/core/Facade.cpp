// The platform's static functions, acting on the current world.
#include <cmath>

#include "engine/core/World.h"
#include "engine/core/SceneReader.h"
#include "platform/Log.h"
#include "platform/Objects.h"
#include "platform/Scenes.h"
#include "platform/Time.h"

namespace rw {

namespace {
// Looked up on each call and not kept, so these functions follow the current world when it
// changes.
World& W() { return World::Current(); }
}  // namespace

// ---- Components, objects, behaviours ----------------------------------------------------

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

const std::string& Component::TypeName() const {
  // Static because a reference is returned; it serves components that carry no type information.
  static const std::string unregistered = "Component";
  return type_ ? type_->name : unregistered;
}

// The owner is tested first, so a component not yet attached gives false instead of following a
// null pointer.
bool Component::IsActiveAndEnabled() const { return owner_ && owner_->ActiveInHierarchy() && Enabled() && !destroying_; }

// The world makes the change when there is one; with none, the object's own flag is simply stored.
void GameObject::SetActive(bool active) {
  if (World* w = World::CurrentOrNull())
    w->SetActive(*this, active);
  else
    activeSelf_ = active;
}

Component& GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type, std::uint16_t hookMask) {
  return W().Attach(*this, std::move(c), type, hookMask);
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
  const TypeInfo* t = Registry::Get().Find(typeName);
  // A type can be registered with no way to create it; the caller then gets nullptr, just as for
  // an unknown name.
  if (!t || !t->create) return nullptr;
  return &W().Attach(*this, t->create(), t, t->hookMask);
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  const TypeInfo* t = Registry::Get().Find(typeName);
  if (!t) return nullptr;
  // Gives the first match in component order. Components being destroyed are passed over, and
  // Type() is tested before IsA because a component may have none.
  for (auto& c : components_)
    if (!c->IsDestroying() && c->Type() && c->Type()->IsA(t)) return c.get();
  return nullptr;
}

// Follows the same pattern as SetActive: with no world, the flag alone is set.
void Behaviour::SetEnabled(bool enabled) {
  if (World* w = World::CurrentOrNull())
    w->SetEnabled(*this, enabled);
  else
    enabled_ = enabled;
}

void Behaviour::CallLater(std::string_view op, double seconds) { W().Schedule().CallLater(*this, op, seconds, {}); }
void Behaviour::CallLater(std::string_view op, double seconds, Value arg) {
  // The argument travels as a one-element list, where the overload without one passes an empty
  // list.
  W().Schedule().CallLater(*this, op, seconds, {std::move(arg)});
}
// The empty name selects all of this behaviour's calls. That is why the named overload ignores an
// empty one: a name left blank would otherwise cancel everything.
void Behaviour::CancelCalls() { W().Schedule().Cancel(*this, ""); }
void Behaviour::CancelCalls(std::string_view op) {
  if (!op.empty()) W().Schedule().Cancel(*this, op);
}
// An empty name gives false here, as passing it on would ask about any pending call.
bool Behaviour::IsCallPending(std::string_view op) const { return !op.empty() && W().Schedule().IsPending(*this, op); }
bool Behaviour::IsCallPending() const { return W().Schedule().IsPending(*this, ""); }
int Behaviour::StartRoutine(Routine routine) { return W().Schedule().Start(*this, std::move(routine)); }
void Behaviour::StopRoutine(int id) {
  // Id 0 is what StopAllRoutines passes, so an id still at 0 must not reach the scheduler, or it
  // would stop every routine of this behaviour.
  if (id != 0) W().Schedule().Stop(*this, id);
}
void Behaviour::StopAllRoutines() { W().Schedule().Stop(*this, 0); }

// ---- Objects ---------------------------------------------------------------------------

GameObject& Instantiate(const Ref<Template>& t, Vec3 position, Quat rotation) {
  return Instantiate(t, position, rotation, nullptr);
}

GameObject& Instantiate(const Ref<Template>& t, Vec3 position, Quat rotation, Transform* parent) {
  const Template& tpl = *t;  // throws when missing
  World& w = W();
  std::vector<std::string> errors;
  GameObject* go = SceneReader::Installed().BuildTemplate(w, tpl, errors);
  if (!go) {
    // The build errors go to the log before the throw, since the exception carries just the
    // template's name.
    for (auto& e : errors) Log::Diagnostic(e);
    throw EngineError("template '" + tpl.name + "' could not be built");
  }
  // The parent is set before position and rotation, so that these are applied to the object in its
  // final place. Commit comes last and receives it with all of them set.
  if (parent) w.SetParent(go->GetTransform(), parent, false);
  go->GetTransform().SetPosition(position);
  go->GetTransform().SetRotation(rotation);
  w.Commit({go});
  return *go;
}

GameObject& CreateObject(std::string name) { return W().CreateObject(std::move(name)); }
void Destroy(GameObject& object, double delay) { W().Destroy(object, delay); }
void Destroy(Component& component, double delay) { W().Destroy(component, delay); }
void KeepOnLoad(GameObject& object) { W().KeepOnLoad(object); }
GameObject* FindWithTag(std::string_view tag) { return W().FindWithTag(tag); }
std::vector<GameObject*> FindAllWithTag(std::string_view tag) { return W().FindAllWithTag(tag); }
GameObject* FindByName(std::string_view name) { return W().FindByName(name); }
std::vector<Component*> AllComponents(bool includeInactive) { return W().ComponentsInOrder(includeInactive); }
// The test is a plain function pointer, so it cannot carry captured state.
std::vector<Component*> ComponentsOfKind(bool (*test)(const Component&), bool includeInactive) {
  return W().OfKind(test, includeInactive ? World::Among::All : World::Among::Active);
}
std::vector<Component*> LiveComponentsOfKind(bool (*test)(const Component&)) { return W().OfKind(test, World::Among::Live); }
bool CallOperation(Component& target, std::string_view op, const std::vector<Value>& args) {
  return W().CallOperation(target, op, args);
}

// ---- Time ------------------------------------------------------------------------------

float Time::Delta() { return static_cast<float>(W().Time().delta); }
float Time::UnscaledDelta() { return static_cast<float>(W().Time().unscaledDelta); }
float Time::FixedDelta() { return static_cast<float>(W().Time().fixedStep); }
float Time::FixedFraction() { return static_cast<float>(W().FixedFraction()); }
float Time::Scale() { return W().Time().scale; }
void Time::SetScale(float scale) { W().Time().scale = std::isfinite(scale) && scale > 0 ? scale : 0; }
// Clock readings stay double while the steps above narrow to float: past 65536 seconds
// neighbouring floats lie 1/128 of a second apart, too coarse to time a frame.
double Time::Now() { return W().Time().now; }
double Time::RealNow() { return W().Time().realNow; }
// Both readings are on the `now` clock, not `realNow`, and the subtraction is done before anything
// could narrow it.
double Time::SinceSceneLoad() { return W().Time().now - W().Time().sceneStart; }
long long Time::FrameCount() { return W().Time().frame; }
int Time::TargetFrameRate() { return W().Time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { W().Time().targetFrameRate = fps; }
float Time::MaxStep() { return W().Time().maxStep; }

// ---- Scenes ----------------------------------------------------------------------------

void Scenes::Load(std::string_view name) { W().RequestLoad(name); }
void Scenes::Load(int buildIndex) { W().RequestLoad(buildIndex); }
void Scenes::LoadInBackground(std::string_view name) { W().RequestLoadInBackground(name); }
const std::string& Scenes::ActiveName() { return W().ActiveSceneName(); }
int Scenes::ActiveIndex() { return W().ActiveSceneIndex(); }
int Scenes::Count() { return W().Catalog().Count(); }
std::string Scenes::NameAt(int buildIndex) {
  const SceneCatalog::Entry* e = W().Catalog().At(buildIndex);
  // An index without an entry gives an empty name. The string is a copy, so it does not depend on
  // the catalog entry afterwards.
  return e ? e->name : std::string();
}
bool Scenes::IsLoading() { return W().LoadingInBackground(); }

void Application::Quit() { W().RequestQuit(); }
bool Application::IsQuitting() { return W().QuitRequested(); }
bool Application::HasWindow() { return W().Options().hasWindow; }
// The status is kept in the current world, so it is read back through that same world.
void Application::SetExitStatus(int status) { W().exitStatus = status; }
int Application::ExitStatus() { return W().exitStatus; }

}  // namespace rw
