#pragma once
// The compiler extensions and processor intrinsics the hot loops use, each
// with a standard C++17 fallback. Building with KERROW_PORTABLE defined (the
// CMake option of that name) takes the fallbacks everywhere, which proves
// they build and pass the tests on a compiler without the extensions (MSVC).
//
//   KERROW_ALWAYS_INLINE   "inline", forced where the compiler allows it
//   KERROW_NOINLINE        keeps a rarely taken path out of its hot caller
//   KERROW_HAS_SSE2        1 where the SSE2 intrinsics may be used
//   KERROW_GNU_VECTORS     1 where GCC vector types (vector_size) may be used
//   platform::CountTrailingZeros   the index of the lowest set bit
#include <QtCore/qalgorithms.h>
#include <cstdint>

#if defined(__GNUC__) && !defined(KERROW_PORTABLE)
#define KERROW_ALWAYS_INLINE inline __attribute__((always_inline))
#define KERROW_NOINLINE __attribute__((noinline))
#define KERROW_GNU_VECTORS 1
#elif defined(_MSC_VER) && !defined(KERROW_PORTABLE)
#define KERROW_ALWAYS_INLINE __forceinline
#define KERROW_NOINLINE __declspec(noinline)
#define KERROW_GNU_VECTORS 0
#else
#define KERROW_ALWAYS_INLINE inline
#define KERROW_NOINLINE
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
// call it only on a mask with a bit set). Qt's own: the compiler's builtin
// or intrinsic where there is one, a standard fallback elsewhere.
inline int CountTrailingZeros(std::uint64_t value) {
  return static_cast<int>(qCountTrailingZeroBits(value));
}

}  // namespace platform
