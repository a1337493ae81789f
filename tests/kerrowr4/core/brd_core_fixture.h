#pragma once
// A viewer core on a recording canvas of 800 x 600 with boards written to a
// throw-away folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brd_test_util.h"
#include "brd_viewer_core.h"

namespace r4test {

struct PointerLog : kerrowr4::ViewerHost {
  std::vector<canvas::Point> Moves;
  void MovePointer(int x, int y) override { Moves.push_back({x, y}); }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core.SetCanvas(&canvas);
    core.SetHost(&pointer);
  }

  // Writes the board (and its .con text unless empty) and opens it.
  std::string OpenBoard(const std::string& text, const std::string& con = "10",
                        const std::string& name = "board.brd") {
    const std::string path = dir.Write(name, text);
    if (!con.empty()) dir.Write(kerrowr4::ConFilePath(name), con);
    core.Open(path);
    return path;
  }

  std::vector<std::string> Memo() const { return core.MemoLines(); }

  TempDir dir;
  RecordingCanvas canvas{800, 600};
  PointerLog pointer;
  kerrowr4::ViewerCore core;
};

}  // namespace r4test
