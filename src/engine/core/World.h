#pragma once
// The engine core: every live scene object, the lifecycle, the frame loop, time, delayed calls,
// routines and scene switching. One World is current at a time; the platform's static
// functions (Time, Scenes, Instantiate, ...) act on it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/core/SceneCatalog.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Objects.h"
#include "platform/Reflect.h"

namespace rw {

struct ParsedScene;

// Subsystems that plug into the frame at their steps (input, physics, pointer, GUI, render).
// Every hook has a default that does nothing.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnSceneCleared() {}                 // the old scene is gone, the new one not yet in
  virtual void OnSceneLoaded() {}                  // after a new scene's objects are created
  virtual void SampleInput() {}                    // step 2
  virtual void FixedStep(double fixedDelta) {}     // step 4, each sub-step: step, then deliver events
  virtual void PhysicsStep(double scaledDelta) {}  // step 4, once, after the sub-steps
  virtual void PointerEvents() {}                  // step 5
  virtual void SampleAnimation() {}                // step 8
  virtual void BeginGui() {}                       // step 9, before the GUI hooks
  virtual void EndGui() {}                         // step 9, after them
  virtual void Render() {}                         // step 10
  virtual void EndFrame() {}                       // after the sweep
  virtual void OnComponentRemoved(Component& c) {}  // a component is about to be deleted
};

// The frame order of the engine's systems: at each step they take part in they run in this
// order, and they are destroyed in the reverse order, before the scene goes.
namespace system_order {
constexpr int Io = 10;          // input, user interface, GUI, animation, audio, render data
constexpr int Navigation = 20;  // agents move first, so that colliders follow them in the frame
constexpr int Physics = 30;
constexpr int Added = 100;      // systems added from outside (AddSystem), in the order added
}  // namespace system_order

namespace detail {
int NextSystemSlot();
template <class S>
std::size_t SystemSlot() {
  static const int slot = NextSystemSlot();
  return static_cast<std::size_t>(slot);
}
}  // namespace detail

struct WorldOptions {
  std::string assetsDir;     // holds build.json, scenes/, templates/
  double fixedDelta = 1.0 / 60.0;
  // Headless runs must repeat exactly: background loads complete at a fixed frame.
  bool deterministic = true;
  bool hasWindow = false;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  // ---- Frames --------------------------------------------------------------------------
  // Runs one whole frame with this unscaled step (capped at MaxStep).
  void Frame(double unscaledDelta);
  void Frame() { Frame(options_.fixedDelta); }
  // Runs frame steps 1 to 11 once; false once the application asked to quit and did.
  bool Running() const { return !quitDone_; }
  void RequestQuit();
  bool QuitRequested() const { return quitRequested_; }
  // What the game asks the run to exit with (Application::SetExitStatus).
  int exitStatus = 0;
  // Runs the on-quit hooks now (once).
  void RunQuit();

  // ---- Time ----------------------------------------------------------------------------
  struct TimeState {
    double unscaledDelta = 0;
    double delta = 0;
    float scale = 1;
    double now = 0;
    double realNow = 0;
    double sceneStart = 0;
    double sceneStartReal = 0;
    long long frame = 0;
    int targetFrameRate = -1;
    float maxStep = 0.1f;
    // Fixed sub-steps of scaled time: behaviours' fixed step and physics run at this rate.
    double fixedStep = 1.0 / 60.0;
    int maxSubSteps = 8;
    double fixedAccumulator = 0;  // scaled time not yet stepped
    int fixedStepsThisFrame = 0;
  };
  TimeState& Time() { return time_; }
  const WorldOptions& Options() const { return options_; }
  // A recorded window run plays as headless runs do (loads at a fixed frame), and its replay
  // plays as the window did (the game may hold the pointer).
  void SetDeterministic(bool on) { options_.deterministic = on; }
  void SetHasWindow(bool on) { options_.hasWindow = on; }
  // Seconds per fixed sub-step (invalid values ignored); at most maxSubSteps run in a frame
  // and the time past them is dropped rather than carried.
  void SetFixedStep(double seconds, int maxSubSteps = 8);
  // Scaled time past the last sub-step as a fraction of one, for render interpolation.
  double FixedFraction() const;

