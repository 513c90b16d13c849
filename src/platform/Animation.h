#pragma once
// Animation of transforms by keyframed clips, in two kinds: the legacy component (clips by
// name, play, cross-fade, queue) and a small state machine driven by parameters. Clips live in
// the component's scene data; poses are sampled once a frame, after the GUI pass, in scaled
// time (a time scale of 0 holds every animation).
//
//   "clips": [ { "name": "Run", "wrapMode": "Loop", "curves": [
//       { "path": "Legs/Left", "property": "Rotation",
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [30, 0, 0] } ] } ] } ]
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace rw {

class Registry;

struct AnimKey {
  float time = 0;
  Vec3 value{0, 0, 0};
};

// What a curve moves: local position, local rotation (Euler degrees) or local scale.
enum class AnimProperty { Position, Rotation, Scale };

struct AnimCurve {
  std::string path;  // a child by name or path ("Arm/Hand"); "" is the animated object
  AnimProperty property = AnimProperty::Position;
  List<AnimKey> keys;  // in time order; values between keys are linear
};

// Default takes the component's wrap mode; Once stops at the end, ClampForever holds the last
// pose and keeps playing.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct AnimClip {
  std::string name;
  float length = 0;  // 0: the time of the last key
  WrapMode wrapMode = WrapMode::Default;
  List<AnimCurve> curves;
};

// Which transform each curve of a clip moves, kept between frames by the engine's sampler.
struct AnimBindings {
  // One per animated transform and property, shared by every clip that moves it.
  struct Slot {
    Transform* transform = nullptr;
    AnimProperty property = AnimProperty::Position;
    bool carriesCollider = false;  // a collider at or under the transform follows it
  };
  // Per curve of a bound clip: its slot (-1 where the path finds nothing), whether that slot
  // carries a collider, and the last Euler angles turned into a rotation (held poses skip the
  // trigonometry). Kept together: a sample reads them for every curve.
  struct Curve {
    int slot = -1;
    bool carriesCollider = false;
    Vec3 euler{NAN, NAN, NAN};
    Quat rotation{1, 0, 0, 0};
  };
  // A clip's curves are curves[first, first + count).
  struct Clip {
    const AnimClip* clip = nullptr;
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    bool distinct = true;  // no two of its curves move one slot
  };
  std::vector<Slot> slots;
  std::vector<Clip> clips;
  std::vector<Curve> curves;
  // The curves the last pose read lie in curves[usedFirst, usedEnd): what a look-ahead fetches.
  std::uint32_t usedFirst = 0;
  std::uint32_t usedEnd = 0;
  std::uint64_t epoch = 0;  // the model's tree stamp the clips were bound at
  // Read only when binding: after what a sample reads.
  std::map<std::string, Ref<Transform>, std::less<>> byPath;
};

class AnimationState {
 public:
  const std::string& Name() const { return name_; }
  float length = 0;
  float time = 0;   // seconds since it started, not wrapped
  float speed = 1;  // the playback speed of this state
  float weight = 0;
  WrapMode wrapMode = WrapMode::Once;
  bool IsPlaying() const { return enabled_; }
  // Time over length, wrapped as the state plays.
  float NormalizedTime() const;

 private:
  friend class Animation;
  friend class AnimSampler;
  int clip_ = -1;  // index into the component's clips
  bool enabled_ = false;
  float targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second towards the target; 0: none
  bool stopWhenFaded_ = false;
  // What length was last worked out from, so that a frame's sample need not scan every key.
  std::size_t lengthKeys_ = static_cast<std::size_t>(-1);
  float lengthField_ = 0;
  float lengthMade_ = 0;
  // The clip list's change count when length was last worked out in full from shared clips.
  std::uint64_t lengthChanges_ = static_cast<std::uint64_t>(-1);
  std::string name_;  // after what a sample reads, which it never needs
};

enum class QueueMode { CompleteOthers, PlayNow };

// The legacy kind: clips by name, played, cross-faded and queued on the object's children.
class Animation : public Behaviour {
 public:
  std::string clip;  // the default clip
  // Lists alike share their elements from OnCreate on, until one of them writes: a reference
  // into the list taken before OnCreate does not hold past it.
  SharedList<AnimClip> clips;
  bool playAutomatically = true;  // the default clip starts when the component is enabled
  WrapMode wrapMode = WrapMode::Default;

