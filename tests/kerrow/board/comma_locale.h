#pragma once
// Puts the C library under a locale whose decimal separator is a comma, to
// show that board and initial-state conversions never go through it. Uses an
// installed locale when there is one; otherwise compiles de_DE into a
// temporary folder with localedef (nothing is installed) and points LOCPATH
// there. Tests skip only when neither works.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kerrow::test {

inline bool CommaIsTheDecimalPoint() {
  const std::lconv* conv = std::localeconv();
  return conv && conv->decimal_point && std::string(conv->decimal_point) == ",";
}

inline bool TrySetCommaLocale() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE",
                           "fr_FR", "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) && CommaIsTheDecimalPoint()) return true;
  }
  // Compile one once per process into a temporary folder.
  static const std::string folder = [] {
    const auto dir =
        std::filesystem::temp_directory_path() / ("kerrow-locale-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string command = "localedef -i de_DE -f ISO-8859-1 '" +
                                (dir / "de_DE.ISO-8859-1").string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 ? dir.string() : std::string();
  }();
  if (folder.empty()) return false;
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.ISO-8859-1") && CommaIsTheDecimalPoint();
}

// Sets a comma locale for the scope of a test and restores "C" after it.
class CommaLocale {
 public:
  CommaLocale() : active_(TrySetCommaLocale()) {}
  ~CommaLocale() { std::setlocale(LC_ALL, "C"); }
  bool Active() const { return active_; }

 private:
  bool active_;
};

}  // namespace kerrow::test

// Skips the test when no comma locale can be had on this machine.
#define KERROW_REQUIRE_COMMA_LOCALE(guard)                                       \
  ::kerrow::test::CommaLocale guard;                                             \
  if (!guard.Active()) {                                                         \
    GTEST_SKIP() << "no locale with a decimal comma on this machine (installed " \
                    "or made with localedef)";                                   \
  }
