/*
 * Checks that the recording canvas logs each drawing call in order as a described line, keeps the
 * pen, brush and font state of each call, and keeps text bytes and an empty polyline as given.
 */
#include "recording_canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace canvas {
namespace {

using ::testing::ElementsAre;

TEST(RecordingCanvas, RecordsEveryPrimitiveInOrder) {
  RecordingCanvas c(100, 50);
  EXPECT_EQ(c.Width(), 100);
  EXPECT_EQ(c.Height(), 50);
  Point pts[] = {{1, 2}, {5, 6}, {7, 8}};
  c.Rectangle(0, 0, 10, 10);
  c.Ellipse(1, 2, 3, 4);
  c.MoveTo(3, 4);
  // Each LineTo is described from the pen position the last call left, so 3,4->9,4 here and
  // 9,4->9,9 next.
  c.LineTo(9, 4);
  c.LineTo(9, 9);
  c.Polyline(pts, 3);
  c.TextOut(5, 6, "U1");
  c.FillRect(0, 0, 100, 50);
  EXPECT_THAT(c.Lines(),
              ElementsAre("Rectangle(0,0,10,10)", "Ellipse(1,2,3,4)", "MoveTo(3,4)",
                          "LineTo(3,4->9,4)", "LineTo(9,4->9,9)", "Polyline(1,2 5,6 7,8)",
                          "TextOut(5,6,\"U1\")", "FillRect(0,0,100,50)"));
  EXPECT_EQ(c.PenPos().X, 9);
  EXPECT_EQ(c.PenPos().Y, 9);
  c.Clear();
  EXPECT_TRUE(c.Calls().empty());
}

TEST(RecordingCanvas, KeepsTheStateOfEachCall) {
  RecordingCanvas c;
  c.pen.Color = colors::Red;
  c.pen.Width = 2;
  c.brush.Color = colors::Black;
  c.font.Size = 9;
  c.font.Color = colors::Lime;
  c.Ellipse(0, 0, 6, 6);
  // These changes come after the ellipse, so its recorded state must still show copy, solid pen
  // and solid brush.
  c.pen.Mode = PenMode::NotXor;
  c.pen.Style = PenStyle::Dash;
  c.brush.Style = BrushStyle::Clear;
  c.Rectangle(0, 0, 6, 6);
  ASSERT_EQ(c.Calls().size(), 2u);
  EXPECT_EQ(c.Calls()[0].pen.Color, colors::Red);
  EXPECT_EQ(RecordingCanvas::DescribeState(c.Calls()[0]),
            "pen 0000FF w2 copy solid, brush 000000 solid, font 9pt 00FF00");
  EXPECT_EQ(RecordingCanvas::DescribeState(c.Calls()[1]),
            "pen 0000FF w2 notxor dash, brush 000000 clear, font 9pt 00FF00");
}

TEST(RecordingCanvas, TextBytesAndEmptyPolyline) {
  RecordingCanvas c;
  // The two high bytes are passed with an explicit length, and the recorded text must hold them
  // unchanged.
  c.TextOut(0, 0, std::string_view("\xB4\xFA", 2));
  c.Polyline(nullptr, 0);
  EXPECT_EQ(c.Calls()[0].text, "\xB4\xFA");
  EXPECT_EQ(RecordingCanvas::Describe(c.Calls()[1]), "Polyline()");
}

}  // namespace
}  // namespace canvas
