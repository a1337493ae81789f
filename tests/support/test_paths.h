#pragma once
// Where tests find checked-in fixtures and the bundled samples.
#include <cstdlib>
#include <string>

inline std::string TestDataDir() {
  const char* d = std::getenv("KERROW_TEST_DATA");
  return d ? d : "tests/data";
}
inline std::string SamplesDir() {
  const char* d = std::getenv("KERROW_SAMPLES");
  return d ? d : "samples";
}
