#include "engine/core/Scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/core/World.h"
#include "platform/Log.h"

namespace rw {

Scheduler::~Scheduler() { Clear(); }

Scheduler::TargetCalls::Op* Scheduler::TargetCalls::Find(std::string_view name) {
  for (Op& o : ops)
    if (o.name == name) return &o;
  return nullptr;
}

bool Scheduler::CallLater(Behaviour& b, std::string_view op, double seconds, std::vector<Value> args) {
  const OpDesc* desc = b.Type() ? b.Type()->FindOp(op, args.size()) : nullptr;
  if (!desc) {
    Log::Diagnostic(b.TypeName() + " on '" + b.Owner().Name() + "': delayed call of unknown operation '" +
                    std::string(op) + "' with " + std::to_string(args.size()) + " arguments");
    return false;
  }
  Call c;
  // NaN or negative delays run as soon as possible rather than never.
  c.due = world_.Time().now + (seconds > 0 ? seconds : 0);
  c.seq = nextSeq_++;
  c.frame = world_.Time().frame;
  c.target = b.GetHandle();
  c.op = desc;
  c.args = std::move(args);
  TargetCalls& t = live_[KeyOf(c.target)];
  if (t.live == 0) t.epoch = nextEpoch_++;
  TargetCalls::Op* o = t.Find(desc->name);
  if (!o) o = &t.ops.emplace_back(TargetCalls::Op{desc->name, nextEpoch_++, 0});
  c.epoch = t.epoch;
  c.opEpoch = o->epoch;
  ++t.live;
  ++o->live;
  calls_.push_back(std::move(c));
  std::push_heap(calls_.begin(), calls_.end(), Later{});
  return true;
}

void Scheduler::DestroyLater(Handle object, double seconds) {
  Call c;
  c.due = world_.Time().now + (seconds > 0 ? seconds : 0);
  c.seq = nextSeq_++;
  c.frame = world_.Time().frame;
  c.target = object;
  calls_.push_back(std::move(c));
  std::push_heap(calls_.begin(), calls_.end(), Later{});
}

bool Scheduler::Live(const Call& c) {
  if (!c.op) return true;
  auto it = live_.find(KeyOf(c.target));
  if (it == live_.end() || it->second.epoch != c.epoch) return false;
  const TargetCalls::Op* o = it->second.Find(c.op->name);
  return o && o->epoch == c.opEpoch;
}

void Scheduler::Retire(const Call& c) {
  if (!c.op) return;
  auto it = live_.find(KeyOf(c.target));
  TargetCalls& t = it->second;
  TargetCalls::Op* o = t.Find(c.op->name);
  if (--o->live == 0) t.ops.erase(t.ops.begin() + (o - t.ops.data()));
  if (--t.live == 0) live_.erase(it);
}

void Scheduler::Cancel(const Behaviour& b, std::string_view op) {
  // The entries stay in the heap, dead: their target's or operation's record goes (a new one
  // starts a new generation), and they are skipped when they come up.
  auto it = live_.find(KeyOf(b.GetHandle()));
  if (it == live_.end()) return;
  TargetCalls& t = it->second;
  if (op.empty()) {
    stale_ += t.live;
    live_.erase(it);
  } else {
    TargetCalls::Op* o = t.Find(op);
    if (!o) return;
    stale_ += o->live;
    t.live -= o->live;
    t.ops.erase(t.ops.begin() + (o - t.ops.data()));
    if (t.live == 0) live_.erase(it);
  }
  CompactIfStale();
}

void Scheduler::CompactIfStale() {
  if (stale_ * 2 <= calls_.size()) return;
  std::erase_if(calls_, [this](const Call& c) { return !Live(c); });
  std::make_heap(calls_.begin(), calls_.end(), Later{});
  stale_ = 0;
}

bool Scheduler::IsPending(const Behaviour& b, std::string_view op) const {
  auto it = live_.find(KeyOf(b.GetHandle()));
  if (it == live_.end()) return false;
  if (op.empty()) return it->second.live > 0;
  for (const auto& o : it->second.ops)
    if (o.name == op) return o.live > 0;
  return false;
}

std::size_t Scheduler::PendingCalls() const { return calls_.size() - stale_; }

void Scheduler::Arm(RoutineEntry& e) {
  e.wait = e.h.promise().wait;
  e.frame = world_.Time().frame;
  ++e.arm;
  switch (e.wait.kind) {
    case Wait::Kind::Scaled: e.due = world_.Time().now + std::max(0.0, e.wait.seconds); break;
    case Wait::Kind::Real: e.due = world_.Time().realNow + std::max(0.0, e.wait.seconds); break;
    case Wait::Kind::NextFrame: e.due = 0; break;
  }
  Queue(e);
}

void Scheduler::Queue(const RoutineEntry& e) {
  const Wake w{e.due, e.id, e.arm};
  switch (e.wait.kind) {
    case Wait::Kind::NextFrame: nextFrame_.push_back(w); return;
    case Wait::Kind::Scaled: scaled_.push_back(w); std::push_heap(scaled_.begin(), scaled_.end(), std::greater<>{}); return;
    case Wait::Kind::Real: real_.push_back(w); std::push_heap(real_.begin(), real_.end(), std::greater<>{}); return;
  }
}

Scheduler::RoutineEntry* Scheduler::Waiting(const Wake& w) {
  RoutineEntry* e = FindRoutine(w.id);
  return e && !e->dead && e->arm == w.arm ? e : nullptr;
}

void Scheduler::CollectDue(std::vector<Wake>& heap, double now) {
  while (!heap.empty() && heap.front().due <= now + 1e-9) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
    const Wake w = heap.back();
    heap.pop_back();
    const RoutineEntry* e = Waiting(w);
    if (!e) continue;  // stopped, or waiting for something newer
    if (e->frame >= world_.Time().frame)
      deferred_.push_back(w);  // armed this frame: wakes next frame at the earliest
    else
      due_.push_back(w.id);
  }
}

