#pragma once
// Names on a board are the file's bytes; both viewers show them read as
// Latin-1, one character per byte, and the canvas draws them so.
#include <QString>
#include <string_view>

namespace platform {

inline QString Latin1Text(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace platform
