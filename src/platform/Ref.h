#pragma once
// Safe references to engine objects: an index and a generation into one object table. A
// reference to an object that was destroyed, or that was never assigned, reads as missing;
// using it throws MissingReferenceError, which the engine turns into a diagnostic.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>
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

// A list whose elements can be shared with other lists made alike (the clips of every figure
// built from one template), so that readers of all of them touch one copy. Sharing is asked
// for (Offer, ShareWith), never made by copying: a copy is a list of its own. Elements once
// offered or shared are only read: the first non-const access copies them, so a write never
// reaches another list. Every non-const access counts as a change.
template <class T>
class SharedList {
 public:
  using value_type = T;
  using iterator = typename List<T>::iterator;
  using const_iterator = typename List<T>::const_iterator;

  SharedList() = default;
  SharedList(std::initializer_list<T> items) : items_(std::make_shared<List<T>>(items)) {}
  SharedList(List<T> items) : items_(std::make_shared<List<T>>(std::move(items))) {}
  SharedList(const SharedList& o) : items_(o.items_ ? std::make_shared<List<T>>(*o.items_) : nullptr) {}
  SharedList(SharedList&& o) noexcept : items_(std::move(o.items_)), frozen_(o.frozen_) {
    o.frozen_ = false;
    ++o.changes_;
  }
  SharedList& operator=(const SharedList& o) {
    if (this != &o) Replace(o.items_ ? std::make_shared<List<T>>(*o.items_) : nullptr);
    return *this;
  }
  SharedList& operator=(SharedList&& o) noexcept {
    if (this != &o) {
      Replace(std::move(o.items_), o.frozen_);
      o.frozen_ = false;
      ++o.changes_;
    }
    return *this;
  }
  SharedList& operator=(std::initializer_list<T> items) {
    Replace(std::make_shared<List<T>>(items));
    return *this;
  }

  // ---- Reads -------------------------------------------------------------------------
  const List<T>& Items() const { return items_ ? *items_ : Empty(); }
  std::size_t size() const { return Items().size(); }
  bool empty() const { return Items().empty(); }
  int Count() const { return Items().Count(); }
  const_iterator begin() const { return Items().begin(); }
  const_iterator end() const { return Items().end(); }
  const T& operator[](long long i) const { return Items()[i]; }
  const T& front() const { return Items().front(); }
  const T& back() const { return Items().back(); }

  // ---- Writes ------------------------------------------------------------------------
  List<T>& Edit() {
    if (!items_)
      items_ = std::make_shared<List<T>>();
    else if (frozen_)
      items_ = std::make_shared<List<T>>(*items_);
    frozen_ = false;
    ++changes_;
    return *items_;
  }
  iterator begin() { return Edit().begin(); }
  iterator end() { return Edit().end(); }
  T& operator[](long long i) { return Edit()[i]; }
  T& front() { return Edit().front(); }
  T& back() { return Edit().back(); }
  void push_back(const T& v) { Edit().push_back(v); }
  void push_back(T&& v) { Edit().push_back(std::move(v)); }
  template <class... A>
  T& emplace_back(A&&... a) {
    return Edit().emplace_back(std::forward<A>(a)...);
  }
  void resize(std::size_t n) { Edit().resize(n); }
  void clear() { Replace(nullptr); }

  // ---- Sharing -----------------------------------------------------------------------
  // A watch on the elements that does not keep them alive.
  using Watch = std::weak_ptr<const List<T>>;
  // Offers the elements to other lists: from now on they are only read.
  Watch Offer() {
    if (items_) frozen_ = true;
    return items_;
  }
  // Takes the watched elements when they are still alive; false otherwise.
  bool ShareWith(const Watch& w) {
    std::shared_ptr<const List<T>> items = w.lock();
    if (!items) return false;
    // Offered elements are never written: a write copies them first.
    Replace(std::const_pointer_cast<List<T>>(std::move(items)), true);
    return true;
  }
  // The elements change only through a write to this list, which counts as a change.
  bool Frozen() const { return frozen_; }
  // The elements' storage: the same for lists that share.
  const void* Identity() const { return items_.get(); }
  std::uint64_t Changes() const { return changes_; }

 private:
  void Replace(std::shared_ptr<List<T>> items, bool frozen = false) {
    items_ = std::move(items);
    frozen_ = frozen && items_;
    ++changes_;
  }
  static const List<T>& Empty() {
    static const List<T> empty;
    return empty;
  }
  std::shared_ptr<List<T>> items_;
  bool frozen_ = false;
  std::uint64_t changes_ = 0;
};

}  // namespace rw
