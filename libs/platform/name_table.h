#pragma once
// Names with dense ids, for the places that look up tens of thousands of
// board names at a time (the repair resolver, the CAD readers). One flat
// array of slots and the keys back to back in one string: building and
// looking up cost no allocation per name, which node-based maps do.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// FoldCase: keys compare without regard to ASCII letter case (stored folded
// to lower case, and a lookup folds as it goes, so a key is never copied to
// be found); otherwise byte for byte.
template <bool FoldCase>
class NameTable {
 public:
  // The id of key (0, 1, 2, ... in the order names were first added), added
  // when new.
  std::int32_t Add(std::string_view key) {
    const std::uint64_t hash = Hash(key);
    const std::int32_t found = Lookup(key, hash);
    if (found >= 0) return found;
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow(entries_.size() + 1);
    const auto id = static_cast<std::int32_t>(entries_.size());
    entries_.push_back(
        {hash, static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(key.size())});
    for (const char c : key) arena_ += Fold(c);
    Place(hash, id);
    return id;
  }
  // The id of key, or -1.
  std::int32_t Find(std::string_view key) const { return Lookup(key, Hash(key)); }
  std::int32_t Size() const { return static_cast<std::int32_t>(entries_.size()); }
  // Room for count names without growing.
  void Reserve(std::size_t count) {
    if (count * 2 > slots_.size()) Grow(count);
    entries_.reserve(count);
  }

 private:
  static char Fold(char c) {
    if (!FoldCase) return c;
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  }
  // FNV-1a over the (folded) bytes: names are short, so a byte loop is as
  // quick as anything wider.
  static std::uint64_t Hash(std::string_view key) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : key) {
      h ^= static_cast<unsigned char>(Fold(c));
      h *= 1099511628211ull;
    }
    return h;
  }
  std::int32_t Lookup(std::string_view key, std::uint64_t hash) const {
    if (slots_.empty()) return -1;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
      const std::int32_t id = slots_[s];
      if (id < 0) return -1;
      const Entry& e = entries_[static_cast<std::size_t>(id)];
      if (e.Hash != hash || e.Length != key.size()) continue;
      const char* stored = arena_.data() + e.Offset;
      std::size_t i = 0;
      while (i < key.size() && Fold(key[i]) == stored[i]) ++i;
      if (i == key.size()) return id;
    }
  }
  void Place(std::uint64_t hash, std::int32_t id) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t s = hash & mask;
    while (slots_[s] >= 0) s = (s + 1) & mask;
    slots_[s] = id;
  }
  // At most half the slots in use, so a probe run stays short.
  void Grow(std::size_t count) {
    std::size_t size = std::max<std::size_t>(64, slots_.size());
    while (count * 2 > size) size *= 2;
    slots_.assign(size, -1);
    for (std::size_t id = 0; id < entries_.size(); ++id)
      Place(entries_[id].Hash, static_cast<std::int32_t>(id));
  }

  // A name's hash and place side by side: a look-up reads one entry, not
  // three arrays.
  struct Entry {
    std::uint64_t Hash;
    std::uint32_t Offset, Length;
  };
  std::string arena_;  // (folded) keys, back to back
  std::vector<Entry> entries_;
  std::vector<std::int32_t> slots_;  // ids, -1 for a free slot
};

}  // namespace platform
