#pragma once
// Names on the board are the file's bytes; the window shows them read as
// Latin-1, one character per byte.
#include <QString>
#include <string_view>

namespace kerrow::ui {

inline QString Latin1(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kerrow::ui
