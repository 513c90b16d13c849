#pragma once
// Safe references to engine objects: an index and a generation into one object table. A
// reference to an object that was destroyed, or that was never assigned, reads as missing;
// using it throws MissingReferenceError, which the engine turns into a diagnostic.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Errors.h"

namespace rw {

class Object;

struct Handle {
  std::uint32_t index = 0;  // 0 is the null handle
  std::uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

// The table every engine object lives in while it exists.
class ObjectTable {
 public:
  static Handle Add(Object* object);
  static void Remove(Handle h);
  // The object behind h, or nullptr when h is null or stale.
  static Object* Resolve(Handle h) {
    auto& s = Slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
  }
  [[noreturn]] static void ThrowMissing(const char* what);

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  static std::vector<Slot>& Slots();
};

// Every object the engine hands out: scene objects, components, assets, templates.
class Object {
 public:
  Object() : handle_(ObjectTable::Add(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { ObjectTable::Remove(handle_); }
  Handle GetHandle() const { return handle_; }

 private:
  Handle handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->GetHandle() : Handle{}) {}
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.GetHandle()) {}

  // The object, or nullptr when missing.
  T* Get() const { return static_cast<T*>(ObjectTable::Resolve(handle_)); }
  // The object; throws MissingReferenceError when missing.
  T& operator*() const { return *Checked(); }
  T* operator->() const { return Checked(); }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  Handle GetHandle() const { return handle_; }
  void Reset() { handle_ = {}; }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }

  // For callers that only hold a handle (the loader, the drive language).
  static Ref FromHandle(Handle h) {
    Ref r;
    r.handle_ = h;
    return r;
  }

 private:
  T* Checked() const {
    T* t = Get();
    if (!t) ObjectTable::ThrowMissing(handle_.index == 0 ? "unassigned reference" : "reference to a destroyed object");
    return t;
  }
  Handle handle_;
};

// A list whose indexing is checked: out of range throws IndexOutOfRangeError.
template <class T>
class List : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  using reference = typename std::vector<T>::reference;
  using const_reference = typename std::vector<T>::const_reference;
  // Signed, so that a negative index is caught rather than wrapped.
  reference operator[](long long i) {
    Check(i);
    return std::vector<T>::operator[](static_cast<std::size_t>(i));
  }
  const_reference operator[](long long i) const {
    Check(i);
    return std::vector<T>::operator[](static_cast<std::size_t>(i));
  }
  int Count() const { return static_cast<int>(this->size()); }

 private:
  void Check(long long i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= this->size()) ThrowIndex(i, this->size());
  }
  [[noreturn]] static void ThrowIndex(long long i, std::size_t size);
};

[[noreturn]] void ThrowIndexOutOfRange(long long index, std::size_t size);
template <class T>
void List<T>::ThrowIndex(long long i, std::size_t size) {
  ThrowIndexOutOfRange(i, size);
}

}  // namespace rw
