/*
 * Turns keyframed curves into local positions, rotations and scales of the transforms under a
 * root. Apply binds each curve's path to a slot, which stands for one property of one transform,
 * adds the layers' weighted values into a sum per slot and then writes the sums out. What was
 * bound stays in the caller's Bindings until the root's tree stamp changes. Evaluate searches by
 * time, so SortKeys has to run on the clips first.
 */
#include "engine/anim/AnimSampler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace rw {

void AnimSampler::SortKeys(List<AnimClip>& clips) {
  for (AnimClip& c : clips)
    for (AnimCurve& curve : c.curves)
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
}

void AnimSampler::SortKeys(SharedList<AnimClip>& clips) {
  // A NaN time makes order a matter of which pairs the sort compares: leave those to the sort.
  const auto inOrder = [](const AnimCurve& curve) {
    for (std::size_t i = 0; i < curve.keys.size(); ++i) {
      const float t = curve.keys[static_cast<long long>(i)].time;
      if (std::isnan(t) || (i > 0 && t < curve.keys[static_cast<long long>(i - 1)].time)) return false;
    }
    return true;
  };
  for (const AnimClip& c : clips.Items())
    for (const AnimCurve& curve : c.curves)
      if (!inOrder(curve)) {
        // Edit may put new elements in place of those being walked, and one call sorts every clip,
        // so the scan must end here.
        SortKeys(clips.Edit());
        return;
      }
}

float AnimSampler::ClipLength(const AnimClip& clip) {
  if (clip.length > 0 && std::isfinite(clip.length)) return clip.length;
  float last = 0;
  for (const AnimCurve& c : clip.curves)
    for (const AnimKey& k : c.keys)
      if (std::isfinite(k.time)) last = std::max(last, k.time);
  return last;
}

float AnimSampler::WrapTime(float time, float length, WrapMode mode) {
  if (!std::isfinite(time) || length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: {
      float t = std::fmod(time, length);
      // fmod keeps the sign of the time: with length 2, a time of -0.5 stays -0.5 and becomes 1.5
      // here.
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(time, 2 * length);
      if (t < 0) t += 2 * length;
      // One round is there and back: with length 2, time 3 lies on the way back and shows 4 - 3 =
      // 1.
      return t > length ? 2 * length - t : t;
    }
    default: return std::clamp(time, 0.0f, length);
  }
}

Vec3 AnimSampler::Evaluate(const AnimCurve& curve, float time) {
  const auto& keys = curve.keys;
  if (keys.empty()) return {0, 0, 0};
  // Past these two tests a finite time lies strictly between the first and last key, so the search
  // below finds a key that has another before it.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  float span = b.time - a.time;
  float f = span > 0 ? (time - a.time) / span : 1;
  return glm::mix(a.value, b.value, f);
}

namespace {

struct Sum {
  std::uint64_t call = 0;  // the Apply call that last started this slot
  float weight = 0;
  Vec3 value{0, 0, 0};
  // All zeros rather than the identity, so the first curve adds nothing but itself and, with a dot
  // product of 0, keeps its sign.
  Quat rotation{0, 0, 0, 0};
};

Transform* Bind(Transform& root, const std::string& path, AnimSampler::Bindings& bindings) {
  if (path.empty()) return &root;
  auto it = bindings.byPath.find(path);
  if (it != bindings.byPath.end()) {
    // byPath outlives the clearing in Apply, so a remembered transform counts only while it still
    // exists under this root.
    if (Transform* t = it->second.Get(); t && t->IsChildOf(root)) return t;
  }
  Transform* t = root.Find(path);
  bindings.byPath[path] = t;
  return t;
}

// Searches the whole subtree, because moving a transform also moves the colliders of its
// descendants.
bool CarriesCollider(const Transform& t) {
  if (t.Owner().GetComponent<Collider>()) return true;
  for (const Transform* c : t.Children())
    if (CarriesCollider(*c)) return true;
  return false;
}

// Curves of different clips that move the same property of the same transform get the same slot,
// which is what lets Apply mix them.
int SlotOf(Transform* t, AnimProperty property, AnimSampler::Bindings& bindings) {
  if (!t) return -1;
  for (std::size_t i = 0; i < bindings.slots.size(); ++i)
    if (bindings.slots[i].transform == t && bindings.slots[i].property == property) return static_cast<int>(i);
  bindings.slots.push_back({t, property, CarriesCollider(*t)});
  return static_cast<int>(bindings.slots.size() - 1);
}

// The clip's curve slots, bound once for each clip.
const AnimSampler::Bindings::Clip& Slots(Transform& root, const AnimClip& clip, AnimSampler::Bindings& bindings) {
  const auto n = static_cast<std::uint32_t>(clip.curves.Count());
  for (const auto& c : bindings.clips)
    if (c.clip == &clip && c.count == n) return c;
  // A clip's curves take one unbroken run in clip order, so Apply can walk the clip and its
  // bindings in step: first 5 and count 3 mean entries 5 to 7.
  const auto first = static_cast<std::uint32_t>(bindings.curves.size());
  bool distinct = true;
  for (const AnimCurve& curve : clip.curves) {
    AnimSampler::Bindings::Curve c;
    c.slot = SlotOf(Bind(root, curve.path, bindings), curve.property, bindings);
    c.carriesCollider = c.slot >= 0 && bindings.slots[static_cast<std::size_t>(c.slot)].carriesCollider;
    for (std::size_t i = first; c.slot >= 0 && i < bindings.curves.size(); ++i) distinct = distinct && bindings.curves[i].slot != c.slot;
    bindings.curves.push_back(c);
  }
  bindings.clips.push_back({&clip, n, first, distinct});
  return bindings.clips.back();
}

// Colliders and Rest split the curves with no overlap, so a call for one followed by a call for
// the other covers what All does.
bool Skipped(const AnimSampler::Bindings::Curve& b, AnimSampler::Part part) {
  return part == AnimSampler::Part::Colliders ? !b.carriesCollider : part == AnimSampler::Part::Rest && b.carriesCollider;
}

// Adds one curve's value at t, at the layer's weight, into its slot's sum.
void Add(const AnimCurve& curve, AnimSampler::Bindings::Curve& b, float t, float weight, Sum& sum) {
  Vec3 v = AnimSampler::Evaluate(curve, t);
  sum.weight += weight;
  if (curve.property == AnimProperty::Rotation) {
    if (!(b.euler == v)) {
      b.euler = v;
      b.rotation = math::FromEuler(v);
    }
    Quat q = b.rotation;
    // Keep every contribution in one hemisphere so that the mix takes the short way.
    if (glm::dot(sum.rotation, q) < 0) q = -q;
    sum.rotation = sum.rotation + q * weight;
  } else {
    sum.value += v * weight;
  }
}

// Poses the slot's transform from its sum, mixing with its current value under full weight.
void Put(const AnimSampler::Bindings::Slot& s, const Sum& x) {
  const float w = x.weight;
  if (s.property == AnimProperty::Rotation) {
    float len = glm::length(x.rotation);
    if (len <= 0) return;
    Quat q = x.rotation / len;
    s.transform->SetLocalRotation(w >= 1 ? q : math::Lerp(s.transform->LocalRotation(), q, w));
    return;
  }
  // Dividing by the weight gives the mean: values 0 and 4 at weights 1 and 3 sum to 12, and 12 / 4
  // = 3. Apply lets in only weights above 0, so w is not zero here.
  Vec3 v = x.value / w;
  if (s.property == AnimProperty::Position)
    s.transform->SetLocalPosition(w >= 1 ? v : glm::mix(s.transform->LocalPosition(), v, w));
  else
    s.transform->SetLocalScale(w >= 1 ? v : glm::mix(s.transform->LocalScale(), v, w));
}

}  // namespace

