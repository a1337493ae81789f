#pragma once
// Which bytes of a stretch of text equal a given byte, as one bit per byte.
// The readers find line feeds, field delimiters and the first letters of
// keywords this way: a board file has some 60,000 short lines, and a byte
// loop (or a library search per line) costs a branch that mispredicts at every
// field and line end, where these masks let one pass over 16 bytes at a time
// answer for all of them. Not part of the public API.
#include <cstddef>
#include <cstdint>

#include "platform/portable.h"

#if KERROW_HAS_SSE2
#include <emmintrin.h>
#endif

// For the few scanners the readers call on every line of a file, where a
// call costs as much as the work.
#define KERROW_HOT_INLINE KERROW_ALWAYS_INLINE

namespace kerrow::detail {

#if KERROW_HAS_SSE2
inline std::uint32_t MatchBits16(const char* p, char c) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Broadcast from a register: _mm_set1_epi8 goes through a byte stored on
  // the stack and a wider load of it, which stalls on every call.
  const __m128i pattern =
      _mm_set1_epi32(static_cast<int>(static_cast<unsigned char>(c) * 0x01010101u));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
}
#else
// Other processors: a plain loop, which compilers turn into their own vector
// compares where they have them.
inline std::uint32_t MatchBits16(const char* p, char c) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<std::uint32_t>(p[i] == c) << i;
  return bits;
}
#endif

// Bit i is set where p[i] == c, for i < n; n at most 64. Reads only p[0..n).
KERROW_HOT_INLINE std::uint64_t MatchMask(const char* p, std::size_t n, char c) {
  if (n < 16) {
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < n; ++i) mask |= static_cast<std::uint64_t>(p[i] == c) << i;
    return mask;
  }
  std::uint64_t mask = 0;
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) mask |= static_cast<std::uint64_t>(MatchBits16(p + i, c)) << i;
  // The tail as the last 16 bytes, overlapping bytes already seen.
  if (i < n) mask |= static_cast<std::uint64_t>(MatchBits16(p + n - 16, c)) << (n - 16);
  return mask;
}

// The first c in p[0..n), or null.
inline const char* FindByte(const char* p, std::size_t n, char c) {
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const std::uint32_t bits = MatchBits16(p + i, c);
    if (bits) return p + i + platform::CountTrailingZeros(bits);
  }
  for (; i < n; ++i) {
    if (p[i] == c) return p + i;
  }
  return nullptr;
}

// The n lowest bits set (n at most 64): the bytes of a block of n.
inline std::uint64_t LowBits(std::size_t n) {
  return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}

// The index of the lowest set bit of a mask that is not zero.
inline int LowestBit(std::uint64_t mask) {
  return platform::CountTrailingZeros(mask);
}

}  // namespace kerrow::detail
