/*
 * Runs the life of a scene: it stages and commits objects, calls component hooks, steps each frame
 * in a fixed order, and swaps scenes. Objects are built in staged_ without hooks, then Commit
 * moves them to objects_ and activates them. Destroying only marks and queues; Sweep later runs
 * the last hooks, takes the marked parts out of the lists and deletes them. The component lists
 * stay in ascending order_, which lets removal and insertion find entries by halving. Hooks can
 * call back into the world, so flags are set before a hook runs and checked again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <unordered_map>

#include "engine/core/SceneReader.h"
#include "platform/Log.h"

namespace rw {

namespace {
// The world constructed last. Each world remembers the one before it and puts it back when
// destroyed, so nested worlds must go in reverse order of construction.
World* gCurrent = nullptr;

// Removes from v, kept in ascending key order, the entries of gone (each found by halving),
// then closes the gaps: no entry that stays is looked into.
template <class V, class G, class KeyOfV, class KeyOfG>
void EraseInOrder(V& v, const std::vector<G*>& gone, KeyOfV keyOfV, KeyOfG keyOfG) {
  if (gone.empty() || v.empty()) return;
  std::vector<std::size_t> at;
  at.reserve(gone.size());
  for (G* g : gone) {
    const auto key = keyOfG(g);
    auto it = std::lower_bound(v.begin(), v.end(), key, [&](const auto& e, auto k) { return keyOfV(e) < k; });
    if (it != v.end() && keyOfV(*it) == key) at.push_back(static_cast<std::size_t>(it - v.begin()));
  }
  if (at.empty()) return;
  // gone may come in any order and name an entry twice; the positions are sorted and made unique
  // here. They are all found before anything moves, because keys are read through pointers that
  // the closing up may delete.
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());
  // With five entries and at = {1, 3}, entry 2 moves to 1 and entry 4 to 2, and w ends at 3, the
  // new size. Entries before at[0] stay where they are.
  std::size_t w = at[0], next = 0;
  for (std::size_t r = at[0]; r < v.size(); ++r) {
    if (next < at.size() && at[next] == r) {
      ++next;
      continue;
    }
    v[w++] = std::move(v[r]);
  }
  v.resize(w);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
}  // namespace

// The one load that is waiting; a newer request replaces it.
struct World::PendingLoad {
  enum class Kind { Immediate, Background } kind = Kind::Immediate;
  std::string target;  // scene name, or a file path for fixtures
  bool isFile = false;
  long long requestedFrame = 0;
  // Valid for a background load only. It carries the errors along with the scene, so that they are
  // logged by the thread that runs the frame.
  std::future<std::pair<std::unique_ptr<ParsedScene>, std::vector<std::string>>> parsed;
};

// The components that pass one test, kept up to date so that a query need not scan the whole
// world. Both vectors are sorted by order_.
struct World::KindList {
  KindTest test = nullptr;
  std::vector<Component*> all;   // in the world, creation order
  std::vector<Component*> live;  // creation order; entries no longer live are counted in stale
  std::size_t stale = 0;
  bool doomed = false;  // holds components marked for removal
};

// Builds the list on the first request for a test by scanning components_, which gives it creation
// order. Later changes reach it through ForKinds. The returned reference survives growth of
// kinds_, as each list has its own allocation.
World::KindList& World::Kind(KindTest test) {
  if (auto it = kindByTest_.find(test); it != kindByTest_.end()) return *it->second;
  auto k = std::make_unique<KindList>();
  k->test = test;
  for (Component* c : components_) {
    if (!test(*c)) continue;
    k->all.push_back(c);
    if (c->live_) k->live.push_back(c);
    if (c->destroying_) k->doomed = true;
  }
  KindList& ref = *k;
  kinds_.push_back(std::move(k));
  kindByTest_.emplace(test, &ref);
  kindsOfType_.clear();  // each type's kinds are worked out again with this one
  return ref;
}

// Calls fn for each kind list that c belongs to. The answer is remembered per type, so a test must
// give the same result for all components that share a TypeInfo. Components without a type are
// tested each time.
template <class Fn>
void World::ForKinds(Component& c, Fn fn) {
  if (kinds_.empty()) return;
  if (!c.type_) {
    for (auto& k : kinds_)
      if (k->test(c)) fn(*k);
    return;
  }
  auto [it, fresh] = kindsOfType_.try_emplace(c.type_);
  if (fresh)
    for (auto& k : kinds_)
      if (k->test(c)) it->second.push_back(k.get());
  for (KindList* k : it->second) fn(*k);
}

// order_ only grows, so appending keeps components_ and each all list sorted. Code that appends
// elsewhere or reuses an order would break the searches by halving.
void World::ListComponent(Component& c) {
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  ForKinds(c, [&](KindList& k) { k.all.push_back(&c); });
}

World::World(WorldOptions options) : options_(std::move(options)), scheduler_(*this) {
  previous_ = gCurrent;
  gCurrent = this;
}

World::~World() {
  // Systems go first, so they are not told of the component removals that follow.
  DestroySystems();
  TearDownScene();
  // Survivors go too: the run is over.
  for (auto& go : objects_) MarkDestroying(*go);
  // Children are queued along with their parents. Sweep may then reach a grandchild twice, which
  // runs no hook again because RemoveNow clears live_ and created_.
  for (auto& go : objects_) destroyQueue_.push_back(go.get());
  Sweep();
  // What is still staged never entered the world, so it is dropped without hooks.
  Discard([this] {
    std::vector<GameObject*> roots;
    for (auto& s : staged_)
      if (!s->GetTransform().Parent()) roots.push_back(s.get());
    return roots;
  }());
  scheduler_.Clear();
  // The parse thread uses a reference to the installed reader, so it is left to finish before the
  // world is gone.
  if (pending_ && pending_->parsed.valid()) pending_->parsed.wait();
  gCurrent = previous_;
}

World& World::Current() {
  if (!gCurrent) throw EngineError("no engine world is running");
  return *gCurrent;
}

World* World::CurrentOrNull() { return gCurrent; }

// ---- Guarded calls ---------------------------------------------------------------------

static void Diagnose(const Component& c, std::string_view op, const char* what) {
  std::string obj = c.IsDestroying() ? "destroyed object" : c.Owner().Name();
  Log::Diagnostic(c.TypeName() + "." + std::string(op) + " on '" + obj + "' ended: " + what);
}

// Keeps an exception from a hook inside the world: it is logged and false is returned. Callers in
// this class go on either way, so a component whose OnCreate threw still counts as created.
bool World::Guard(const Component& c, std::string_view operation, Call fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Diagnose(c, operation, e.what());
  } catch (...) {
    Diagnose(c, operation, "unknown error");
  }
  return false;
}

// The result tells whether an operation with this name and argument count exists. An operation
// that was found but threw still gives true.
bool World::CallOperation(Component& target, std::string_view op, const std::vector<Value>& args) {
  const OpDesc* desc = target.Type() ? target.Type()->FindOp(op, args.size()) : nullptr;
  if (!desc) {
    Log::Diagnostic(target.TypeName() + " on '" + target.Owner().Name() + "' has no operation '" + std::string(op) +
                    "' taking " + std::to_string(args.size()) + " arguments");
    return false;
  }
  Guard(target, op, [&] { desc->invoke(target, args); });
  return true;
}

// ---- Objects ---------------------------------------------------------------------------

GameObject& World::NewStaged(std::string name) {
  // The transform is made here as the first component of the object. Commit lists components in
  // sequence, so the transform gets the lowest order_ of its object, and Sweep uses that number as
  // the creation order of the object.
  auto go = std::make_unique<GameObject>();
  go->name_ = std::move(name);
  auto t = std::make_unique<Transform>();
  t->owner_ = go.get();
  t->type_ = TypeSlot<Transform>::info;
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  staged_.push_back(std::move(go));
  return *staged_.back();
}

// Returns null for a type without a create function. No hook runs and no order_ is given here;
// both wait for Commit.
Component* World::StageComponent(GameObject& go, const TypeInfo& type) {
  if (!type.create) return nullptr;
  auto c = type.create();
  c->owner_ = &go;
  c->type_ = &type;
  if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->hookMask_ = type.hookMask;
  go.components_.push_back(std::move(c));
  return go.components_.back().get();
}

void World::ListBehaviour(Behaviour& b) {
  // Each behaviour waits here, even one without a Start hook, since started_ is needed before
  // runnable_ can become true. Call this right after ListComponent so that the hook lists stay in
  // creation order.
  startPending_.push_back(&b);
  if (b.hookMask_ & hooks::FixedStep) fixedList_.push_back(&b);
  if (b.hookMask_ & hooks::Frame) frameList_.push_back(&b);
  if (b.hookMask_ & hooks::LateStep) lateList_.push_back(&b);
  if (b.hookMask_ & hooks::Gui) guiList_.push_back(&b);
}

// Brings staged trees into the world in three passes: collect, list, activate. A root A with
// children B and C, followed by a root D, is listed as A, B, C, D.
void World::Commit(const std::vector<GameObject*>& roots) {
  // Move each root's subtree out of the staging area, depth first, then run the hooks.
  std::vector<GameObject*> order;
  std::function<void(GameObject&)> collect = [&](GameObject& go) {
    order.push_back(&go);
    for (Transform* c : go.GetTransform().Children()) collect(c->Owner());
  };
  for (GameObject* r : roots) collect(*r);
  // The partition below tells moving objects from staying ones by this flag, so it must be set on
  // the whole order first.
  for (GameObject* go : order) go->inWorld_ = true;
  for (GameObject* r : roots) r->GetTransform().NoteTreeChange();
  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> moving;
  auto rest = std::stable_partition(staged_.begin(), staged_.end(), [](auto& p) { return !p->inWorld_; });
  for (auto it = rest; it != staged_.end(); ++it) moving.emplace(it->get(), std::move(*it));
  staged_.erase(rest, staged_.end());
  for (GameObject* go : order) {
    auto it = moving.find(go);
    // Not found in staging means there is no ownership to move, so the object is not listed a
    // second time.
    if (it == moving.end()) continue;
    objects_.push_back(std::move(it->second));
    go->sceneId_ = activeSceneId_;
    for (auto& c : go->components_) {
      ListComponent(*c);
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) ListBehaviour(*b);
    }
  }
  // Hooks begin only after every object of every root is listed, so an OnCreate can already find
  // the other objects that came with it.
  for (GameObject* r : roots) {
    Transform* p = r->GetTransform().Parent();
    bool parentActive = p ? p->Owner().ActiveInHierarchy() : true;
    BringIn(*r, parentActive);
  }
}

// Activates the object or clears the active flag through its whole subtree. OnCreate is not called
// in the second case; Activate calls it when the object is first shown.
void World::BringIn(GameObject& go, bool parentActive) {
  if (go.activeSelf_ && parentActive && !go.destroying_) {
    Activate(go);
  } else {
    // Inactive parts wait for their first activation; their children's flags follow.
    go.activeInHierarchy_ = false;
    Transform::NoteHierarchyChange();
    std::function<void(GameObject&)> clear = [&](GameObject& g) {
      g.activeInHierarchy_ = false;
      for (Transform* c : g.GetTransform().Children()) clear(c->Owner());
    };
    clear(go);
  }
}

// Deletes staged trees without calling hooks. The subtrees are collected first, while the links
// between parents and children are still whole.
void World::Discard(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> all;
  std::function<void(GameObject&)> collect = [&](GameObject& go) {
    all.push_back(&go);
    for (Transform* c : go.GetTransform().Children()) collect(c->Owner());
  };
  for (GameObject* r : roots) collect(*r);
  for (GameObject* r : roots) r->GetTransform().NoteTreeChange();
  // A parent outside the discarded trees would otherwise keep a pointer to a deleted child.
  for (GameObject* r : roots)
    if (Transform* p = r->GetTransform().Parent()) {
      auto& ch = p->children_;
      ch.erase(std::remove(ch.begin(), ch.end(), &r->GetTransform()), ch.end());
    }
  staged_.erase(std::remove_if(staged_.begin(), staged_.end(),
                               [&](auto& p) { return std::find(all.begin(), all.end(), p.get()) != all.end(); }),
                staged_.end());
}

GameObject& World::CreateObject(std::string name) {
  GameObject& go = NewStaged(std::move(name));
  Commit({&go});
  return go;
}

// Adds a component to an object that may be staged, inactive or active. Only on an active object
// do OnCreate and OnEnable run before this returns.
Component& World::Attach(GameObject& go, std::unique_ptr<Component> c, const TypeInfo* type, std::uint16_t hookMask) {
  c->owner_ = &go;
  c->type_ = type;
  Component& ref = *c;
  auto* b = dynamic_cast<Behaviour*>(c.get());
  if (b) b->hookMask_ = hookMask;
  go.components_.push_back(std::move(c));
  // A staged object is listed as a whole by Commit; listing the component here too would enter it
  // twice.
  if (!go.inWorld_) return ref;
  ListComponent(ref);
  if (b) ListBehaviour(*b);
  if (go.activeInHierarchy_) {
    ref.created_ = true;
    Guard(ref, "OnCreate", [&] { ref.OnCreate(); });
    // OnCreate may have switched the component off, destroyed it, or switched it off and on again.
    // In the last case SetEnabled has already made it live, and the live_ test prevents a second
    // OnEnable.
    if (ref.Enabled() && !ref.live_ && !ref.destroying_) EnableComponent(ref);
  }
  return ref;
}

// runnable_ folds three flags into one for the hook loops. Call this after each change to live_,
// started_ or destroying_, or the loops will act on an old answer.
void World::Refresh(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) b->runnable_ = b->live_ && b->started_ && !b->destroying_;
}

// Callers check that c is not live yet. The lists are updated before OnEnable, so a query made
// from the hook already includes c.
void World::EnableComponent(Component& c) {
  c.live_ = true;
  Refresh(c);
  ForKinds(c, [&](KindList& k) {
    auto& v = k.live;
    // The usual case is a new component, which has the highest order_ and goes to the end.
    if (v.empty() || v.back()->order_ < c.order_) {
      v.push_back(&c);
      return;
    }
    // With orders 1, 4, 7 in the list, order 5 goes in before 7. If c itself is found, it is a
    // leftover of an earlier disable, so the stale count drops and nothing is inserted.
    auto it = std::lower_bound(v.begin(), v.end(), c.order_,
                               [](const Component* a, unsigned long long order) { return a->order_ < order; });
    if (it != v.end() && *it == &c)
      --k.stale;  // disabled and enabled again before anyone looked
    else
      v.insert(it, &c);
  });
  Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

// Leaves the entry in each live list and only counts it, which makes disabling cheap. OfKind drops
// such entries at the next live read. Callers must check live_ first, or the entry would be
// counted twice.
void World::DisableComponent(Component& c) {
  c.live_ = false;
  Refresh(c);
  ForKinds(c, [](KindList& k) { ++k.stale; });
  Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

// Parents come before children: for each component in turn OnCreate, if it has not run yet, then
// OnEnable, and after that the children. A disabled component still gets OnCreate, while its
// OnEnable waits for SetEnabled.
void World::Activate(GameObject& go) {
  go.activeInHierarchy_ = true;
  // What was found good while the hierarchy stood (a kept component, say) looks again.
  Transform::NoteHierarchyChange();
  // By index: a hook may add components.
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (c.destroying_) continue;
    if (!c.created_) {
      c.created_ = true;
      Guard(c, "OnCreate", [&] { c.OnCreate(); });
    }
    // A hook above may have hidden the object again.
    if (!go.activeInHierarchy_) return;
    if (c.Enabled() && !c.live_) EnableComponent(c);
  }
  auto children = go.GetTransform().Children();
  // The flags are read again for each child, because a hook of an earlier sibling may have hidden
  // go or already activated this child.
  for (Transform* t : children) {
    GameObject& child = t->Owner();
    if (child.activeSelf_ && !child.activeInHierarchy_ && go.activeInHierarchy_) Activate(child);
  }
}

// The flag drops before any hook runs, so OnDisable sees the object as inactive. Scheduled work is
// stopped for every behaviour, including those that are not live.
void World::Deactivate(GameObject& go) {
  go.activeInHierarchy_ = false;
  Transform::NoteHierarchyChange();
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.StopAllOf(*b);
    if (c.live_) DisableComponent(c);
  }
  auto children = go.GetTransform().Children();
  for (Transform* t : children)
    if (t->Owner().activeInHierarchy_) Deactivate(t->Owner());
}

// activeSelf_ is the object's own wish; activeInHierarchy_ also needs every ancestor to be active.
// Showing a child under a hidden parent therefore only stores the wish, and activating the parent
// later picks it up.
void World::SetActive(GameObject& go, bool active) {
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  // Staged objects stop here too: Commit reads activeSelf_ when it brings them in.
  if (!go.inWorld_ || go.destroying_) return;
  Transform* p = go.GetTransform().Parent();
  bool parentActive = p ? p->Owner().activeInHierarchy_ : true;
  if (active && parentActive && !go.activeInHierarchy_)
    Activate(go);
  else if (!active && go.activeInHierarchy_)
    Deactivate(go);
}

// Stores the wish at once but calls hooks only in an active object. Otherwise Activate reads
// enabled state when the object is shown.
void World::SetEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  GameObject& go = b.Owner();
  if (!go.inWorld_ || !go.activeInHierarchy_ || b.destroying_) return;
  if (enabled && !b.live_)
    EnableComponent(b);
  else if (!enabled && b.live_)
    DisableComponent(b);
}

// Moves child to the end of the children of parent, or makes it a root when parent is null. A
// parent from its own subtree throws before anything changes, since the tree walks would not end
// on a cycle.
void World::SetParent(Transform& child, Transform* parent, bool worldStays) {
  if (parent == child.parent_) return;
  if (parent && parent->IsChildOf(child)) throw EngineError("cannot parent an object to its own descendant");
  // The world pose has to be read before the links change, as it depends on the old parent.
  Vec3 pos = child.Position();
  Quat rot = child.Rotation();
  Vec3 scale = child.LossyScale();
  if (child.parent_) {
    auto& ch = child.parent_->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), &child), ch.end());
    child.parent_->NoteTreeChange();
  }
  child.parent_ = parent;
  if (parent) parent->children_.push_back(&child);
  child.NoteTreeChange();
  child.Changed();
  if (worldStays) {
    child.SetPosition(pos);
    child.SetRotation(rot);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the parent
    // scale is zero, the world scale is taken unchanged to avoid dividing by zero.
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1);
    child.SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                             ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  GameObject& go = child.Owner();
  if (!go.inWorld_ || go.destroying_) return;
  // The new parent may be hidden where the old one was not, or the reverse, so the hooks for
  // showing or hiding can run from here.
  bool shouldBe = go.activeSelf_ && (parent ? parent->Owner().activeInHierarchy_ : true);
  if (shouldBe && !go.activeInHierarchy_)
    Activate(go);
  else if (!shouldBe && go.activeInHierarchy_)
    Deactivate(go);
}

// Marks a whole subtree without calling hooks. Queries skip marked parts from now on, the
// behaviours stop being runnable, and marked_ tells Sweep which objects to delete. The doomed flag
// makes Compact visit the kind lists concerned.
void World::MarkDestroying(GameObject& go) {
  if (go.destroying_) return;
  go.destroying_ = true;
  marked_.push_back(&go);
  go.GetTransform().NoteTreeChange();
  for (auto& c : go.components_) {
    c->destroying_ = true;
    Refresh(*c);
    if (go.inWorld_) ForKinds(*c, [](KindList& k) { k.doomed = true; });
  }
  for (Transform* t : go.GetTransform().Children()) MarkDestroying(t->Owner());
}

void World::Destroy(GameObject& go, double delay) {
  if (delay > 0) {
    // The scheduler is given a handle rather than a pointer, as the object may be gone by another
    // way before the delay ends.
    scheduler_.DestroyLater(go.GetHandle(), delay);
    return;
  }
  if (go.destroying_) return;
  if (!go.inWorld_) return;
  MarkDestroying(go);
  // Only the top of the subtree is queued; RemoveNow walks down from it.
  destroyQueue_.push_back(&go);
}

void World::Destroy(Component& c, double delay) {
  if (dynamic_cast<Transform*>(&c)) {
    Log::Diagnostic("a transform cannot be removed from '" + c.Owner().Name() + "'; destroy the object instead");
    return;
  }
  if (delay > 0) {
    scheduler_.DestroyLater(c.GetHandle(), delay);
    return;
  }
  // A repeated request ends here, so the queue holds a component once. OnDisable and OnDestroy
  // wait for Sweep, and until then the pointer stays valid.
  if (c.destroying_) return;
  c.destroying_ = true;
  Transform::NoteHierarchyChange();
  Refresh(c);
  if (c.Owner().inWorld_) ForKinds(c, [](KindList& k) { k.doomed = true; });
  componentDestroyQueue_.push_back(&c);
}

void World::KeepOnLoad(GameObject& go) {
  // TearDownScene looks at the flag on roots only, so it is set on the topmost ancestor, and the
  // whole tree is kept with it.
  GameObject* root = &go;
  while (root->GetTransform().Parent()) root = &root->GetTransform().Parent()->Owner();
  root->keepOnLoad_ = true;
}

// Runs the final hooks of a subtree; the memory is released later by Sweep, so hooks can still
// reach the other components.
void World::RemoveNow(GameObject& go) {
  // Disable hooks first, then destroy hooks, children after their parent.
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
      scheduler_.StopAllOf(*b);
      scheduler_.Cancel(*b, "");
    }
    if (c.live_) DisableComponent(c);
  }
  go.activeInHierarchy_ = false;
  Transform::NoteHierarchyChange();
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    // A component that was never active had no OnCreate and gets no OnDestroy.
    if (c.created_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    c.created_ = false;
  }
  auto children = go.GetTransform().Children();
  for (Transform* t : children) RemoveNow(t->Owner());
}

// Works in three stages: run the last hooks until the queues stay empty, take the marked
// components out of every list and tell the systems, then delete. Deleting earlier would leave the
// lists and systems with pointers to freed components.
void World::Sweep() {
  if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
  std::vector<GameObject*> doomed;
  std::vector<Component*> lone;  // components that go without their object
  // Hooks may destroy more; keep going until nothing new was asked for.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is emptied before the walk because a hook can add to it; what it adds is handled
    // on the next round.
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) {
      lone.push_back(c);
      if (c->Owner().destroying_) continue;  // goes with its object
      if (auto* b = dynamic_cast<Behaviour*>(c)) {
        scheduler_.StopAllOf(*b);
        scheduler_.Cancel(*b, "");
      }
      if (c->live_) DisableComponent(*c);
      if (c->created_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
      c->created_ = false;
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* go : objs) {
      Transform* p = go->GetTransform().Parent();
      if (p && p->Owner().destroying_ && std::find(doomed.begin(), doomed.end(), &p->Owner()) != doomed.end())
        continue;  // its parent's removal covers it
      RemoveNow(*go);
      doomed.push_back(go);
    }
  }
  // Take everything marked out of the lists while it still exists, then delete it. The work is
  // kept to what goes: the objects that go (with their subtrees) and the owners of components
  // that go alone, in creation order, as a scan of every object would meet them.
  std::vector<GameObject*> touched = std::move(marked_);
  marked_.clear();
  // A parent that goes as well needs no repair; only one that stays must lose its pointer to the
  // child.
  for (GameObject* go : doomed)
    if (Transform* p = go->GetTransform().Parent(); p && !p->Owner().destroying_) {
      auto& ch = p->children_;
      ch.erase(std::remove(ch.begin(), ch.end(), &go->GetTransform()), ch.end());
      p->NoteTreeChange();  // pointers under it to what went are stale now
    }
  for (Component* c : lone)
    if (!c->Owner().destroying_) touched.push_back(&c->Owner());
  auto creation = [](const GameObject* a, const GameObject* b) {
    return a->GetTransform().order_ < b->GetTransform().order_;
  };
  // An object that lost two components by themselves appears twice in touched, and unique needs
  // the equal entries side by side.
  std::sort(touched.begin(), touched.end(), creation);
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  std::vector<Component*> removed;
  for (GameObject* go : touched)
    for (auto& c : go->components_)
      if (c->destroying_) removed.push_back(c.get());
  Compact(removed);
  // Systems are told while the components still exist. The parked ones are included, as a frame
  // without system steps leaves systems_ empty.
  for (Component* c : removed)
    for (auto* list : {&systems_, &parked_})
      for (EngineSystem* s : *list) s->OnComponentRemoved(*c);
  std::vector<GameObject*> going;
  for (GameObject* go : touched) {
    if (go->destroying_) {
      going.push_back(go);
      continue;
    }
    // These owners stay and lose only their marked components, which are deleted here.
    auto& cs = go->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroying_; }), cs.end());
  }
  // objects_ is in creation order too: what goes is found by halving, then the rest close up.
  EraseInOrder(objects_, going, [](const std::unique_ptr<GameObject>& g) { return g->GetTransform().order_; },
               [](const GameObject* g) { return g->GetTransform().order_; });
  Transform::NoteHierarchyChange();  // pointers to what went are stale now
  scheduler_.Reap();
}

void World::Compact(const std::vector<Component*>& removed) {
  // Every list here is in creation order.
  auto order = [](const Component* c) { return c->order_; };
  EraseInOrder(components_, removed, order, order);
  std::vector<Component*> behaviours;
  for (Component* c : removed)
    if (dynamic_cast<Behaviour*>(c)) behaviours.push_back(c);
  for (auto* list : {&fixedList_, &frameList_, &lateList_, &guiList_})
    EraseInOrder(*list, behaviours, order, order);
  // Searched by flag instead of by order: RunStarts puts behaviours that wait back in front of
  // newer ones, and a plain scan needs no sorted list.
  startPending_.erase(std::remove_if(startPending_.begin(), startPending_.end(), [](Behaviour* b) { return b->destroying_; }),
                      startPending_.end());
  for (auto& k : kinds_) {
    // Lists without a marked component are skipped, which saves running their test on everything
    // removed.
    if (!k->doomed) continue;
    std::vector<Component*> mine;
    for (Component* c : removed)
      if (k->test(*c)) mine.push_back(c);
    EraseInOrder(k->all, mine, order, order);
    // Entries that went stay counted as stale: the next live read drops what else is stale.
    EraseInOrder(k->live, mine, order, order);
    k->doomed = false;
  }
}

// Returns a fresh vector, so the caller may run hooks that change the lists. Live means enabled in
// an active object, Active asks only for an active object, and the remaining case includes hidden
// ones. Marked components are left out in all cases.
std::vector<Component*> World::OfKind(KindTest test, Among among) {
  KindList& k = Kind(test);
  std::vector<Component*> out;
  if (among == Among::Live) {
    // Clearing out the disabled entries is put off until someone reads, so many changes between
    // two reads cost one pass.
    if (k.stale > 0) {
      k.live.erase(std::remove_if(k.live.begin(), k.live.end(), [](Component* c) { return !c->live_; }), k.live.end());
      k.stale = 0;
    }
    out.reserve(k.live.size());
    for (Component* c : k.live)
      if (!c->destroying_) out.push_back(c);
    return out;
  }
  for (Component* c : k.all) {
    if (c->destroying_) continue;
    if (among == Among::Active && !c->Owner().activeInHierarchy_) continue;
    out.push_back(c);
  }
  return out;
}

std::vector<Component*> World::ComponentsInOrder(bool includeInactive) const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (Component* c : components_) {
    if (c->destroying_) continue;
    if (!includeInactive && !c->Owner().activeInHierarchy_) continue;
    out.push_back(c);
  }
  return out;
}

// Returns the earliest match in creation order, among active objects that are not marked. The
// other two searches follow the same rule.
GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& go : objects_)
    if (!go->destroying_ && go->activeInHierarchy_ && go->tag_ == tag) return go.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (!go->destroying_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
  return out;
}

GameObject* World::FindByName(std::string_view name) const {
  for (auto& go : objects_)
    if (!go->destroying_ && go->activeInHierarchy_ && go->name_ == name) return go.get();
  return nullptr;
}

// ---- Frame -----------------------------------------------------------------------------

template <class Fn>
void World::RunHookList(std::vector<Behaviour*>& list, const char* op, Fn fn) {
  // New entries appended during the walk have not started, so they wait for the next frame.
  const std::size_t n = list.size();
  // Walks by index, since a hook that attaches a behaviour can make the vector move its storage.
  for (std::size_t i = 0; i < n; ++i) {
    // Bound by memory with many behaviours: the next ones' first lines are asked for early.
    if (i + 2 < n) __builtin_prefetch(list[i + 2]);
    Behaviour* b = list[i];
    // Checked right before the call, so a behaviour disabled or destroyed by an earlier hook in
    // this walk is skipped.
    if (!b->runnable_) continue;
    try {
      fn(b);
    } catch (const std::exception& e) {
      Diagnose(*b, op, e.what());
    } catch (...) {
      Diagnose(*b, op, "unknown error");
    }
  }
}

// Gives each live behaviour its single OnStart. Those not live yet are kept for a later frame.
void World::RunStarts() {
  if (startPending_.empty()) return;
  // Taken out first, because OnStart may create behaviours that append to startPending_. They
  // start in the next call, not in this one.
  auto pending = std::move(startPending_);
  startPending_.clear();
  std::vector<Behaviour*> waiting;
  for (Behaviour* b : pending) {
    if (b->destroying_ || b->started_) continue;
    if (!b->live_) {
      waiting.push_back(b);
      continue;
    }
    // Set before the hook, so an OnStart that throws is not tried again and the behaviour still
    // gets its frame hooks.
    b->started_ = true;
    Refresh(*b);
    if (b->hookMask_ & hooks::Start) Guard(*b, "OnStart", [&] { b->OnStart(); });
  }
  // Those still waiting keep their place ahead of behaviours created during the starts.
  waiting.insert(waiting.end(), startPending_.begin(), startPending_.end());
  startPending_ = std::move(waiting);
}

// A step that is zero, negative or not finite keeps the old one, as fixedStep is used as a
// divisor. At least one substep is allowed.
void World::SetFixedStep(double seconds, int maxSubSteps) {
  if (seconds > 0 && std::isfinite(seconds)) time_.fixedStep = seconds;
  time_.maxSubSteps = std::max(1, maxSubSteps);
}

// The time left over as a part of one step: 0.005 left with a step of 0.02 gives 0.25.
double World::FixedFraction() const { return std::clamp(time_.fixedAccumulator / time_.fixedStep, 0.0, 1.0); }

void World::RunFixedSteps() {
  TimeState& t = time_;
  if (std::isfinite(t.delta) && t.delta > 0) t.fixedAccumulator += t.delta;
  // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 is carried over. The small
  // addend lets a sum that rounding left just under a whole step count as that step; the max below
  // then keeps the remainder from going negative.
  int steps = static_cast<int>(std::floor((t.fixedAccumulator + 1e-9) / t.fixedStep));
  if (steps > t.maxSubSteps) {
    steps = t.maxSubSteps;
    t.fixedAccumulator = 0;  // too far behind: the rest is dropped rather than carried
  } else {
    t.fixedAccumulator = std::max(0.0, t.fixedAccumulator - steps * t.fixedStep);
  }
  t.fixedStepsThisFrame = steps;
  // The frame's own delta is put back after each step, so later phases do not see the fixed one.
  const double frameDelta = t.delta;
  for (int i = 0; i < steps; ++i) {
    // Code run at the fixed step (hooks, and the events physics delivers) reads it as its delta.
    t.delta = t.fixedStep;
    RunHookList(fixedList_, "OnFixedStep", [](Behaviour* b) { b->OnFixedStep(); });
    for (EngineSystem* s : systems_) s->FixedStep(t.fixedStep);
    t.delta = frameDelta;
  }
}

// Runs one frame. Each phase relies on those before it: starts come before the step and frame
// hooks, so no behaviour gets those before OnStart, and late hooks see what the frame hooks and
// animation did.
void World::Frame(double unscaledDelta) {
  if (quitDone_) return;
  // A delta that is negative, NaN or infinite becomes 0, and the frame still runs. With a maxStep
  // of 0.1 and a scale of 0.5, a delta of 0.5 moves realNow by 0.1 and now by 0.05.
  double step = std::isfinite(unscaledDelta) && unscaledDelta > 0 ? unscaledDelta : 0;
  step = std::min(step, static_cast<double>(time_.maxStep));
  time_.frame++;
  time_.unscaledDelta = step;
  float scale = std::isfinite(time_.scale) && time_.scale > 0 ? time_.scale : 0;
  time_.delta = step * scale;
  time_.now += time_.delta;
  time_.realNow += step;
  // With systems_ empty the system loops below do nothing, while the hooks of behaviours still
  // run.
  if (!stepSystems) parked_.swap(systems_);  // removals still reach them (Sweep)

  ApplyPendingLoad();                                               // 1
  for (EngineSystem* s : systems_) s->SampleInput();                // 2
  RunStarts();                                                      // 3
  RunFixedSteps();                                                  // 4
  for (EngineSystem* s : systems_) s->PhysicsStep(time_.delta);
  for (EngineSystem* s : systems_) s->PointerEvents();              // 5
  RunHookList(frameList_, "OnFrame", [](Behaviour* b) { b->OnFrame(); });  // 6
  scheduler_.RunDue();                                              // 7
  for (EngineSystem* s : systems_) s->SampleAnimation();            // 8
  RunHookList(lateList_, "OnLateStep", [](Behaviour* b) { b->OnLateStep(); });  // 9
  for (EngineSystem* s : systems_) s->BeginGui();                   // 10
  RunHookList(guiList_, "OnGui", [](Behaviour* b) { b->OnGui(); });
  for (EngineSystem* s : systems_) s->EndGui();
  for (EngineSystem* s : systems_) s->Render();                     // 11
  // Deletion waits until rendering is done, so pointers to objects destroyed during the phases
  // above hold until here.
  Sweep();                                                          // 12
  for (EngineSystem* s : systems_) s->EndFrame();
  if (!parked_.empty()) parked_.swap(systems_);
  // A quit asked for by a hook lets the frame finish first; after it, Frame returns at once.
  if (quitRequested_) RunQuit();
}

void World::RequestQuit() { quitRequested_ = true; }

void World::RunQuit() {
  if (quitDone_) return;
  quitDone_ = true;
  for (Component* c : ComponentsInOrder(false)) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->live_ || !(b->hookMask_ & hooks::Quit)) continue;
    Guard(*b, "OnQuit", [&] { b->OnQuit(); });
  }
}

// ---- Scenes ----------------------------------------------------------------------------

void World::RequestLoad(std::string_view name) {
  // Takes effect at the start of a frame, so the scene is not pulled away under the hook that
  // asked. Replacing a background load waits for its parse, because a future from std::async
  // blocks when it is destroyed.
  pending_ = std::make_unique<PendingLoad>();
  pending_->target = std::string(name);
  pending_->requestedFrame = time_.frame;
}

void World::RequestLoad(int buildIndex) {
  const SceneCatalog::Entry* e = catalog_.At(buildIndex);
  if (!e) {
    Log::Diagnostic("no scene at build position " + std::to_string(buildIndex) + " (the build order has " +
                    std::to_string(catalog_.Count()) + ")");
    return;
  }
  RequestLoad(e->name);
}

void World::RequestLoadFile(std::string path) {
  RequestLoad(path);
  pending_->isFile = true;
}

void World::RequestLoadInBackground(std::string_view name) {
  const SceneCatalog::Entry* e = catalog_.At(catalog_.IndexOf(name));
  if (!e) {
    Log::Diagnostic("no scene named '" + std::string(name) + "' in the build order");
    return;
  }
  pending_ = std::make_unique<PendingLoad>();
  pending_->kind = PendingLoad::Kind::Background;
  pending_->target = std::string(name);
  pending_->requestedFrame = time_.frame;
  // The thread gets its own copy of the path, so it does not depend on the catalog entry. The
  // reader is captured by reference and must outlive the parse.
  std::string file = e->file;
  const SceneReader& reader = SceneReader::Installed();
  pending_->parsed = std::async(std::launch::async, [file, &reader] {
    std::vector<std::string> errors;
    auto doc = reader.Parse(file, errors);
    return std::make_pair(std::move(doc), std::move(errors));
  });
}

bool World::LoadingInBackground() const { return pending_ && pending_->kind == PendingLoad::Kind::Background; }

static void ReportErrors(const std::string& what, const std::vector<std::string>& errors) {
  for (auto& e : errors) Log::Diagnostic(e);
  Log::Diagnostic("scene '" + what + "' not loaded: " + std::to_string(errors.size()) + " errors");
}

// Turns the pending request into a parsed scene and switches to it. When the name is unknown or
// the parse fails, the current scene carries on and the request is dropped.
void World::ApplyPendingLoad() {
  if (!pending_) return;
  std::unique_ptr<ParsedScene> doc;
  std::vector<std::string> errors;
  std::string target = pending_->target;
  std::string loadedFile;
  // A request made in frame 10 returns early in frame 11 and can switch in frame 12 at the
  // earliest.
  if (pending_->kind == PendingLoad::Kind::Background) {
    // The old scene runs at least one whole frame after the request; headless runs then wait
    // for the parse so that every run switches on the same frame.
    if (time_.frame <= pending_->requestedFrame + 1) return;
    // Asks without waiting and tries again next frame. A deterministic run skips this and blocks
    // in get instead.
    if (!options_.deterministic &&
        pending_->parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    auto result = pending_->parsed.get();
    doc = std::move(result.first);
    errors = std::move(result.second);
    // Cleared before the switch, so that a load requested by a hook during the switch is kept for
    // the next frame.
    pending_.reset();
    if (doc) doc->name = target;
  } else {
    bool isFile = pending_->isFile;
    pending_.reset();
    if (isFile) {
      doc = SceneReader::Installed().Parse(target, errors);
      if (doc) loadedFile = target;
    } else {
      const SceneCatalog::Entry* e = catalog_.At(catalog_.IndexOf(target));
      if (!e && target == activeName_ && !activeFile_.empty()) {
        // A scene loaded by path (a fixture) loads again by its own name, as a restart does.
        doc = SceneReader::Installed().Parse(activeFile_, errors);
        if (doc) loadedFile = activeFile_;
      } else if (!e) {
        Log::Diagnostic("no scene named '" + target + "' in the build order");
        return;
      } else {
        doc = SceneReader::Installed().Parse(e->file, errors);
        if (doc) doc->name = target;
      }
    }
  }
  if (!doc) {
    ReportErrors(target, errors);
    return;
  }
  // Stored only after a successful switch. It becomes empty for a scene from the catalog, which
  // keeps the reload by path above from using an old file.
  if (SwitchTo(std::move(doc))) activeFile_ = loadedFile;
}

// Loads before it returns instead of at the next frame. A name that ends in .json is taken as a
// path, any other as a catalog name.
bool World::LoadNow(std::string_view nameOrFile) {
  std::vector<std::string> errors;
  std::unique_ptr<ParsedScene> doc;
  std::string target(nameOrFile);
  std::string loadedFile;
  if (EndsWith(target, ".json")) {
    doc = SceneReader::Installed().Parse(target, errors);
    loadedFile = target;
  } else {
    const SceneCatalog::Entry* e = catalog_.At(catalog_.IndexOf(target));
    if (!e) {
      Log::Diagnostic("no scene named '" + target + "' in the build order");
      return false;
    }
    doc = SceneReader::Installed().Parse(e->file, errors);
    if (doc) doc->name = target;
  }
  if (!doc) {
    ReportErrors(target, errors);
    return false;
  }
  // A waiting request is dropped once the new scene has parsed; after a failed parse it stays.
  pending_.reset();
  if (!SwitchTo(std::move(doc))) return false;
  activeFile_ = loadedFile;
  return true;
}

// Queues the roots alone, since marking reaches their subtrees. Roots flagged by KeepOnLoad stay
// with everything under them.
void World::TearDownScene() {
  for (auto& go : objects_)
    if (!go->keepOnLoad_ && !go->GetTransform().Parent() && !go->destroying_) {
      MarkDestroying(*go);
      destroyQueue_.push_back(go.get());
    }
  Sweep();
}

// Builds the new scene in staging while the old one still stands, so a failed build costs only a
// scene id. After that the order is: remove the old objects, tell the systems, reset the scene
// clocks, commit.
bool World::SwitchTo(std::unique_ptr<ParsedScene> doc) {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  int sceneId = nextSceneId_++;
  int previousId = activeSceneId_;
  activeSceneId_ = sceneId;
  if (!SceneReader::Installed().Build(*this, *doc, roots, errors)) {
    activeSceneId_ = previousId;
    ReportErrors(doc->name, errors);
    return false;
  }
  TearDownScene();
  for (EngineSystem* s : systems_) s->OnSceneCleared();
  if (betweenScenes) betweenScenes();
  activeName_ = doc->name;
  activeIndex_ = catalog_.IndexOf(doc->name);
  // Set before Commit, so that OnCreate and OnEnable in the new scene already read the new start
  // times.
  time_.sceneStart = time_.now;
  time_.sceneStartReal = time_.realNow;
  time_.fixedAccumulator = 0;
  Commit(roots);
  // Called when OnCreate and OnEnable are done; OnStart still waits for RunStarts.
  for (EngineSystem* s : systems_) s->OnSceneLoaded();
  if (onSceneLoaded) onSceneLoaded(activeName_);
  return true;
}

// ---- Systems ---------------------------------------------------------------------------

int detail::NextSystemSlot() {
  // One counter for the whole process, shared by all worlds. Being atomic, it never hands the same
  // number to two threads.
  static std::atomic<int> next{0};
  return next++;
}

// systems_ and systemOrders_ run in parallel and must change together. Equal orders keep their
// order of insertion: with 10, 20, 20 present, another 20 goes to position 3. A system already
// listed is ignored.
void World::InsertSystem(EngineSystem* s, int order) {
  if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
  auto at = std::upper_bound(systemOrders_.begin(), systemOrders_.end(), order) - systemOrders_.begin();
  systems_.insert(systems_.begin() + at, s);
  systemOrders_.insert(systemOrders_.begin() + at, order);
}

void World::Adopt(std::unique_ptr<EngineSystem> s, int order) {
  InsertSystem(s.get(), order);
  owned_.push_back(std::move(s));
}

// The world does not own a system added this way, unlike one passed to Adopt. The caller must keep
// it alive until RemoveSystem.
void World::AddSystem(EngineSystem* s) { InsertSystem(s, system_order::Added); }

void World::RemoveSystem(EngineSystem* s) {
  auto it = std::find(systems_.begin(), systems_.end(), s);
  if (it == systems_.end()) return;
  // The index comes from it, so this has to happen before the erase below makes it invalid.
  systemOrders_.erase(systemOrders_.begin() + (it - systems_.begin()));
  systems_.erase(it);
}

void World::DestroySystems() {
  // In reverse frame order, and nothing finds them while they go.
  auto rank = [this](const std::unique_ptr<EngineSystem>& s) {
    return std::find(systems_.begin(), systems_.end(), s.get()) - systems_.begin();
  };
  // Sorted while systems_ is still filled, as rank looks positions up there. An owned system that
  // is no longer listed ranks last and so is destroyed first, because the loop below takes from
  // the back.
  std::stable_sort(owned_.begin(), owned_.end(), [&](auto& a, auto& b) { return rank(a) < rank(b); });
  std::fill(slots_.begin(), slots_.end(), nullptr);
  systems_.clear();
  systemOrders_.clear();
  while (!owned_.empty()) owned_.pop_back();
}

}  // namespace rw
