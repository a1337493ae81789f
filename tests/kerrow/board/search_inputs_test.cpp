#include "search_inputs.h"

#include <gtest/gtest.h>

namespace kerrow {
namespace {

TEST(ClearSelection, ForgetsMarksButKeepsThePinSearch) {
  BoardData board;
  SearchInputs search;
  WindowChecks checks;
  board.PinCount = 2;
  board.NailCount = 1;
  board.Pins[1].Selected = true;
  board.Nails[0].Selected = true;
  search.FoundPartList = ";3;17;";
  search.PinSearchMode = true;
  search.PinSearchNumber = 10;
  search.OpenNetList[2] = 12;
  search.AddNetMark({1, 2, 0, 1}, "U1");
  checks.ShowHidePartNameItem = checks.ShowHideNailNumberItem = true;

  ClearSelection(board, search, checks);

  EXPECT_EQ(search.FoundPartList, ";");
  EXPECT_FALSE(board.Pins[1].Selected);
  EXPECT_FALSE(board.Nails[0].Selected);
  EXPECT_EQ(search.OpenNetList[2], 0);
  EXPECT_EQ(search.NetMarkCount, 0);
  EXPECT_TRUE(search.NetMarkPartNames[0].empty());
  EXPECT_FALSE(checks.ShowHidePartNameItem);
  EXPECT_FALSE(checks.ShowHideNailNumberItem);
  EXPECT_TRUE(search.PinSearchMode);
  EXPECT_EQ(search.PinSearchNumber, 10);
}

TEST(NetMarkList, NeverGrowsPastItsCapacity) {
  SearchInputs search;
  for (int i = 0; i < kNetMarkCapacity; ++i) ASSERT_TRUE(search.AddNetMark({}, "P"));
  EXPECT_FALSE(search.AddNetMark({}, "P"));
  EXPECT_EQ(search.NetMarkCount, kNetMarkCapacity);
  search.NetMarkCount = 0;
  search.AddNetMark({}, std::string(40, 'A'));
  EXPECT_EQ(search.NetMarkPartNames[0].size(), static_cast<size_t>(kSearchNameMax));
}

}  // namespace
}  // namespace kerrow
