#include "engine/anim/AnimSampler.h"

#include <algorithm>
#include <cmath>

namespace rw {

void AnimSampler::SortKeys(List<AnimClip>& clips) {
  for (AnimClip& c : clips)
    for (AnimCurve& curve : c.curves)
      std::stable_sort(curve.keys.begin(), curve.keys.end(),
                       [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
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
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(time, 2 * length);
      if (t < 0) t += 2 * length;
      return t > length ? 2 * length - t : t;
    }
    default: return std::clamp(time, 0.0f, length);
  }
}

Vec3 AnimSampler::Evaluate(const AnimCurve& curve, float time) {
  const auto& keys = curve.keys;
  if (keys.empty()) return {0, 0, 0};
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

struct Target {
  Transform* transform;
  AnimProperty property;
  float weight = 0;
  Vec3 sum{0, 0, 0};
  Quat rotation{0, 0, 0, 0};
};

Transform* Bind(Transform& root, const std::string& path, AnimSampler::Bindings& bindings) {
  if (path.empty()) return &root;
  auto it = bindings.byPath.find(path);
  if (it != bindings.byPath.end()) {
    if (Transform* t = it->second.Get(); t && t->IsChildOf(root)) return t;
  }
  Transform* t = root.Find(path);
  bindings.byPath[path] = t;
  return t;
}

// The clip's curve targets, looked up again only when the hierarchy or the clip changed.
const std::vector<Transform*>& Targets(Transform& root, const AnimClip& clip, AnimSampler::Bindings& bindings) {
  if (bindings.epoch != Transform::HierarchyEpoch()) {
    bindings.clips.clear();
    bindings.epoch = Transform::HierarchyEpoch();
  }
  const std::size_t n = static_cast<std::size_t>(clip.curves.Count());
  for (auto& c : bindings.clips)
    if (c.clip == &clip && c.curves == n) return c.targets;
  AnimSampler::Bindings::Clip c;
  c.clip = &clip;
  c.curves = n;
  for (const AnimCurve& curve : clip.curves) c.targets.push_back(Bind(root, curve.path, bindings));
  // A clip list that moved leaves entries nobody asks for: start over rather than grow.
  if (bindings.clips.size() > 64) bindings.clips.clear();
  bindings.clips.push_back(std::move(c));
  return bindings.clips.back().targets;
}

}  // namespace

void AnimSampler::Apply(Transform& root, const std::vector<Layer>& layers, Bindings& bindings) {
  // Kept between calls: every animated model comes here each frame.
  static thread_local std::vector<Target> targets;
  targets.clear();
  for (const Layer& layer : layers) {
    if (!layer.clip || !(layer.weight > 0)) continue;
    const float t = WrapTime(layer.time, layer.length, layer.wrap);
    const std::vector<Transform*>& bound = Targets(root, *layer.clip, bindings);
    std::size_t index = 0;
    for (const AnimCurve& curve : layer.clip->curves) {
      Transform* tr = bound[index++];
      if (curve.keys.empty() || !tr) continue;
      auto it = std::find_if(targets.begin(), targets.end(),
                             [&](const Target& x) { return x.transform == tr && x.property == curve.property; });
      if (it == targets.end()) {
        targets.push_back({tr, curve.property});
        it = targets.end() - 1;
      }
      Vec3 v = Evaluate(curve, t);
      it->weight += layer.weight;
      if (curve.property == AnimProperty::Rotation) {
        Quat q = math::FromEuler(v);
        // Keep every contribution in one hemisphere so that the mix takes the short way.
        if (glm::dot(it->rotation, q) < 0) q = -q;
        it->rotation = it->rotation + q * layer.weight;
      } else {
        it->sum += v * layer.weight;
      }
    }
  }
  for (const Target& x : targets) {
    const float w = x.weight;
    if (x.property == AnimProperty::Rotation) {
      float len = glm::length(x.rotation);
      if (len <= 0) continue;
      Quat q = x.rotation / len;
      x.transform->SetLocalRotation(w >= 1 ? q : math::Lerp(x.transform->LocalRotation(), q, w));
      continue;
    }
    Vec3 v = x.sum / w;
    if (x.property == AnimProperty::Position)
      x.transform->SetLocalPosition(w >= 1 ? v : glm::mix(x.transform->LocalPosition(), v, w));
    else
      x.transform->SetLocalScale(w >= 1 ? v : glm::mix(x.transform->LocalScale(), v, w));
  }
}

}  // namespace rw
