#pragma once
// The shapes drawn on marks as characters, for texts that stand beside a
// colour (dialog labels, the caption of exports): a ring, a square, a
// diamond, in UTF-8.
#include "mark_shape.h"

namespace colour {

inline const char* ShapeSign(MarkShape shape) {
  switch (shape) {
    case MarkShape::Ring:
      return u8"\u25CB";
    case MarkShape::Square:
      return u8"\u25A1";
    case MarkShape::Diamond:
      return u8"\u25C7";
    case MarkShape::None:
      break;
  }
  return "";
}

}  // namespace colour
