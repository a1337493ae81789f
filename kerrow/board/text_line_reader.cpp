#include "text_line_reader.h"

#include <QFile>
#include <cstring>

#include "byte_masks.h"
#include "line_primitives.h"
#include "platform/file_bytes.h"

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
  // Unbuffered: each chunk is one read of the system's, straight into the
  // window, with no copy through a buffer of Qt's. A folder does not open.
  file_ = std::make_unique<QFile>();
  std::string reason;
  if (!platform::OpenFileByName(*file_, path, reason)) {
    file_.reset();
    return;
  }
  open_ = true;
  chunk_.resize(kChunkSize + maxPiece_ + 2);
  data_ = chunk_.data();
}

TextLineReader::~TextLineReader() = default;

bool TextLineReader::Fill() {
  if (eof_ || !file_) return false;
  // Keep the unread tail at the front and read behind it.
  const std::size_t left = end_ - pos_;
  std::memmove(chunk_.data(), chunk_.data() + pos_, left);
  pos_ = 0;
  end_ = left;
  const qint64 read = file_->read(chunk_.data() + end_, static_cast<qint64>(chunk_.size() - end_));
  if (read <= 0) {  // the end, or a read error: fgets stops there too
    eof_ = true;
    return false;
  }
  const std::size_t got = static_cast<std::size_t>(read);
  const void* ctrlZ = std::memchr(chunk_.data() + end_, kCtrlZ, got);
  if (ctrlZ) {
    end_ = static_cast<const char*>(ctrlZ) - chunk_.data();
    eof_ = true;
  } else {
    end_ += got;
  }
  return true;
}

bool TextLineReader::NextPiece(Piece& piece) {
  if (!open_) return false;
  // A piece needs at most maxPiece + 2 raw bytes in view: the piece, and a
  // carriage return and line feed that may follow it.
  const std::size_t window = maxPiece_ + 2;
  while (end_ - pos_ < window && Fill()) {
  }
  const std::size_t available = end_ - pos_;
  if (available == 0) return false;
  const char* p = data_ + pos_;
  piece.Text = p;
  const std::size_t look = available < window ? available : window;
  // Lines are short: an inline search beats a library call per line.
  const char* const lfFound = detail::FindByte(p, look, '\n');
  if (lfFound) {
    const std::size_t lf = static_cast<std::size_t>(lfFound - p);
    const bool crlf = lf > 0 && p[lf - 1] == '\r';
    const std::size_t textLength = crlf ? lf - 1 : lf;  // before the line feed
    if (textLength + 1 <= maxPiece_) {
      piece.Length = textLength;
      piece.LineFeed = true;
      pos_ += lf + 1;
      return true;
    }
    // The line is longer than a piece; a carriage return dropped before its
    // line feed lies beyond this piece, so the first maxPiece bytes are
    // exactly as in the file.
  }
  piece.Length = look < maxPiece_ ? look : maxPiece_;
  piece.LineFeed = false;
  pos_ += piece.Length;
  return true;
}

std::size_t TextLineReader::Next(char* buffer) {
  Piece piece;
  if (!NextPiece(piece)) return 0;
  std::memcpy(buffer, piece.Text, piece.Length);
  if (!piece.LineFeed) return piece.Length;
  buffer[piece.Length] = '\n';
  return piece.Length + 1;
}

bool ScrambledLineReader::Next(std::string_view& text) {
  TextLineReader::Piece piece;
  if (!in_.NextPiece(piece)) return false;
  ++lineNumber_;
  std::size_t length = DescrambleCopy(piece.Text, piece.Length, lineBuffer_, lineNumber_);
  // The line feed stays part of the text unless a zero ended it earlier.
  if (length == piece.Length && piece.LineFeed) lineBuffer_[length++] = '\n';
  text = std::string_view(lineBuffer_, length);
  return true;
}

}  // namespace kerrow
