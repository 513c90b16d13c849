#include "platform/Ref.h"

#include <string>

namespace rw {

namespace {
// The table outlives every static that holds objects (the asset library), so it is never
// destroyed.
std::vector<std::uint32_t>& FreeList() {
  static auto* f = new std::vector<std::uint32_t>;
  return *f;
}
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  // Slot 0 stays empty so that the zero handle is null.
  static auto* slots = new std::vector<Slot>(1);
  return *slots;
}

Handle ObjectTable::Add(Object* object) {
  auto& s = Slots();
  auto& free = FreeList();
  std::uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(s.size());
    s.push_back({});
  }
  Slot& slot = s[index];
  slot.object = object;
  if (++slot.generation == 0) slot.generation = 1;
  return {index, slot.generation};
}

void ObjectTable::Remove(Handle h) {
  auto& s = Slots();
  if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
  s[h.index].object = nullptr;
  // Bump now so stale handles miss even before the slot is reused.
  if (++s[h.index].generation == 0) s[h.index].generation = 1;
  FreeList().push_back(h.index);
}

void ObjectTable::ThrowMissing(const char* what) { throw MissingReferenceError(what); }

void ThrowIndexOutOfRange(long long index, std::size_t size) {
  throw IndexOutOfRangeError("index " + std::to_string(index) + " out of range for a list of " + std::to_string(size));
}

}  // namespace rw
