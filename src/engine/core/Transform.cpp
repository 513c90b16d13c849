/*
 * Keeps each transform's local pose and works out its world pose only when asked. Setters store
 * local values, mark the transform dirty and raise a global change count; they never visit
 * children. Refresh later climbs to the root and rebuilds whatever is dirty or was made from an
 * older parent pose, which it tells by version stamps. World-space setters convert into the
 * parent's space and store a local value. The first part is the pool that supplies the transforms'
 * memory.
 */
#include "platform/Transform.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/World.h"
#include "platform/GameObject.h"

namespace rw {

namespace {
std::uint64_t gLastStamp = 0;
std::uint64_t gHierarchyEpoch = 1;
std::uint64_t gChanges = 1;  // local poses changed anywhere, counted
}

namespace {
// Whole blocks of transforms, handed out in address order and taken back onto a free list;
// the blocks are kept for the next scene. A sanitizer build allocates each one alone, so that
// it still sees every use after free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// A free slot's own first bytes hold the link to the next, so the list needs no extra memory. The
// pool deals in raw memory only, and the lock covers every use of the list.
class TransformPool {
 public:
  void* Take() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!free_) Grow();
    Slot* s = free_;
    free_ = s->next;
    return s;
  }
  void Give(void* p) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto* s = static_cast<Slot*>(p);
    s->next = free_;
    free_ = s;
  }

 private:
  struct Slot {
    Slot* next;
  };
  static constexpr std::size_t kPerBlock = 256;
  // Called with the mutex held and the free list empty.
  void Grow() {
    auto* block = static_cast<char*>(::operator new(kPerBlock * sizeof(Transform), std::align_val_t(alignof(Transform))));
    // Links from the last slot to the first, so that slot 0 ends up at the head and is handed out
    // first.
    for (std::size_t i = kPerBlock; i-- > 0;) {
      auto* s = reinterpret_cast<Slot*>(block + i * sizeof(Transform));
      s->next = free_;
      free_ = s;
    }
  }
  std::mutex mutex_;
  Slot* free_ = nullptr;
};

// Never destroyed: transforms may go after every static has.
TransformPool& Pool() {
  static auto* pool = new TransformPool;
  return *pool;
}
}  // namespace

void* Transform::operator new(std::size_t size, std::align_val_t align) {
  if (!kPooled || size != sizeof(Transform) || align != std::align_val_t(alignof(Transform)))
    return ::operator new(size, align);
  return Pool().Take();
}

void Transform::operator delete(void* p, std::align_val_t align) noexcept {
  if (!p) return;
  if (!kPooled) return ::operator delete(p, align);
  Pool().Give(p);
}

std::uint64_t Transform::HierarchyEpoch() { return gHierarchyEpoch; }
void Transform::NoteHierarchyChange() { ++gHierarchyEpoch; }
std::uint64_t Transform::ChangeCount() { return gChanges; }

// Gives this transform and all its ancestors the same new stamp, so a change deep in a tree shows
// at its root.
void Transform::NoteTreeChange() {
  const std::uint64_t stamp = ++gHierarchyEpoch;
  for (Transform* t = this; t; t = t->parent_) t->treeStamp_ = stamp;
}

void Transform::Changed() {
  dirty_ = true;
  ++gChanges;
}

// The parent must be refreshed before its version is compared. If it was rebuilt with stamp 9 and
// this pose was made from stamp 5, this one is rebuilt too, even when its own values did not
// change.
void Transform::Refresh() const {
  // Nothing anywhere changed since the last look: no walk up the chain.
  if (checked_ == gChanges) return;
  checked_ = gChanges;
  // Up to date when nothing changed here and the parent's pose is the one this was made from.
  if (parent_) {
    parent_->Refresh();
    if (!dirty_ && parentVersion_ == parent_->version_) return;
  } else if (!dirty_) {
    return;
  }
  // Translation * rotation * scale, written out: the same matrix without two full products.
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  const bool unit = flags_ & kUnitScale;
  // A scale of one multiplies by one: the columns as they are, and the scales' line unread.
  const Vec3 c0 = unit ? r[0] : r[0] * localScale_.x, c1 = unit ? r[1] : r[1] * localScale_.y,
             c2 = unit ? r[2] : r[2] * localScale_.z;
  // Only the local unit-scale bit carries over; the others describe the old world pose and are set
  // again below.
  std::uint8_t flags = flags_ & kUnitScale;
  if (parent_) {
    // Both matrices are affine: three columns each, the bottom row worked out as the full
    // product would, signs of zero and NaNs alike.
    const glm::mat4x3& p = parent_->world_;
    world_[0] = p[0] * c0.x + p[1] * c0.y + p[2] * c0.z;
    world_[1] = p[0] * c1.x + p[1] * c1.y + p[2] * c1.z;
    world_[2] = p[0] * c2.x + p[1] * c2.y + p[2] * c2.z;
    // The position is a point, so the parent's translation is added; the three axis columns above
    // are directions and leave it out.
    world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
    const glm::vec4 pw = parent_->Bottom();
    const glm::vec4 w(pw.x * c0.x + pw.y * c0.y + pw.z * c0.z, pw.x * c1.x + pw.y * c1.y + pw.z * c1.z,
                      pw.x * c2.x + pw.y * c2.y + pw.z * c2.z,
                      pw.x * localPosition_.x + pw.y * localPosition_.y + pw.z * localPosition_.z + pw.w);
    // Minus zero compares equal to zero, so an ordinary bottom row passes and needs only its signs
    // kept as flags. A NaN fails the test, and the row is then stored whole.
    if (w.x == 0 && w.y == 0 && w.z == 0 && w.w == 1) {
      if (std::signbit(w.x)) flags |= kNegW0;
      if (std::signbit(w.y)) flags |= kNegW1;
      if (std::signbit(w.z)) flags |= kNegW2;
    } else {
      flags |= kOddBottom;
      bottom_ = w;
    }
    // Normalized at each level so that rounding errors do not build up down a deep chain.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // When both scales are one, worldScale_ is not written and may be out of date, which is why it
    // is read through WorldScale().
    if (unit && (parent_->flags_ & kUnitWorldScale))
      flags |= kUnitWorldScale;
    else
      worldScale_ = parent_->WorldScale() * localScale_;
    parentVersion_ = parent_->version_;
  } else {
    world_ = glm::mat4x3(c0, c1, c2, localPosition_);
    worldRotation_ = localRotation_;
    if (unit)
      flags |= kUnitWorldScale;
    else
      worldScale_ = localScale_;
  }
  flags_ = flags;
  dirty_ = false;
  version_ = ++gLastStamp;
}