void AnimSampler::Apply(Transform& root, const std::vector<Layer>& layers, Bindings& bindings, Part part) {
  // Kept between calls: every animated model comes here each frame.
  static thread_local std::vector<Sum> sums;
  static thread_local std::vector<int> order;  // slots in the order their first curve came
  static thread_local std::uint64_t calls = 0;
  order.clear();
  // A sum whose stamp is not this number is left over from another call, perhaps for another
  // model, and is reset at first use; nothing has to be cleared up front.
  const std::uint64_t call = ++calls;
  // Looked up again after a change under the model only; a clip list that moved leaves
  // entries nobody asks for: start over rather than grow.
  if (bindings.epoch != root.TreeStamp() || bindings.clips.size() > 64) {
    bindings.clips.clear();
    bindings.slots.clear();
    bindings.curves.clear();
    bindings.epoch = root.TreeStamp();
  }
  // One clip whose curves move one slot each (the usual frame): each curve's sum is its own
  // value, so it is posed at once, by the same sums, without gathering.
  const Layer* only = nullptr;
  int weighed = 0;
  for (const Layer& layer : layers)
    if (layer.clip && layer.weight > 0) {
      only = &layer;
      ++weighed;
    }
  if (weighed == 1) {
    const Bindings::Clip bound = Slots(root, *only->clip, bindings);
    if (bound.distinct) {
      bindings.usedFirst = bound.first;
      bindings.usedEnd = bound.first + bound.count;
      const float t = WrapTime(only->time, only->length, only->wrap);
      Bindings::Curve* c = bindings.curves.data() + bound.first;
      for (const AnimCurve& curve : only->clip->curves) {
        Bindings::Curve& b = *c++;
        if (curve.keys.empty() || b.slot < 0 || Skipped(b, part)) continue;
        Sum sum;
        Add(curve, b, t, only->weight, sum);
        Put(bindings.slots[static_cast<std::size_t>(b.slot)], sum);
      }
      return;
    }
  }
  auto usedFirst = static_cast<std::uint32_t>(-1), usedEnd = 0u;
  for (const Layer& layer : layers) {
    if (!layer.clip || !(layer.weight > 0)) continue;
    const float t = WrapTime(layer.time, layer.length, layer.wrap);
    const Bindings::Clip bound = Slots(root, *layer.clip, bindings);
    if (sums.size() < bindings.slots.size()) sums.resize(bindings.slots.size());
    // Taken after Slots, which may grow the curve list and move it.
    Bindings::Curve* c = bindings.curves.data() + bound.first;
    usedFirst = std::min(usedFirst, bound.first);
    usedEnd = std::max(usedEnd, bound.first + bound.count);
    for (const AnimCurve& curve : layer.clip->curves) {
      Bindings::Curve& b = *c++;
      const int slot = b.slot;
      if (curve.keys.empty() || slot < 0) continue;
      if (Skipped(b, part)) continue;
      Sum& sum = sums[static_cast<std::size_t>(slot)];
      if (sum.call != call) {
        order.push_back(slot);
        sum = Sum{};
        sum.call = call;
      }
      Add(curve, b, t, layer.weight, sum);
    }
  }
  // With no layer to pose, usedFirst is still the largest value and usedEnd is 0; the smaller of
  // the two makes the range empty.
  bindings.usedFirst = std::min(usedFirst, usedEnd);
  bindings.usedEnd = usedEnd;
  // Only now, with the layers all added: under full weight Put mixes with the transform's current
  // value, which a partial write would already have changed.
  for (int slot : order) Put(bindings.slots[static_cast<std::size_t>(slot)], sums[static_cast<std::size_t>(slot)]);
}

}  // namespace rw
