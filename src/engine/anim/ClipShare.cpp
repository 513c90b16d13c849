/*
 * Finds clip lists with equal contents through a table from content hash to a watch on a live
 * list. Intern hashes the list, compares it in full with those under the same hash, then either
 * shares a match or offers its own elements. The watches can expire, so dead entries are dropped
 * both during lookup and by a periodic sweep.
 */
#include "engine/anim/ClipShare.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace rw {

namespace {

// Comparing bits tells 0.0 from -0.0 and lets a NaN match itself, which == would not. Hash and
// comparison must both use it, or lists found alike could hash apart.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct Hasher {
  std::size_t h = 1469598103934665603ull;
  void Add(std::size_t v) { h = (h ^ v) * 1099511628211ull; }
  void Add(float f) { Add(static_cast<std::size_t>(Bits(f))); }
  void Add(Vec3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
  void Add(const std::string& s) { Add(std::hash<std::string>{}(s)); }
};

// Hash only what Same compares: a further field would give alike lists different hashes, and they
// would never meet. The counts mark where each nested list ends.
std::size_t HashOf(const List<AnimClip>& clips) {
  Hasher x;
  x.Add(clips.size());
  for (const AnimClip& c : clips) {
    x.Add(c.name);
    x.Add(c.length);
    x.Add(static_cast<std::size_t>(c.wrapMode));
    x.Add(c.curves.size());
    for (const AnimCurve& curve : c.curves) {
      x.Add(curve.path);
      x.Add(static_cast<std::size_t>(curve.property));
      x.Add(curve.keys.size());
      for (const AnimKey& k : curve.keys) {
        x.Add(k.time);
        x.Add(k.value);
      }
    }
  }
  return x.h;
}

bool SameBits(Vec3 a, Vec3 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z); }

using Table = std::unordered_multimap<std::size_t, SharedList<AnimClip>::Watch>;

// A multimap, since unlike lists may collide on one hash.
Table& Lists() {
  static Table table;
  return table;
}

// Lists that are gone leave their entries behind: sweep them now and then.
void Sweep(Table& t) {
  static std::size_t next = 64;
  if (t.size() < next) return;
  for (auto it = t.begin(); it != t.end();) it = it->second.expired() ? t.erase(it) : std::next(it);
  // If 40 entries survive, the next sweep waits for 80; if 20 do, for the minimum of 64.
  next = std::max<std::size_t>(64, t.size() * 2);
}

}  // namespace

bool ClipShare::Same(const List<AnimClip>& a, const List<AnimClip>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const AnimClip& x = a[static_cast<long long>(i)];
    const AnimClip& y = b[static_cast<long long>(i)];
    if (x.name != y.name || Bits(x.length) != Bits(y.length) || x.wrapMode != y.wrapMode ||
        x.curves.size() != y.curves.size())
      return false;
    for (std::size_t j = 0; j < x.curves.size(); ++j) {
      const AnimCurve& p = x.curves[static_cast<long long>(j)];
      const AnimCurve& q = y.curves[static_cast<long long>(j)];
      if (p.path != q.path || p.property != q.property || p.keys.size() != q.keys.size()) return false;
      for (std::size_t k = 0; k < p.keys.size(); ++k) {
        const AnimKey& m = p.keys[static_cast<long long>(k)];
        const AnimKey& n = q.keys[static_cast<long long>(k)];
        if (Bits(m.time) != Bits(n.time) || !SameBits(m.value, n.value)) return false;
      }
    }
  }
  return true;
}

void ClipShare::Intern(SharedList<AnimClip>& clips) {
  if (clips.empty() || clips.Frozen()) return;
  Table& t = Lists();
  Sweep(t);
  const std::size_t h = HashOf(clips.Items());
  auto [from, to] = t.equal_range(h);
  for (auto it = from; it != to;) {
    // Holding the lock result keeps the matched list alive until ShareWith is done.
    std::shared_ptr<const List<AnimClip>> other = it->second.lock();
    if (!other) {
      it = t.erase(it);
      continue;
    }
    if (Same(*other, clips.Items())) {
      clips.ShareWith(it->second);
      return;
    }
    ++it;
  }
  // Added only after the loop, because an insertion may rehash and invalidate its iterators.
  t.emplace(h, clips.Offer());
}

}  // namespace rw
