#pragma once
// Cache hints for loops bound by memory, which ask for the next items' lines ahead of their
// turn so that the fetches overlap. Hints only: the address may be stale or null, and nothing
// is read through it.
#include <cstddef>
#include <cstdint>

namespace rw {

// The cache lines of bytes from p. Always inlined: the compiler takes an out-of-line call
// that only prefetches for one without effect, and drops it.
[[gnu::always_inline]] inline void PrefetchLines(const void* p, std::size_t bytes) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  for (std::uintptr_t line = at & ~std::uintptr_t(63); line < at + bytes; line += 64)
    __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace rw