// Queues the wake of every waiting routine anew, dropping the void ones.
void Scheduler::Requeue() {
  nextFrame_.clear();
  scaled_.clear();
  real_.clear();
  for (const RoutineEntry& e : routines_) {
    if (e.dead || (world_.runningRoutine && world_.runningRoutine->id == e.id)) continue;
    Queue(e);
  }
}

bool Scheduler::Resume(RoutineEntry& e) {
  // Returns false when the routine ended (finished, failed or was stopped while running).
  Behaviour* owner = dynamic_cast<Behaviour*>(ObjectTable::Resolve(e.owner));
  if (!owner) return false;
  world_.runningRoutine = &e;
  e.h.resume();
  world_.runningRoutine = nullptr;
  if (e.h.promise().error) {
    auto err = e.h.promise().error;
    e.h.promise().error = nullptr;
    world_.Guard(*owner, "routine", [&] { std::rethrow_exception(err); });
    return false;
  }
  if (e.h.done() || e.dead) return false;
  Arm(e);
  return true;
}

Scheduler::RoutineEntry* Scheduler::FindRoutine(int id) {
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const RoutineEntry& e, int x) { return e.id < x; });
  return it != routines_.end() && it->id == id ? &*it : nullptr;
}

int Scheduler::Start(Behaviour& b, Routine r) {
  if (!r.Valid()) return 0;
  RoutineEntry e;
  e.id = nextRoutineId_++;
  e.owner = b.GetHandle();
  e.h = r.Release();
  // Runs now up to its first wait; an entry in the list only if it waits.
  routines_.push_back(e);
  routineIds_[KeyOf(e.owner)].push_back(e.id);
  RoutineEntry copy = routines_.back();
  bool alive = Resume(copy);
  // The list may have grown while the routine ran; find the entry again by id.
  RoutineEntry* at = FindRoutine(copy.id);
  if (!at) return 0;
  bool dead = at->dead;
  *at = copy;
  if (!alive || dead) {
    // Freed by the next reap; reaping here could shift entries that RunDue is walking.
    MarkDead(*at);
    return 0;
  }
  return copy.id;
}

void Scheduler::Stop(const Behaviour& b, int id) {
  auto it = routineIds_.find(KeyOf(b.GetHandle()));
  if (it == routineIds_.end()) return;
  for (int own : it->second)
    if (id == 0 || own == id)
      if (RoutineEntry* e = FindRoutine(own)) MarkDead(*e);
}

