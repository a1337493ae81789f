#pragma once
// The shapes drawn on marks as characters, for texts that stand beside a
// colour (dialog labels, the caption of exports): a ring, a square, a
// diamond, in UTF-8.
#include <QString>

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

// The sign of a search entry's shape (0 a ring, 1 a square, 2 a diamond).
inline QString EntrySign(int entry) {
  return QString::fromUtf8(ShapeSign(ShapeOfEntry(entry)));
}

}  // namespace colour
