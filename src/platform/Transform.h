#pragma once
// Position, rotation and scale of a scene object, relative to its parent. The world pose is
// cached and recomputed when read after this transform or one above it changed.
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace rw {

enum class Space { Self, World };

class alignas(64) Transform final : public Component {
 public:
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::FromEuler(e)); }

  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(math::FromEuler(e)); }
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation() * math::Forward(); }
  Vec3 Right() const { return Rotation() * math::Right(); }
  Vec3 Up() const { return Rotation() * math::Up(); }

  glm::mat4 LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  void Translate(Vec3 delta, Space space = Space::Self);
  // Rotates by Euler degrees about the object's own axes (or the world's).
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
  // Orbits point about a world axis, turning the object with it.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void LookAt(Vec3 worldTarget, Vec3 up = {0, 1, 0});

  Transform* Parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless worldStays is false.
  void SetParent(Transform* parent, bool worldStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Throws IndexOutOfRangeError outside 0 .. ChildCount() - 1.
  Transform& GetChild(int index) const;
  // A descendant by name, or by a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  const std::vector<Transform*>& Children() const { return children_; }
  bool IsChildOf(const Transform& other) const;
  int SiblingIndex() const;
  // Moves the object last among its siblings (drawn last, so in front), keeping its parent.
  void SetAsLastSibling();

  // Changes whenever the world pose may have changed (this transform's or an ancestor's
  // change, or a new parent); never repeats, so a reader that keeps it knows whether to look.
  std::uint64_t ChangeStamp() const;
  // Moves on whenever any parent, child order, object name or destroy mark changes anywhere,
  // and when an object is shown or hidden or a component destroyed, so that a path or a
  // component looked up under a transform stays good while it holds.
  static std::uint64_t HierarchyEpoch();
  // Counts local pose changes anywhere: while it holds, no world pose has changed.
  static std::uint64_t ChangeCount();
  static void NoteHierarchyChange();
  // The same for the subtree under this transform alone: moves on whenever a parent, child
  // order, object name or destroy mark changes at or below it, and never repeats.
  std::uint64_t TreeStamp() const { return treeStamp_; }
  // Marks a change of the hierarchy here for this transform and every one above it.
  void NoteTreeChange();

  // Asks the cache for the lines a pose read of the transform at this address touches, ahead
  // of the read: the scales' line too when scaled (a scale other than one here or above). A
  // hint only: the address may be stale, and nothing is read through it.
  static void Prefetch(std::uintptr_t address, bool scaled = true) {
    // From parent_ to worldRotation_, or on to the scales (see the layout below).
    const std::uintptr_t end = scaled ? 256 : 192;
    for (std::uintptr_t line = 64; line < end; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(address + line));
  }
  // The one line a local pose write or an up-to-date check touches (parent_ to dirty_). A hint
  // only, as above.
  static void PrefetchLocal(const void* address) { __builtin_prefetch(static_cast<const char*>(address) + 64); }

  // Transforms come from blocks of their own, so that a chain read every frame (a figure's
  // bones, one after another) lies on few pages rather than among everything else.
  static void* operator new(std::size_t size, std::align_val_t align);
  static void operator delete(void* p, std::align_val_t align) noexcept;

  // Drawing only. The physics step leaves an offset on a moving body, from its simulated pose
  // to the pose between the last two sub-steps that this moment of the frame falls on; it
  // holds while nothing moves the transform. The simulated pose is never changed by it.
  void SetRenderOffset(const glm::mat4& offset);
  void ClearRenderOffset();
  // The offset to draw with: this transform's or its nearest ancestor's, while it holds.
  bool RenderOffset(glm::mat4& offset) const;
  // The world matrix to draw with.
  glm::mat4 RenderMatrix() const;

 private:
  friend class World;
  // Marks this transform's own pose changed. Descendants are not visited: each notices on its
  // next read that its parent's version moved, so moving a root costs the same at any size.
  void Changed();
  void Refresh() const;
  // The world matrix as drawn and read: the stored columns over the bottom row.
  glm::mat4 WorldMatrix() const;
  glm::vec4 Bottom() const;
  Vec3 WorldScale() const;
  // Laid out by cache line: a read that walks up the chain touches one line of each ancestor
  // that is up to date (the checks and the local pose, which a write touches too); one that
  // recomputes adds the world pose's line, and the scales' line only where a scale is not one.
  alignas(64) Transform* parent_ = nullptr;
  mutable std::uint64_t checked_ = 0;       // the count of changes anywhere when last brought up to date
  mutable std::uint64_t version_ = 0;       // drawn anew whenever world_ is made
  mutable std::uint64_t parentVersion_ = 0; // the parent's version world_ was made from
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localPosition_{0, 0, 0};
  mutable bool dirty_ = true;               // the local pose changed since world_ was made
  // kUnitScale: localScale_ is exactly one. kUnitWorldScale: so is the world scale, which
  // worldScale_ then does not hold. The world matrix's bottom row is zero, zero, zero, one up
  // to the signs of its zeros (kNegW0..2) unless kOddBottom, when bottom_ holds it (a pose
  // with a NaN or an infinity in it).
  enum : std::uint8_t { kUnitScale = 1, kUnitWorldScale = 2, kNegW0 = 4, kNegW1 = 8, kNegW2 = 16, kOddBottom = 32 };
  mutable std::uint8_t flags_ = kUnitScale | kUnitWorldScale;
  alignas(64) mutable glm::mat4x3 world_{1.0f};  // the world matrix's top three rows
  mutable Quat worldRotation_{1, 0, 0, 0};
  alignas(64) mutable Vec3 worldScale_{1, 1, 1};
  Vec3 localScale_{1, 1, 1};
  mutable glm::vec4 bottom_{0, 0, 0, 1};
  std::vector<Transform*> children_;
  std::uint64_t treeStamp_ = 0;
  struct Offset {
    glm::mat4 matrix{1.0f};
    std::uint64_t stamp = 0;  // the change stamp it was made for
  };
  std::unique_ptr<Offset> renderOffset_;
};

}  // namespace rw
