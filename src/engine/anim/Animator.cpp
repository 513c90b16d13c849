/*
 * Runs a state machine over animation states and turns it into a pose. Setters only store a
 * parameter's value, with integers, bools and triggers kept as floats; the next Sample tests the
 * transitions against it, enters at most one new state, advances the clocks and hands one or two
 * weighted layers to AnimSampler::Apply. current_ and previous_ are indices into states, with -1
 * for none.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimSampler.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Numeric.h"

namespace rw {

// The first parameter of that name wins. The const is cast away so that setters and Sample can
// write through the same lookup. A null use keeps a miss silent, for the tests repeated on each
// Sample.
AnimParam* Animator::Param(std::string_view name, const char* use) const {
  for (const AnimParam& p : parameters)
    if (p.name == name) return const_cast<AnimParam*>(&p);
  if (use)
    Log::Diagnostic("Animator on '" + Owner().Name() + "' has no parameter '" + std::string(name) + "' to " + use);
  return nullptr;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (AnimParam* p = Param(name, "set")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  AnimParam* p = Param(name, "read");
  return p ? num::TruncToInt(p->value) : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (AnimParam* p = Param(name, "set")) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  AnimParam* p = Param(name, "read");
  return p ? p->value : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (AnimParam* p = Param(name, "set")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  AnimParam* p = Param(name, "read");
  return p && p->value != 0;
}
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

int Animator::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::CurrentState() const {
  static const std::string none;
  return current_ >= 0 && static_cast<std::size_t>(current_) < states.size() ? states[current_].name : none;
}

// With fade 0.25 the rate is 4, so the blend reaches 1 after a quarter second. With no fade, no
// earlier state or a re-entry of the same one it cuts: full weight at once and no previous state.
// Entering during a fade drops the older of the two states.
void Animator::Enter(int state, float fade) {
  previous_ = current_;
  previousTime_ = time_;
  current_ = state;
  time_ = 0;
  if (fade > 0 && previous_ >= 0 && previous_ != current_) {
    fade_ = 0;
    fadeRate_ = 1 / fade;
  } else {
    fade_ = 1;
    fadeRate_ = 0;
    previous_ = -1;
  }
}

void Animator::Play(std::string_view state) {
  int i = StateIndex(state);
  if (i < 0) {
    Log::Diagnostic("Animator on '" + Owner().Name() + "' has no state '" + std::string(state) + "'");
    return;
  }
  Enter(i, 0);
}

void Animator::OnEnable() {
  AnimSampler::SortKeys(clips);
  // A state already under way survives being enabled again.
  if (current_ >= 0 || states.empty()) return;
  int i = defaultState.empty() ? 0 : StateIndex(defaultState);
  Enter(i < 0 ? 0 : i, 0);
}

bool Animator::Holds(const AnimTransition& t) const {
  const AnimParam* p = Param(t.parameter, nullptr);
  // A missing parameter fails even NotEqual and IfNot.
  if (!p) return false;
  switch (t.condition) {
    case AnimCondition::Equals: return p->value == t.threshold;
    case AnimCondition::NotEqual: return p->value != t.threshold;
    case AnimCondition::Greater: return p->value > t.threshold;
    case AnimCondition::Less: return p->value < t.threshold;
    case AnimCondition::If: return p->value != 0;
    case AnimCondition::IfNot: return p->value == 0;
  }
  return false;
}

void Animator::Sample(float seconds) {
  if (states.empty()) return;
  if (current_ < 0 || static_cast<std::size_t>(current_) >= states.size()) OnEnable();
  // A NaN added to a clock would stay in it for good.
  if (!std::isfinite(seconds)) seconds = 0;
  for (const AnimTransition& t : transitions) {
    const bool fromAny = t.from.empty() || t.from == "Any";
    if (!fromAny && t.from != CurrentState()) continue;
    int to = StateIndex(t.to);
    // Without the check on current_, an "Any" transition would restart its own target on every
    // Sample while its condition held.
    if (to < 0 || (fromAny && to == current_) || !Holds(t)) continue;
    // Only the transition taken uses up a trigger; one that leads nowhere yet stays set.
    if (AnimParam* p = Param(t.parameter, nullptr); p && p->type == AnimParamType::Trigger) p->value = 0;
    Enter(to, t.duration);
    break;
  }
  const AnimStateDef& cur = states[static_cast<std::size_t>(current_)];
  time_ += seconds * speed * cur.speed;
  if (previous_ >= 0) previousTime_ += seconds * speed * states[static_cast<std::size_t>(previous_)].speed;
  if (fadeRate_ > 0) {
    // The fade counts plain seconds, so the speed factors do not change its length.
    fade_ = std::min(1.0f, fade_ + fadeRate_ * seconds);
    if (fade_ >= 1) {
      fadeRate_ = 0;
      previous_ = -1;
    }
  }
  auto layer = [&](int state, float time, float weight) -> AnimSampler::Layer {
    const AnimStateDef& def = states[static_cast<std::size_t>(state)];
    for (const AnimClip& c : clips) {
      if (c.name != def.clip) continue;
      // A state holds its last pose unless its clip loops.
      WrapMode wrap = c.wrapMode == WrapMode::Loop || c.wrapMode == WrapMode::PingPong ? c.wrapMode : WrapMode::ClampForever;
      return {&c, time, wrap, AnimSampler::ClipLength(c), weight};
    }
    return {};
  };
  std::vector<AnimSampler::Layer> layers;
  // The weights add up to 1: at fade_ 0.25 the old state gets 0.75 and the new one 0.25.
  if (previous_ >= 0) layers.push_back(layer(previous_, previousTime_, 1 - fade_));
  layers.push_back(layer(current_, time_, fade_));
  AnimSampler::Apply(GetTransform(), layers, bindings_);
}

}  // namespace rw
