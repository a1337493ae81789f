#pragma once
// A report of four items on a small board, written into a throw-away folder,
// and repair lists loaded from it for a board file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board_fixtures.h"
#include "repair_board.h"
#include "repair_list.h"

namespace kerrow::test {

inline const char kProgressReport[] =
    "# ICT run 7\nOPEN U1.2\nSHORT 12 7\n\nR12 value low\nnot on board\n";

class ProgressFixture : public ::testing::Test {
 protected:
  ProgressFixture() : board_(EmptyBoard()) {
    AddPart(*board_, "U1", "(T)", {{1, "1", "GND", 10, 10}, {2, "2", "VCC", 12, 10}});
    AddPart(*board_, "R12", "(B)", {{1, "1", "VCC", 30, 20}});
    AddNail(*board_, 12, "(B)", "GND", 11, 11);
    index_ = repair::BoardIndex(*board_);
    report_ = dir_.Write("report.txt", kProgressReport);
  }
  repair::RepairList LoadList(const std::string& boardFile = "/boards/a.krw") {
    repair::RepairList list;
    EXPECT_TRUE(list.Load(report_, boardFile, index_).Ok());
    return list;
  }
  std::vector<bool> Marks(const repair::RepairList& list) {
    std::vector<bool> marks;
    for (int i = 0; i < list.Size(); ++i) marks.push_back(list.Done(i));
    return marks;
  }

  TempDir dir_;
  std::unique_ptr<BoardData> board_;
  repair::BoardIndex index_;
  std::string report_;
};

}  // namespace kerrow::test
