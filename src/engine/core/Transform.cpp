#include "platform/Transform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "platform/GameObject.h"

namespace rw {

namespace {
std::uint64_t gLastStamp = 0;
std::uint64_t gHierarchyEpoch = 1;
std::uint64_t gChanges = 1;  // local poses changed anywhere, counted
}

std::uint64_t Transform::HierarchyEpoch() { return gHierarchyEpoch; }
void Transform::NoteHierarchyChange() { ++gHierarchyEpoch; }
std::uint64_t Transform::ChangeCount() { return gChanges; }

void Transform::NoteTreeChange() {
  const std::uint64_t stamp = ++gHierarchyEpoch;
  for (Transform* t = this; t; t = t->parent_) t->treeStamp_ = stamp;
}

void Transform::Changed() {
  dirty_ = true;
  ++gChanges;
}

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
  const Vec3 c0 = r[0] * localScale_.x, c1 = r[1] * localScale_.y, c2 = r[2] * localScale_.z;
  if (parent_) {
    // Both matrices are affine (bottom row 0 0 0 1): three columns each, and no fourth row.
    const glm::mat4& p = parent_->world_;
    world_[0] = p[0] * c0.x + p[1] * c0.y + p[2] * c0.z;
    world_[1] = p[0] * c1.x + p[1] * c1.y + p[2] * c1.z;
    world_[2] = p[0] * c2.x + p[1] * c2.y + p[2] * c2.z;
    world_[3] = p[0] * localPosition_.x + p[1] * localPosition_.y + p[2] * localPosition_.z + p[3];
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
    parentVersion_ = parent_->version_;
  } else {
    world_ = glm::mat4(glm::vec4(c0, 0), glm::vec4(c1, 0), glm::vec4(c2, 0), glm::vec4(localPosition_, 1));
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  dirty_ = false;
  version_ = ++gLastStamp;
}

std::uint64_t Transform::ChangeStamp() const {
  // A new stamp is drawn each time the pose is worked out again, so it never repeats.
  Refresh();
  return version_;
}

void Transform::SetRenderOffset(const glm::mat4& offset) {
  if (!renderOffset_) renderOffset_ = std::make_unique<Offset>();
  renderOffset_->matrix = offset;
  renderOffset_->stamp = ChangeStamp();
}

void Transform::ClearRenderOffset() { renderOffset_.reset(); }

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
  Changed();
}

glm::mat4 Transform::LocalToWorld() const {
  Refresh();
  return world_;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  Refresh();
  return Vec3(world_[3]);
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * q) : q;
  Changed();
}

Vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  Refresh();
  return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Refresh();
  return Vec3(world_ * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Refresh();
  return Vec3(glm::inverse(world_) * glm::vec4(world, 1));
}

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat r = math::FromEuler(euler);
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

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat r = math::AngleAxis(degrees, axis);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldStays) { World::Current().SetParent(*this, parent, worldStays); }

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) ThrowIndexOutOfRange(index, children_.size());
  return *children_[static_cast<std::size_t>(index)];
}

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
  if (it != ch.end()) std::rotate(it, it + 1, ch.end());
  NoteTreeChange();
}

}  // namespace rw