  // ---- Objects ---------------------------------------------------------------------------
  // A new active object in the active scene, created and enabled now.
  GameObject& CreateObject(std::string name);
  // Staged objects exist (handles resolve) but get no hooks and are in no list until
  // Commit; the loader builds into them. Discard deletes them without hooks.
  GameObject& NewStaged(std::string name);
  Component* StageComponent(GameObject& go, const TypeInfo& type);
  void Commit(const std::vector<GameObject*>& roots);
  void Discard(const std::vector<GameObject*>& roots);
  Component& Attach(GameObject& go, std::unique_ptr<Component> c, const TypeInfo* type, std::uint16_t hookMask);

  void SetActive(GameObject& go, bool active);
  void SetEnabled(Behaviour& b, bool enabled);
  void Destroy(GameObject& go, double delay);
  void Destroy(Component& c, double delay);
  void KeepOnLoad(GameObject& go);
  void SetParent(Transform& child, Transform* parent, bool worldStays);

  // Live objects in creation order (staged and swept ones excluded).
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  // Live components in creation order.
  std::vector<Component*> ComponentsInOrder(bool includeInactive) const;

  // Components of one kind (a test for a C++ type, see platform/Objects.h). Each kind asked
  // for once keeps its lists from then on, updated as components come, enable, disable and
  // go, so that no frame step scans the whole scene. Creation order, marked ones left out:
  // Live: enabled on an active object; Active: on an active object; All: in the world.
  using KindTest = bool (*)(const Component&);
  enum class Among { Live, Active, All };
  std::vector<Component*> OfKind(KindTest test, Among among);
  template <class T>
  std::vector<T*> Live() {
    std::vector<T*> out;
    for (Component* c : OfKind(&IsKind<T>, Among::Live)) out.push_back(static_cast<T*>(c));
    return out;
  }
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* FindByName(std::string_view name) const;

  // ---- Calls into behaviours -------------------------------------------------------------
  // Runs fn; an engine error or any other exception ends that call with a diagnostic naming
  // the class and the operation. True when fn finished.
  // The call to run, borrowed for the length of Guard: nothing is copied or allocated.
  class Call {
   public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Call>>>
    Call(F&& fn)  // NOLINT: made from any callable in place
        : fn_(const_cast<void*>(static_cast<const void*>(std::addressof(fn)))),
          run_([](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); }) {}
    void operator()() const { run_(fn_); }