  // Plays the clip at full weight and stops the others (and the queue); a clip already
  // playing goes on from where it is. False, with a diagnostic, for an unknown name.
  bool Play();
  bool Play(std::string_view name);
  // Fades the clip in and every other clip out over the time, then stops them. A clip that
  // was not playing starts from its beginning.
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Starts the clip when every clip playing now has completed (reached its length once), or
  // at once when nothing plays or the mode is PlayNow.
  void PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const;
  bool IsPlaying(std::string_view name) const;
  // The state of a clip, or nullptr for an unknown name.
  AnimationState* State(std::string_view name);
  // The same; throws EngineError for an unknown name.
  AnimationState& operator[](std::string_view name);
  const std::vector<AnimationState>& States() const { return states_; }
  // The first playing clip with the most weight, or "".
  std::string Playing() const;

  // Moves the states on by seconds of scaled time and poses the transforms. Called by the
  // engine once a frame; when full is false only the transforms that carry colliders are
  // posed (the model is out of sight or far), the rest waiting for CompletePose or a full frame.
  void Sample(float seconds, bool full = true);
  // Poses what the last sample left out, as a full sample would have: for whoever reads the
  // whole figure (a ragdoll or a dead body taking its limbs' places).
  void CompletePose();
  // Asks for what a sample reads to be fetched ahead, so that a pass over many models overlaps
  // its waits on memory: stage 2 the component itself, 1 what it points to, 0 the posed
  // transforms. Changes nothing.
  void Prefetch(int stage) const;

  void OnCreate() override;
  void OnEnable() override;

 private:
  void SyncStates();
  void SyncState(AnimationState& s, bool exact = true);
  AnimationState* Find(std::string_view name, bool diagnose);
  void StartState(AnimationState& s);
  // Every write of a state's enabled flag goes here, so that the playing set stays in step.
  void SetPlaying(AnimationState& s, bool on);
  // The playing states, in list order, with f(state); each may stop itself, not another.
  template <class F>
  void EachPlaying(F&& f);
  // What a sample reads, in the order it reads it; the rest after.
  std::vector<AnimationState> states_;
  // Bit i for a playing states_[i], while there are few enough states to count by bits.
  std::uint64_t playing_ = 0;
  static constexpr std::size_t kPlayingBits = 64;
  // The clip list's change count when the states were last found in step with shared clips.
  std::uint64_t synced_ = static_cast<std::uint64_t>(-1);
  std::vector<std::string> queue_;
  struct Posed {
    int clip;
    float time;
    WrapMode wrap;
    float length;
    float weight;
  };
  std::vector<Posed> left_;  // the layers of a sample that posed only the collider bones
  std::uint32_t phase_ = NextPhase();  // spreads reduced frames over the models
  const Transform* parentSeen_ = nullptr;  // a look-ahead's hint only: never read through
  AnimBindings bindings_;
  std::size_t lastFound_ = 0;  // where the last lookup by name found its state
  friend class AnimDetail;
  static std::uint32_t NextPhase();
};

enum class AnimParamType { Int, Float, Bool, Trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Int;
  float value = 0;  // the current value (ints and bools as numbers)
};

struct AnimStateDef {
  std::string name;
  std::string clip;  // a clip of the animator's clips, or "" for a state that poses nothing
  float speed = 1;
};

enum class AnimCondition { Equals, NotEqual, Greater, Less, If, IfNot };

// From a state (or from any state when "from" is "" or "Any") to another when the parameter
// meets the condition; a trigger is used up by the transition it fires.
struct AnimTransition {
  std::string from;
  std::string to;
  std::string parameter;
  AnimCondition condition = AnimCondition::Equals;
  float threshold = 0;
  float duration = 0.25f;  // cross-fade seconds
};

// The state-machine kind, reduced: parameters by name, states playing one clip each, and
// transitions on parameter conditions, checked once a frame in list order.
class Animator : public Behaviour {
 public:
  List<AnimParam> parameters;
  List<AnimStateDef> states;
  List<AnimTransition> transitions;
  List<AnimClip> clips;
  std::string defaultState;  // "": the first state
  float speed = 1;

  // Unknown parameters are a diagnostic; they read as 0 and ignore writes.
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Jumps to a state now, from its beginning.
  void Play(std::string_view state);
  const std::string& CurrentState() const;
  float StateTime() const { return time_; }

  void Sample(float seconds);
  void OnEnable() override;

 private:
  AnimParam* Param(std::string_view name, const char* use) const;
  bool Holds(const AnimTransition& t) const;
  int StateIndex(std::string_view name) const;
  void Enter(int state, float fade);
  int current_ = -1;
  int previous_ = -1;
  float time_ = 0;
  float previousTime_ = 0;
  float fade_ = 1;      // weight of the current state
  float fadeRate_ = 0;  // per second
  AnimBindings bindings_;
};

}  // namespace rw