std::size_t Scheduler::LiveRoutines() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e.dead; }));
}

void Scheduler::RunDue() {
  const auto& t = world_.Time();
  while (!calls_.empty()) {
    const Call& top = calls_.front();
    const bool live = Live(top);
    // Anything scheduled this frame waits for the next one, and everything after it in the
    // queue is due no earlier. Cancelled calls go whenever they come up.
    if (live && (top.due > t.now + 1e-9 || top.frame >= t.frame)) break;
    std::pop_heap(calls_.begin(), calls_.end(), Later{});
    Call c = std::move(calls_.back());
    calls_.pop_back();
    if (!live) {
      --stale_;
      continue;
    }
    Retire(c);
    Object* target = ObjectTable::Resolve(c.target);
    if (!target) continue;  // destroyed: dropped
    if (!c.op) {
      if (auto* go = dynamic_cast<GameObject*>(target))
        world_.Destroy(*go, 0);
      else if (auto* comp = dynamic_cast<Component*>(target))
        world_.Destroy(*comp, 0);
      continue;
    }
    auto* b = static_cast<Behaviour*>(target);
    if (b->IsDestroying()) continue;
    world_.Guard(*b, c.op->name, [&] { c.op->invoke(*b, c.args); });
  }

  // Routines: those due now, woken in the order they were started (their ids). Any started
  // or re-armed during the walk were armed this frame and wait for the next.
  due_.clear();
  std::vector<Wake> frameWaits;
  frameWaits.swap(nextFrame_);
  for (const Wake& w : frameWaits) {
    const RoutineEntry* e = Waiting(w);
    if (!e) continue;
    if (e->frame >= t.frame)
      nextFrame_.push_back(w);
    else
      due_.push_back(w.id);
  }
  CollectDue(scaled_, t.now);
  CollectDue(real_, t.realNow);
  for (const Wake& w : deferred_) {
    auto& heap = FindRoutine(w.id)->wait.kind == Wait::Kind::Real ? real_ : scaled_;
    heap.push_back(w);
    std::push_heap(heap.begin(), heap.end(), std::greater<>{});
  }
  deferred_.clear();
  std::sort(due_.begin(), due_.end());
  due_.erase(std::unique(due_.begin(), due_.end()), due_.end());
  const std::vector<int> due = std::move(due_);
  due_.clear();
  for (int id : due) {
    RoutineEntry* at = FindRoutine(id);
    if (!at || at->dead) continue;  // stopped by one woken before it
    RoutineEntry e = *at;
    bool alive = Resume(e);
    // Resuming may have grown the list: find the entry again.
    at = FindRoutine(id);
    bool stopped = at->dead;
    *at = e;
    if (!alive || stopped) MarkDead(*at);
  }
  Reap();
}

void Scheduler::Reap(bool all) {
  if (dead_ == 0 || (!all && dead_ * 2 < routines_.size() && dead_ < 64)) return;
  dead_ = 0;
  auto keep = routines_.begin();
  for (auto it = routines_.begin(); it != routines_.end(); ++it) {
    bool running = world_.runningRoutine && world_.runningRoutine->id == it->id;
    if (it->dead && !running) {
      if (it->h) it->h.destroy();
      if (auto ids = routineIds_.find(KeyOf(it->owner)); ids != routineIds_.end()) {
        std::erase(ids->second, it->id);
        if (ids->second.empty()) routineIds_.erase(ids);
      }
      continue;
    }
    if (it->dead) ++dead_;  // still running: reaped next time
    if (keep != it) *keep = *it;
    ++keep;
  }
  routines_.erase(keep, routines_.end());
  // The wakes of reaped routines would stay queued for as long as they were to wait.
  if (nextFrame_.size() + scaled_.size() + real_.size() > 2 * routines_.size() + 64) Requeue();
}

void Scheduler::Clear() {
  calls_.clear();
  live_.clear();
  stale_ = 0;
  for (auto& e : routines_) MarkDead(e);
  Reap(true);
  Requeue();
  if (routines_.empty()) routineIds_.clear();
}

}  // namespace rw
