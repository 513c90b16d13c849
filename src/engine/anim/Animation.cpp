/*
 * Keeps one playback state per clip, moves the time and weight of the playing ones forward, and
 * hands them to AnimSampler::Apply as layers. Play, CrossFade and Stop change only the states; the
 * transforms follow at the next Sample. SyncStates has to run before a state is used, because
 * states and clips are matched by index. The bits of playing_ mirror the enabled flags and change
 * together with them in SetPlaying. A sample that is not full poses only the transforms that carry
 * colliders and leaves its layers in left_, from which CompletePose does the rest.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/anim/AnimSampler.h"
#include "engine/anim/ClipShare.h"
#include "platform/Errors.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefetch.h"

namespace rw {

float AnimationState::NormalizedTime() const {
  return length > 0 ? AnimSampler::WrapTime(time, length, wrapMode) / length : 0;
}

void Animation::SyncStates() {
  const bool shared = clips.Frozen();
  // Only a frozen list is trusted by its change count; any other has its names compared at every
  // call.
  if (shared && synced_ == clips.Changes()) return;
  const List<AnimClip>& items = clips.Items();
  bool same = states_.size() == items.size();
  for (std::size_t i = 0; same && i < items.size(); ++i) same = states_[i].name_ == items[static_cast<long long>(i)].name;
  if (same) {
    synced_ = shared ? clips.Changes() : static_cast<std::uint64_t>(-1);
    return;
  }
  // States are carried over by name, so a clip that moved in the list keeps its time, weight and
  // fade. Pointers that Find gave out earlier end here.
  std::vector<AnimationState> old = std::move(states_);
  states_.clear();
  AnimSampler::SortKeys(clips);
  const List<AnimClip>& sorted = clips.Items();
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const AnimClip& c = sorted[static_cast<long long>(i)];
    AnimationState s;
    auto was = std::find_if(old.begin(), old.end(), [&](const AnimationState& o) { return o.name_ == c.name; });
    if (was != old.end()) s = *was;
    s.name_ = c.name;
    s.clip_ = static_cast<int>(i);
    states_.push_back(s);
  }
  for (AnimationState& s : states_) SyncState(s);
  // A bit's place is the state's index, which the rebuild may have changed.
  playing_ = 0;
  for (AnimationState& s : states_)
    if (s.enabled_) SetPlaying(s, true);
  synced_ = clips.Frozen() ? clips.Changes() : static_cast<std::uint64_t>(-1);
}

void Animation::SetPlaying(AnimationState& s, bool on) {
  s.enabled_ = on;
  // The index comes from the address, so s must be an element of states_ and not a copy; the third
  // state has index 2 and bit value 4.
  const auto i = static_cast<std::size_t>(&s - states_.data());
  if (i >= kPlayingBits) return;
  const std::uint64_t bit = std::uint64_t{1} << i;
  playing_ = on ? playing_ | bit : playing_ & ~bit;
}

// Visits only the playing states (a figure has a few of many): their lines alone are read.
template <class F>
void Animation::EachPlaying(F&& f) {
  if (states_.size() > kPlayingBits) {
    for (AnimationState& s : states_)
      if (s.enabled_) f(s);
    return;
  }
  // Each round drops the lowest set bit: binary 1010 visits states 1 and 3. The loop runs on a
  // copy of the bits, so f may stop a state on the way, as Sample does.
  for (std::uint64_t left = playing_; left; left &= left - 1) f(states_[static_cast<std::size_t>(std::countr_zero(left))]);
}

// A clip's length and wrap mode may change under its state: read again where the state is used
// (a lookup, or a sample while it plays) rather than for every clip at every call.
void Animation::SyncState(AnimationState& s, bool exact) {
  const AnimClip& c = clips.Items()[s.clip_];
  // Shared clips unchanged since the length was worked out in full from them give it again.
  const bool shared = clips.Frozen();
  if (!(shared && s.lengthChanges_ == clips.Changes() && s.length == s.lengthMade_)) {
    std::size_t keys = 0;
    for (const AnimCurve& curve : c.curves) keys += curve.keys.size();
    // A sample trusts the length while the clip's key count, its own length and the state's
    // length stand; a lookup by name always works it out again.
    if (exact || keys != s.lengthKeys_ || !(c.length == s.lengthField_) || !(s.length == s.lengthMade_)) {
      s.length = AnimSampler::ClipLength(c);
      s.lengthKeys_ = keys;
      s.lengthField_ = c.length;
      s.lengthMade_ = s.length;
      s.lengthChanges_ = shared ? clips.Changes() : static_cast<std::uint64_t>(-1);
    } else {
      s.lengthChanges_ = static_cast<std::uint64_t>(-1);
    }
  }
  s.wrapMode = c.wrapMode != WrapMode::Default ? c.wrapMode : wrapMode != WrapMode::Default ? wrapMode : WrapMode::Once;
}

AnimationState* Animation::Find(std::string_view name, bool diagnose) {
  // May rebuild the states, so lastFound_ can be out of range or stand for another clip; the test
  // below checks both.
  SyncStates();
  // Callers ask for one clip several times running (is it there, then fade to it).
  if (lastFound_ < states_.size() && states_[lastFound_].name_ == name) {
    SyncState(states_[lastFound_]);
    return &states_[lastFound_];
  }
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name_ == name) {
      lastFound_ = i;
      SyncState(states_[i]);
      return &states_[i];
    }
  if (diagnose)
    Log::Diagnostic("Animation on '" + Owner().Name() + "' has no clip '" + std::string(name) + "'");
  return nullptr;
}

void Animation::StartState(AnimationState& s) {
  s.time = 0;
  SetPlaying(s, true);
}

bool Animation::Play() {
  if (clip.empty()) {
    Log::Diagnostic("Animation on '" + Owner().Name() + "' has no default clip to play");
    return false;
  }
  return Play(clip);
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = Find(name, true);
  if (!target) return false;
  for (AnimationState& s : states_) {
    if (&s == target) continue;
    SetPlaying(s, false);
    s.weight = 0;
    s.fadeRate_ = 0;
  }
  // A clip that already plays keeps its time, so calling Play every frame does not restart it.
  if (!target->enabled_) StartState(*target);
  target->weight = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  target->stopWhenFaded_ = false;
  queue_.clear();
  return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
  if (!(fadeLength > 0)) {
    Play(name);
    return;
  }
  AnimationState* target = Find(name, true);
  if (!target) return;
  if (!target->enabled_) {
    StartState(*target);
    target->weight = 0;
  }
  // Weight per second: a fade of 0.5 s gives 2, so the target takes 0.5 s from 0 to 1, while
  // another state at 0.4 is out after 0.2 s.
  const float rate = 1 / fadeLength;
  for (AnimationState& s : states_) {
    if (&s == target || !s.enabled_) continue;
    s.targetWeight_ = 0;
    s.fadeRate_ = rate;
    s.stopWhenFaded_ = true;
  }
  target->targetWeight_ = 1;
  target->stopWhenFaded_ = false;
  target->fadeRate_ = target->weight < 1 ? rate : 0;
  queue_.clear();
}

void Animation::PlayQueued(std::string_view name, QueueMode mode) {
  if (!Find(name, true)) return;
  if (mode == QueueMode::PlayNow || !IsPlaying()) {
    Play(name);
    return;
  }
  // The name waits here until Sample finds the playing states past their ends.
  queue_.emplace_back(name);
}

void Animation::Stop() {
  for (AnimationState& s : states_) {
    SetPlaying(s, false);
    s.weight = 0;
    s.fadeRate_ = 0;
  }
  queue_.clear();
}

// The queue stays, so if nothing else plays, the next Sample starts the next queued clip.
void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name, false)) {
    SetPlaying(*s, false);
    s->weight = 0;
    s->fadeRate_ = 0;
  }
}

bool Animation::IsPlaying() const {
  if (states_.size() <= kPlayingBits) return playing_ != 0;
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled_; });
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const AnimationState& s : states_)
    if (s.name_ == name) return s.enabled_;
  return false;
}

AnimationState* Animation::State(std::string_view name) { return Find(name, false); }

AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = Find(name, false)) return *s;
  throw EngineError("Animation on '" + Owner().Name() + "' has no clip '" + std::string(name) + "'");
}

std::string Animation::Playing() const {
  const AnimationState* best = nullptr;
  for (const AnimationState& s : states_)
    if (s.enabled_ && (!best || s.weight > best->weight)) best = &s;
  return best ? best->name_ : "";
}

void Animation::OnCreate() {
  // In the order the first sample would put them, so that lists alike stay alike.
  AnimSampler::SortKeys(clips);
  ClipShare::Intern(clips);
}

void Animation::OnEnable() {
  // A clip started before enabling is not replaced, and the quiet Find keeps a missing default
  // clip from being reported.
  if (playAutomatically && !clip.empty() && !IsPlaying() && Find(clip, false)) Play(clip);
}

void Animation::Sample(float seconds, bool full) {
  parentSeen_ = GetTransform().Parent();
  SyncStates();
  if (!std::isfinite(seconds)) seconds = 0;
  // Scratch kept between calls: every animated model comes here each frame.
  static thread_local std::vector<AnimationState*> finished;
  static thread_local std::vector<AnimSampler::Layer> layers;
  finished.clear();
  EachPlaying([&](AnimationState& s) {
    SyncState(s, false);
    s.time += seconds * s.speed;
    if (s.fadeRate_ > 0) {
      float step = s.fadeRate_ * seconds;
      if (s.weight < s.targetWeight_)
        s.weight = std::min(s.targetWeight_, s.weight + step);
      else
        s.weight = std::max(s.targetWeight_, s.weight - step);
      // min and max land exactly on the target, so equality can be tested: at rate 2 and 0.1 s, a
      // weight of 0.9 goes to 1, not 1.1.
      if (s.weight == s.targetWeight_) {
        s.fadeRate_ = 0;
        if (s.targetWeight_ == 0 && s.stopWhenFaded_) SetPlaying(s, false);
      }
    }
    // Played backwards, a clip ends at time 0.
    const bool pastEnd = s.speed >= 0 ? s.time >= s.length : s.time <= 0;
    if (s.wrapMode == WrapMode::Once && pastEnd && s.enabled_) finished.push_back(&s);
  });
  auto pose = [&] {
    layers.clear();
    left_.clear();
    // The finished states still play until after this pose.
    EachPlaying([&](AnimationState& s) {
      layers.push_back({&clips.Items()[s.clip_], s.time, s.wrapMode, s.length, s.weight});
      // Holds the clip's index and plain values, not a pointer, so CompletePose can still check it
      // if the clips have changed by then.
      if (!full) left_.push_back({s.clip_, s.time, s.wrapMode, s.length, s.weight});
    });
    AnimSampler::Apply(GetTransform(), layers, bindings_, full ? AnimSampler::Part::All : AnimSampler::Part::Colliders);
  };
  pose();
  for (AnimationState* s : finished) {
    SetPlaying(*s, false);
    s->weight = 0;
  }
  if (queue_.empty()) return;
  bool othersDone = true;
  // Times are unwrapped, so a loop of length 2 counts as done from time 2 on, and a queued clip
  // need not wait for it to stop. With nothing playing, the queue moves on at once.
  EachPlaying([&](const AnimationState& s) { othersDone = othersDone && (s.speed >= 0 ? s.time >= s.length : s.time <= 0); });
  if (!othersDone) return;
  std::string next = queue_.front();
  queue_.erase(queue_.begin());
  // Play clears the queue, so the rest is moved out first and put back after.
  auto rest = std::move(queue_);
  if (Play(next)) {
    queue_ = std::move(rest);
    finished.clear();
    // Posed again in the same call, so the new clip shows from its start without waiting for the
    // next sample.
    pose();
  }
}

// Hands out 0, 1, 2 and so on. AnimDetail::Full tests (frame + phase) % every, so with one frame
// in four, phases 0 to 3 get their full poses on four different frames.
std::uint32_t Animation::NextPhase() {
  static std::uint32_t next = 0;
  return next++;
}

// Stage 2 fetches the object itself, stage 1 what its fields point to, and the last the transforms
// named in the slots, so each stage reads memory that the higher-numbered one asked for.
void Animation::Prefetch(int stage) const {
  switch (stage) {
    case 2: PrefetchLines(this, sizeof(*this)); return;
    case 1: {
      PrefetchLines(&Owner(), sizeof(GameObject));
      if (states_.size() <= kPlayingBits) {
        for (std::uint64_t left = playing_; left; left &= left - 1)
          PrefetchLines(&states_[static_cast<std::size_t>(std::countr_zero(left))], sizeof(AnimationState));
      } else {
        PrefetchLines(states_.data(), states_.size() * sizeof(AnimationState));
      }
      PrefetchLines(bindings_.clips.data(), bindings_.clips.size() * sizeof(AnimBindings::Clip));
      // Only the curves the last sample read: the bound clips that are not playing stay out.
      const std::size_t first = std::min<std::size_t>(bindings_.usedFirst, bindings_.curves.size());
      const std::size_t end = std::min<std::size_t>(bindings_.usedEnd, bindings_.curves.size());
      if (first < end) PrefetchLines(bindings_.curves.data() + first, (end - first) * sizeof(AnimBindings::Curve));
      PrefetchLines(bindings_.slots.data(), bindings_.slots.size() * sizeof(AnimBindings::Slot));
      // The parent a sample last saw, whose pose the view test reads: a hint, maybe stale.
      if (parentSeen_) Transform::Prefetch(reinterpret_cast<std::uintptr_t>(parentSeen_));
      return;
    }
    default:
      PrefetchLines(&GetTransform(), sizeof(Transform));
      // A pose write touches only the line of the local pose.
      for (const AnimBindings::Slot& s : bindings_.slots) Transform::PrefetchLocal(s.transform);
  }
}

void Animation::CompletePose() {
  if (left_.empty()) return;
  std::vector<AnimSampler::Layer> layers;
  // The clip list may have become shorter since the sample; an index past its end is left out.
  for (const Posed& p : left_)
    if (p.clip >= 0 && static_cast<std::size_t>(p.clip) < clips.size())
      layers.push_back({&clips.Items()[p.clip], p.time, p.wrap, p.length, p.weight});
  left_.clear();
  // Uses the times and weights kept by the sample, so both halves of the pose show the same
  // moment.
  AnimSampler::Apply(GetTransform(), layers, bindings_, AnimSampler::Part::Rest);
}

}  // namespace rw