glm::vec4 Transform::Bottom() const {
  if (flags_ & kOddBottom) return bottom_;
  return {(flags_ & kNegW0) ? -0.0f : 0.0f, (flags_ & kNegW1) ? -0.0f : 0.0f, (flags_ & kNegW2) ? -0.0f : 0.0f, 1.0f};
}

Vec3 Transform::WorldScale() const { return (flags_ & kUnitWorldScale) ? Vec3(1) : worldScale_; }

// Does not refresh: callers do that first, or they get the previous pose.
glm::mat4 Transform::WorldMatrix() const {
  const glm::vec4 w = Bottom();
  return glm::mat4(glm::vec4(world_[0], w.x), glm::vec4(world_[1], w.y), glm::vec4(world_[2], w.z),
                   glm::vec4(world_[3], w.w));
}

std::uint64_t Transform::ChangeStamp() const {
  // A new stamp is drawn each time the pose is worked out again, so it never repeats.
  Refresh();
  return version_;
}

// The offset is tied to the present pose by its stamp. Once this transform or an ancestor is set
// again, even to the same values, the stamp differs and the offset no longer counts.
void Transform::SetRenderOffset(const glm::mat4& offset) {
  if (!renderOffset_) renderOffset_ = std::make_unique<Offset>();
  renderOffset_->matrix = offset;
  renderOffset_->stamp = ChangeStamp();
}

void Transform::ClearRenderOffset() { renderOffset_.reset(); }

// The nearest transform with a current offset wins, starting here; offsets along the chain are not
// combined. When there is none, offset is left unwritten.
bool Transform::RenderOffset(glm::mat4& offset) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->renderOffset_ && t->renderOffset_->stamp == t->ChangeStamp()) {
      offset = t->renderOffset_->matrix;
      return true;
    }
  return false;
}

glm::mat4 Transform::RenderMatrix() const {
  glm::mat4 offset;
  // The offset stands on the left, so it acts in world space, after the whole pose.
  return RenderOffset(offset) ? offset * LocalToWorld() : LocalToWorld();
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  Changed();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  // The flag must agree with localScale_, because Refresh does not read the scale while it is set.
  // The comparison is exact: 1.001 clears it.
  if (s == Vec3(1))
    flags_ |= kUnitScale;
  else
    flags_ &= ~kUnitScale;
  Changed();
}

glm::mat4 Transform::LocalToWorld() const {
  Refresh();
  return WorldMatrix();
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  Refresh();
  return Vec3(world_[3]);
}

// With an unrotated parent at x = 10 and scale 2, a world x of 14 is stored as a local x of 2.
void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  // Takes the parent's rotation off on the left. Under a parent turned 90 degrees about an axis, a
  // world turn of 120 about the same axis is stored as 30.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
  Changed();
}

// Scales are multiplied axis by axis, so a parent of 2 and a child of 3 give 6. Skew from a
// rotated child under an uneven scale cannot be expressed this way.
Vec3 Transform::LossyScale() const {
  if (!parent_) return (flags_ & kUnitScale) ? Vec3(1) : localScale_;
  Refresh();
  return WorldScale();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Refresh();
  return Vec3(WorldMatrix() * glm::vec4(local, 1));
}

// Needs an invertible matrix: a scale of zero on any axis, here or in an ancestor, leaves none.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Refresh();
  return Vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1));
}

// In Self space the delta is turned by the world rotation but not scaled, so its length is in
// world units.
void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat r = math::FromEuler(euler);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
  Quat r = math::AngleAxis(degrees, axis);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * r);
  else
    SetRotation(r * Rotation());
}

// Swings the position about the point, then turns the transform by the same amount, so it keeps
// the same side towards the point. From (2, 0, 0), half a turn about y around the origin gives
// (-2, 0, 0).
void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = math::AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // A target at the transform's own position gives no direction, so the rotation stays.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldStays) { World::Current().SetParent(*this, parent, worldStays); }

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) ThrowIndexOutOfRange(index, children_.size());
  return *children_[static_cast<std::size_t>(index)];
}

// Follows names separated by slashes, one level of children each; an empty path gives this
// transform. The first child with a matching name is taken for good: if its branch lacks the rest
// of the path, a later sibling of the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (!c->Owner().IsDestroying() && c->Owner().Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& ch = parent_->children_;
  auto it = std::find(ch.begin(), ch.end(), this);
  // Moves this one to the end and keeps the others' order: A, B, C becomes B, C, A when A is
  // moved.
  if (it != ch.end()) std::rotate(it, it + 1, ch.end());
  NoteTreeChange();
}

}  // namespace rw
