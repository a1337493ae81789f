#include "line_primitives.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace kerrow {

void DescrambleLine(char* buffer, std::int32_t lineNumber) {
  for (char* p = buffer; *p != '\0' && *p != '\n'; ++p) {
    *p = static_cast<char>(ScrambleByte(static_cast<unsigned char>(*p), lineNumber));
  }
}

std::size_t DescrambleText(char* buffer, std::size_t size, std::int32_t lineNumber) {
  const int k = ((lineNumber % 127) + 127) % 127;
  for (std::size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(buffer[i]);
    if (c == 0) return i;
    if (c == '\n') return i + 1;
    const auto d = static_cast<unsigned char>(159 + k - c);
    buffer[i] = static_cast<char>(d);
    if (d == 0) return i;  // the C string ends here; later bytes are never looked at
  }
  return size;
}

std::string_view TrimControl(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

std::string_view BeforeLineFeed(std::string_view text) {
  const std::size_t lf = text.find('\n');
  return lf == std::string_view::npos ? text : text.substr(0, lf);
}

FileReadResult ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return FileReadResult::CannotOpen;
  }
  struct stat info {};
  if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    error = "cannot open " + path + ": it is a folder";
    return FileReadResult::CannotOpen;
  }
  try {
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    bytes = std::string();
    error = "not enough memory to read " + path;
    return FileReadResult::OutOfMemory;
  }
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    error = "cannot read " + path + ": " + std::strerror(readErrno);
    return FileReadResult::CannotOpen;
  }
  return FileReadResult::Ok;
}

void OpenFile_CS::Release() {
  data_.clear();
  data_.shrink_to_fit();
  lines_.clear();
  lines_.shrink_to_fit();
  Count = 0;
}

void OpenFile_CS::LoadFile(const std::string& fileName) {
  Release();
  std::string error;
  switch (ReadFileBytes(fileName, data_, error)) {
    case FileReadResult::Ok:
      break;
    case FileReadResult::OutOfMemory:
      Status = kStatusOutOfMemory;
      return;
    case FileReadResult::CannotOpen:
      Status = kStatusNoData;
      return;
  }
  Cut();
}

void OpenFile_CS::LoadBytes(std::string_view bytes) {
  Release();
  try {
    data_.assign(bytes.data(), bytes.size());
  } catch (const std::bad_alloc&) {
    Status = kStatusOutOfMemory;
    return;
  }
  Cut();
}

void OpenFile_CS::Cut() {
  if (data_.empty()) {
    Status = kStatusNoData;
    return;
  }
  const char* const base = data_.data();
  const std::size_t size = data_.size();
  std::size_t expected = 0;
  for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '\n', base + size - p)));
       ++p) {
    ++expected;
  }
  if (data_.back() != '\n') ++expected;
  try {
    lines_.reserve(expected);
  } catch (const std::bad_alloc&) {
    Release();
    Status = kStatusOutOfMemory;
    return;
  }
  // Skip runs of line feeds, take the piece up to the next line feed or the
  // end. Past the last line feed an empty remainder still counts as a piece,
  // so a file of line feeds only holds one empty line.
  std::size_t pos = 0;
  while (lines_.size() < expected && pos < size) {
    while (pos < size && base[pos] == '\n') ++pos;
    const void* lf = std::memchr(base + pos, '\n', size - pos);
    const std::size_t end = lf ? static_cast<const char*>(lf) - base : size;
    std::size_t length = end - pos;
    // A line is a text: it ends at its first carriage return or zero byte.
    for (std::size_t i = 0; i < length; ++i) {
      if (base[pos + i] == '\r' || base[pos + i] == '\0') {
        length = i;
        break;
      }
    }
    lines_.push_back({pos, length});
    pos = end + 1;
  }
  Count = static_cast<std::int32_t>(lines_.size());
  Status = kStatusOk;
}

std::string_view OpenFile_CS::GetLine(std::int32_t i) {
  if (i < 1 || i > Count) {
    Status = kStatusIndexOutOfRange;
    return {};
  }
  const Span& span = lines_[static_cast<std::size_t>(i - 1)];
  return std::string_view(data_).substr(span.Begin, span.Length);
}

void ExtractString_CS::Split(std::string_view text, char delimiter) {
  fields_.clear();
  Count = 0;
  text_.assign(text.data(), text.size());
  if (text_.find(delimiter) == std::string::npos) {
    Status = kStatusNoData;
    return;
  }
  const std::string_view all(text_);
  std::size_t pos = 0;
  while (pos < all.size()) {
    while (pos < all.size() && all[pos] == delimiter) ++pos;
    if (pos >= all.size()) break;
    std::size_t end = all.find(delimiter, pos);
    if (end == std::string_view::npos) end = all.size();
    fields_.push_back(all.substr(pos, end - pos));
    pos = end;
  }
  if (fields_.empty()) fields_.push_back(std::string_view());  // delimiters only
  Count = static_cast<std::int32_t>(fields_.size());
  Status = kStatusOk;
}

std::string_view ExtractString_CS::GetField(std::int32_t i) {
  if (i < 1 || i > Count) {
    Status = kStatusIndexOutOfRange;
    return {};
  }
  return fields_[static_cast<std::size_t>(i - 1)];
}

}  // namespace kerrow
