#pragma once
// Delayed calls, delayed destruction and resumable routines. Everything here is due at the
// earliest in the frame after the one that scheduled it.
#include <cstdint>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/Value.h"

namespace rw {

class World;

class Scheduler {
 public:
  struct Call {
    double due = 0;        // scaled time
    std::uint64_t seq = 0;  // schedule order breaks ties
    long long frame = 0;    // frame it was scheduled in
    Handle target;          // behaviour, or the object to destroy
    const OpDesc* op = nullptr;  // nullptr: destroy target
    std::vector<Value> args;
    // Which generation of its target's calls, and of that operation's, it belongs to: a
    // cancel starts a new one, so older calls are skipped without being looked for.
    std::uint64_t epoch = 0, opEpoch = 0;
  };
  struct RoutineEntry {
    int id = 0;
    Handle owner;
    Routine::Handle h;
    Wait wait;
    double due = 0;
    long long frame = 0;
    bool dead = false;
    std::uint32_t arm = 0;  // counts its waits: a queued wake of an older one is void
  };

  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();

  // False (with a diagnostic naming the object) when the behaviour has no such operation.
  bool CallLater(Behaviour& b, std::string_view op, double seconds, std::vector<Value> args);
  void DestroyLater(Handle object, double seconds);
  void Cancel(const Behaviour& b, std::string_view op);  // empty op: all of b's calls
  bool IsPending(const Behaviour& b, std::string_view op) const;
  std::size_t PendingCalls() const;

  int Start(Behaviour& b, Routine r);
  void Stop(const Behaviour& b, int id);  // id 0: all of b's routines
  void StopAllOf(const Behaviour& b) { Stop(b, 0); }
  std::size_t LiveRoutines() const;

  // Frame step 7: due delayed calls, then due routine resumptions.
  void RunDue();
  // Frees the coroutine frames of ended routines that are not running, once they are a good
  // part of the list (so that a stop costs nothing like a walk of every routine); all: now.
  void Reap(bool all = false);
  void Clear();

 private:
  struct Later {
    bool operator()(const Call& a, const Call& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  };
  // The live (not cancelled, not yet run) calls of one behaviour, by operation.
  struct TargetCalls {
    struct Op {
      std::string_view name;
      std::uint64_t epoch = 0;
      std::size_t live = 0;
    };
    std::uint64_t epoch = 0;
    std::size_t live = 0;
    std::vector<Op> ops;  // a behaviour has few
    Op* Find(std::string_view name);
  };
  static std::uint64_t KeyOf(Handle h) { return (std::uint64_t{h.index} << 32) | h.generation; }
  bool Live(const Call& c);
  void Retire(const Call& c);
  void CompactIfStale();
  void Arm(RoutineEntry& e);
  // A routine's wake, queued by kind of wait so that a frame looks only at those due.
  struct Wake {
    double due = 0;
    int id = 0;
    std::uint32_t arm = 0;
    bool operator>(const Wake& o) const { return due != o.due ? due > o.due : id > o.id; }
  };
  void Queue(const RoutineEntry& e);
  // The routine a queued wake still stands for, if it is waiting for it.
  RoutineEntry* Waiting(const Wake& w);
  void CollectDue(std::vector<Wake>& heap, double now);
  void Requeue();
  bool Resume(RoutineEntry& e);
  // The list is in id order (ids only grow, reaping keeps the order): found by halving.
  RoutineEntry* FindRoutine(int id);
  void MarkDead(RoutineEntry& e) {
    if (!e.dead) ++dead_;
    e.dead = true;
  }

  World& world_;
  std::vector<Call> calls_;  // a heap ordered by Later
  std::unordered_map<std::uint64_t, TargetCalls> live_;
  std::size_t stale_ = 0;  // cancelled calls still in the heap
  std::uint64_t nextEpoch_ = 1;
  std::uint64_t nextSeq_ = 1;
  std::vector<RoutineEntry> routines_;
  // The ids in routines_ of each behaviour's routines, so that stopping them is proportional
  // to how many it has rather than to every routine.
  std::unordered_map<std::uint64_t, std::vector<int>> routineIds_;
  std::size_t dead_ = 0;  // entries waiting to be reaped (at least)
  std::vector<Wake> nextFrame_;             // waiting for the next frame
  std::vector<Wake> scaled_, real_;         // heaps, earliest first
  std::vector<Wake> deferred_;              // due in time but armed this frame
  std::vector<int> due_;                    // this frame's wakes, by id
  int nextRoutineId_ = 1;
};

}  // namespace rw
