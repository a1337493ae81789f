#pragma once
// Reads a file the way the C library's fgets reads a file opened as text on
// the platform the board files come from: a carriage return right before a
// line feed is dropped, a byte 26 (Ctrl-Z) ends the file, and each read
// returns at most MaxPiece bytes, stopping after a line feed. A longer line
// therefore arrives in several pieces, and the readers count every piece as
// one line. Works on a file, streamed in chunks, or on bytes in memory.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QFile;

namespace kerrow {

class TextLineReader {
 public:
  // maxPiece: the buffer size of the fgets call minus one (254 for the board
  // readers' 255-character buffer).
  TextLineReader(std::string_view bytes, std::size_t maxPiece);
  // Opens path (UTF-8) for reading; IsOpen() tells whether that worked (a
  // folder does not open). The file is read in chunks, never held whole.
  TextLineReader(const std::string& path, std::size_t maxPiece);
  ~TextLineReader();
  TextLineReader(const TextLineReader&) = delete;
  TextLineReader& operator=(const TextLineReader&) = delete;

  bool IsOpen() const { return open_; }

  // The next piece as it lies in the reader's window (valid until the next
  // call): Length bytes of text, then a line feed when LineFeed is set (a
  // carriage return before it already dropped). False at the end of the file.
  struct Piece {
    const char* Text = nullptr;
    std::size_t Length = 0;
    bool LineFeed = false;
  };
  bool NextPiece(Piece& piece);

  // Copies the next piece into buffer (room for MaxPiece bytes; no zero is
  // added) and returns its length, 0 at the end of the file.
  std::size_t Next(char* buffer);

 private:
  bool Fill();  // false when nothing more can be read

  std::size_t maxPiece_;
  bool open_ = false;
  bool eof_ = false;
  std::unique_ptr<QFile> file_;
  std::vector<char> chunk_;
  const char* data_ = nullptr;  // unread bytes: data_[pos_ .. end_)
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// A TextLineReader for the board readers: counts every piece as one line,
// descrambles it with that count and hands out its text (keeping the line
// feed when the piece has one).
class ScrambledLineReader {
 public:
  explicit ScrambledLineReader(TextLineReader& in) : in_(in) {}
  bool Next(std::string_view& text);
  int LineNumber() const { return lineNumber_; }

 private:
  TextLineReader& in_;
  int lineNumber_ = 0;
  char lineBuffer_[256];  // LineBuffer: 254 characters and room to spare
};

}  // namespace kerrow
