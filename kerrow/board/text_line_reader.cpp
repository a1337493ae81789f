#include "text_line_reader.h"

#include <sys/stat.h>

#include <cstring>

#include "line_primitives.h"

namespace kerrow {
namespace {
constexpr std::size_t kChunkSize = 1 << 16;
constexpr char kCtrlZ = 26;
}  // namespace

TextLineReader::TextLineReader(std::string_view bytes, std::size_t maxPiece)
    : maxPiece_(maxPiece), open_(true), eof_(true), data_(bytes.data()) {
  const void* ctrlZ = std::memchr(bytes.data(), kCtrlZ, bytes.size());
  end_ = ctrlZ ? static_cast<const char*>(ctrlZ) - bytes.data() : bytes.size();
}

TextLineReader::TextLineReader(const std::string& path, std::size_t maxPiece)
    : maxPiece_(maxPiece) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return;
  struct stat info {};
  if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    return;
  }
  open_ = true;
  chunk_.resize(kChunkSize + maxPiece_ + 2);
  data_ = chunk_.data();
}

TextLineReader::~TextLineReader() {
  if (file_) std::fclose(file_);
}

bool TextLineReader::Fill() {
  if (eof_ || !file_) return false;
  // Keep the unread tail at the front and read behind it.
  const std::size_t left = end_ - pos_;
  std::memmove(chunk_.data(), chunk_.data() + pos_, left);
  pos_ = 0;
  end_ = left;
  const std::size_t got = std::fread(chunk_.data() + end_, 1, chunk_.size() - end_, file_);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  const void* ctrlZ = std::memchr(chunk_.data() + end_, kCtrlZ, got);
  if (ctrlZ) {
    end_ = static_cast<const char*>(ctrlZ) - chunk_.data();
    eof_ = true;
  } else {
    end_ += got;
  }
  return true;
}

std::size_t TextLineReader::Next(char* buffer) {
  if (!open_) return 0;
  // A piece needs at most maxPiece + 2 raw bytes in view: the piece, and a
  // carriage return and line feed that may follow it.
  const std::size_t window = maxPiece_ + 2;
  while (end_ - pos_ < window && Fill()) {
  }
  const std::size_t available = end_ - pos_;
  if (available == 0) return 0;
  const char* p = data_ + pos_;
  const std::size_t look = available < window ? available : window;
  const void* lfFound = std::memchr(p, '\n', look);
  if (lfFound) {
    const std::size_t lf = static_cast<const char*>(lfFound) - p;
    const bool crlf = lf > 0 && p[lf - 1] == '\r';
    const std::size_t textLength = crlf ? lf - 1 : lf;  // before the line feed
    if (textLength + 1 <= maxPiece_) {
      std::memcpy(buffer, p, textLength);
      buffer[textLength] = '\n';
      pos_ += lf + 1;
      return textLength + 1;
    }
    // The line is longer than a piece; a carriage return dropped before its
    // line feed lies beyond this piece, so the first maxPiece bytes are
    // exactly as in the file.
  }
  const std::size_t length = look < maxPiece_ ? look : maxPiece_;
  std::memcpy(buffer, p, length);
  pos_ += length;
  return length;
}

bool ScrambledLineReader::Next(std::string_view& text) {
  const std::size_t size = in_.Next(lineBuffer_);
  if (size == 0) return false;
  ++lineNumber_;
  text = std::string_view(lineBuffer_, DescrambleText(lineBuffer_, size, lineNumber_));
  return true;
}

}  // namespace kerrow
