#pragma once
// Fixtures and look-ups shared by the CAD reader tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "cad_import.h"
#include "krw_from_cad.h"

namespace kerrow::cad::test {

// A file of tests/data/cad.
inline std::string Fixture(const std::string& name) {
  const char* root = std::getenv("KERROW_TEST_DATA");
  std::ifstream in(std::string(root ? root : "tests/data") + "/cad/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline const CadPart* FindPart(const CadBoard& board, const std::string& name) {
  for (const CadPart& part : board.Parts)
    if (part.Name == name) return &part;
  return nullptr;
}

inline const CadPin* FindPin(const CadBoard& board, const std::string& part,
                             const std::string& pin) {
  const CadPart* p = FindPart(board, part);
  if (!p) return nullptr;
  for (const CadPin& candidate : p->Pins)
    if (candidate.Name == pin) return &candidate;
  return nullptr;
}

// Reads text that must be good; the board it gives.
inline CadBoard MustRead(const std::string& text) {
  CadBoard board;
  CadError error;
  EXPECT_TRUE(ReadCadBoard(text, board, error)) << error.Line << ": " << error.What;
  return board;
}

}  // namespace kerrow::cad::test
