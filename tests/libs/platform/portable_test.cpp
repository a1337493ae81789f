// The portable build (KERROW_PORTABLE) runs these on the standard C++
// fallback, the normal build on the compiler's builtin: both must agree.
#include "portable.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform {
namespace {

TEST(CountTrailingZeros, LowestSetBitWhateverLiesAboveIt) {
  const std::uint64_t above[] = {0, ~std::uint64_t{0}, 0xA5A5A5A5A5A5A5A5u, 0x8000000000000000u};
  for (int bit = 0; bit < 64; ++bit) {
    for (std::uint64_t high : above) {
      SCOPED_TRACE(bit);
      const std::uint64_t lowest = std::uint64_t{1} << bit;
      // Keep the bits above the lowest one only.
      const std::uint64_t value = lowest | (high & ~((lowest << 1) - 1));
      EXPECT_EQ(CountTrailingZeros(value), bit);
    }
  }
}

}  // namespace
}  // namespace platform
