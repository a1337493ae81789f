#include "view_transform.h"

#include <gtest/gtest.h>

namespace kerrow {
namespace {

TEST(BoardToPixels, ScalesByTheWholeFitScaleAndTheRate) {
  // FitScale 3 (area 300 x 300 over 100 x 100 units), rate 1.5.
  EXPECT_EQ(BoardToPixels(10, 100, 0, 100, 0, 300, 300, 1.5f), 45);
  EXPECT_EQ(BoardToPixels(-10, 100, 0, 100, 0, 300, 300, 1.5f), -45);
}

}  // namespace
}  // namespace kerrow