   private:
    void* fn_;
    void (*run_)(void*);
  };
  bool Guard(const Component& c, std::string_view operation, Call fn);
  bool CallOperation(Component& target, std::string_view op, const std::vector<Value>& args);

  Scheduler& Schedule() { return scheduler_; }

  // ---- Scenes ----------------------------------------------------------------------------
  SceneCatalog& Catalog() { return catalog_; }
  // Immediate: takes effect at the start of the next frame.
  void RequestLoad(std::string_view name);
  void RequestLoad(int buildIndex);
  void RequestLoadFile(std::string path);
  void RequestLoadInBackground(std::string_view name);
  // Loads now (the drive language's load): the old scene goes, the new one is created.
  // False, with diagnostics, when the scene has errors; the old scene then stays.
  bool LoadNow(std::string_view nameOrFile);
  bool LoadingInBackground() const;
  const std::string& ActiveSceneName() const { return activeName_; }
  int ActiveSceneIndex() const { return activeIndex_; }
  int ActiveSceneId() const { return activeSceneId_; }
  // Called with the scene's name after each load completes.
  std::function<void(const std::string&)> onSceneLoaded;
  // Called between the old scene's last object going and the new scene's first coming (the
  // application checkpoints the settings store there).
  std::function<void()> betweenScenes;

  // ---- Systems ---------------------------------------------------------------------------
  // The world's own system of class S, made once (S's kOrder gives its place in the frame);
  // later calls return the same one.
  template <class S, class... A>
  S& Install(A&&... args) {
    if (S* s = Find<S>()) return *s;
    std::unique_ptr<S> owned(new S(*this, std::forward<A>(args)...));
    S& ref = *owned;
    Provide<S>(&ref);
    Adopt(std::move(owned), S::kOrder);
    return ref;
  }
  // The installed system, or a part of one that it provides, by class; nullptr when none.
  template <class S>
  S* Find() const {
    const std::size_t slot = detail::SystemSlot<S>();
    return slot < slots_.size() ? static_cast<S*>(slots_[slot]) : nullptr;
  }
  // For an installed system's constructor: makes one of its parts findable by class.
  template <class S>
  void Provide(S* part) {
    const std::size_t slot = detail::SystemSlot<S>();
    if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
    slots_[slot] = part;
  }
  // Systems owned elsewhere (a front end's), stepped after the world's own; not owned.
  void AddSystem(EngineSystem* s);
  void RemoveSystem(EngineSystem* s);
  const std::vector<EngineSystem*>& Systems() const { return systems_; }
  // Off: frames run no system at all (benchmarks time the world's own work with it).
  bool stepSystems = true;

  // Which routine is running now (guards destruction of a running coroutine).
  Scheduler::RoutineEntry* runningRoutine = nullptr;

 private:
  friend class Scheduler;
  void BringIn(GameObject& go, bool parentActive);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ListBehaviour(Behaviour& b);
  static void Refresh(Component& c);
  struct KindList;
  KindList& Kind(KindTest test);
  template <class Fn>
  void ForKinds(Component& c, Fn fn);
  void ListComponent(Component& c);
  void RunStarts();
  void RunFixedSteps();
  template <class Fn>
  void RunHookList(std::vector<Behaviour*>& list, const char* op, Fn fn);
  void Sweep();
  void RemoveNow(GameObject& go);
  void MarkDestroying(GameObject& go);
  void Compact(const std::vector<Component*>& removed);
  void ApplyPendingLoad();
  void Adopt(std::unique_ptr<EngineSystem> s, int order);
  void InsertSystem(EngineSystem* s, int order);
  void DestroySystems();
  bool SwitchTo(std::unique_ptr<ParsedScene> doc);
  void TearDownScene();

  WorldOptions options_;
  TimeState time_;
  Scheduler scheduler_;
  SceneCatalog catalog_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> staged_;
  std::vector<Component*> components_;  // creation order; nulls until compacted
  std::vector<Behaviour*> startPending_, fixedList_, frameList_, lateList_, guiList_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<GameObject*> marked_;  // marked for destruction since the last sweep
  std::vector<Component*> componentDestroyQueue_;
  std::vector<EngineSystem*> systems_;  // in frame order
  std::vector<EngineSystem*> parked_;   // while a frame runs without systems
  std::vector<int> systemOrders_;       // beside systems_
  std::vector<std::unique_ptr<EngineSystem>> owned_;
  std::vector<void*> slots_;  // by detail::SystemSlot
  std::vector<std::unique_ptr<KindList>> kinds_;
  std::unordered_map<KindTest, KindList*> kindByTest_;
  // The kinds each registered type belongs to (a registered type is its exact class).
  std::unordered_map<const TypeInfo*, std::vector<KindList*>> kindsOfType_;
  std::uint64_t nextOrder_ = 1;
  bool needsCompact_ = false;
  bool quitRequested_ = false;
  bool quitDone_ = false;

  std::string activeName_;
  std::string activeFile_;  // the file the active scene came from when it was loaded by path
  int activeIndex_ = -1;
  int activeSceneId_ = 0;
  static inline int nextSceneId_ = 1;  // shared by every world, so that a scene id is never reused

  struct PendingLoad;
  std::unique_ptr<PendingLoad> pending_;
  World* previous_ = nullptr;
};

}  // namespace rw
