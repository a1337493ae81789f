#pragma once
// The compiler extensions and processor intrinsics the hot loops use, each
// with a standard C++17 fallback. Building with KERROW_PORTABLE defined (the
// CMake option of that name) takes the fallbacks everywhere, which proves
// they build and pass the tests on a compiler without the extensions (MSVC).
//
//   KERROW_ALWAYS_INLINE   "inline", forced where the compiler allows it
//   KERROW_HAS_SSE2        1 where the SSE2 intrinsics may be used
//   KERROW_GNU_VECTORS     1 where GCC vector types (vector_size) may be used
//   platform::CountTrailingZeros   the index of the lowest set bit
#include <cstdint>

#if defined(_MSC_VER) && !defined(KERROW_PORTABLE)
#include <intrin.h>
#endif

#if defined(__GNUC__) && !defined(KERROW_PORTABLE)
#define KERROW_ALWAYS_INLINE inline __attribute__((always_inline))
#define KERROW_GNU_VECTORS 1
#elif defined(_MSC_VER) && !defined(KERROW_PORTABLE)
#define KERROW_ALWAYS_INLINE __forceinline
#define KERROW_GNU_VECTORS 0
#else
#define KERROW_ALWAYS_INLINE inline
#define KERROW_GNU_VECTORS 0
#endif

// MSVC does not define __SSE2__; every x64 processor and /arch:SSE2 on x86
// have it.
#if !defined(KERROW_PORTABLE) && \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define KERROW_HAS_SSE2 1
#else
#define KERROW_HAS_SSE2 0
#endif

namespace platform {

// The index of the lowest set bit; value must not be zero (the hot loops
// call it only on a mask with a bit set, and the builtin is undefined there).
inline int CountTrailingZeros(std::uint64_t value) {
#if defined(__GNUC__) && !defined(KERROW_PORTABLE)
  return __builtin_ctzll(value);
#elif defined(_MSC_VER) && defined(_M_X64) && !defined(KERROW_PORTABLE)
  unsigned long index;
  _BitScanForward64(&index, value);
  return static_cast<int>(index);
#else
  // Halving steps: six tests rather than a loop over up to 63 bits.
  int n = 0;
  for (int half = 32; half > 0; half /= 2) {
    const std::uint64_t low = (std::uint64_t{1} << half) - 1;
    if ((value & low) == 0) {
      n += half;
      value >>= half;
    }
  }
  return n;
#endif
}

}  // namespace platform
