#pragma once
// Helpers shared by the fuzz targets: a scratch folder for the readers that
// take a path, splitting one input into several files, and a check that
// aborts (a crash for libFuzzer) with a message.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Aborts with the condition's text: libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

// A folder of this process under /dev/shm (or /tmp), made once.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string f = std::string(base) + "/kerrow-fuzz-" + std::to_string(getpid());
    if (mkdir(f.c_str(), 0700) != 0 && errno != EEXIST) std::abort();
    return f;
  }();
  return folder;
}

inline std::string ScratchPath(const std::string& name) {
  return ScratchFolder() + "/" + name;
}

// Writes bytes to path (replacing it); aborts when that fails, since a
// target that cannot set up its file tests nothing.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

inline void RemoveFile(const std::string& path) {
  unlink(path.c_str());
}

// The input cut at every occurrence of separator (a dictionary word, so the
// fuzzer finds it): at most `parts` pieces, the last one taking the rest.
inline std::vector<std::string_view> SplitInput(std::string_view input, std::string_view separator,
                                                std::size_t parts) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < parts) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos) break;
    pieces.push_back(input.substr(0, at));
    input.remove_prefix(at + separator.size());
  }
  pieces.push_back(input);
  return pieces;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
