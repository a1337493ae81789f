// The mouse on PaintBox1: identify, double click, right press, pan mode and
// the rubber-band zoom driven by mouse events.
#include <algorithm>
#include <cmath>

#include "brd_view.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;
using kerrowr4::TransformPoint;

namespace {

QPoint Px(const canvas::Point& p) {
  return QPoint(p.X, p.Y);
}

}  // namespace

class R4UiPointerTest : public R4UiTest {
 protected:
  QPoint NailPixel(int i) {
    const auto& n = Board().Nails[static_cast<std::size_t>(i)];
    return Px(TransformPoint(kerrowr4::NailTransform(View()), n.X, n.Y,
                             kerrowr4::TrigFor(View().Angle), Board(), View()));
  }
  QPoint PinPixel(int i) {
    const auto& p = Board().Pins[static_cast<std::size_t>(i)];
    return Px(TransformPoint(kerrowr4::PinTransform(View(), p.Side), p.X, p.Y,
                             kerrowr4::TrigFor(View().Angle), Board(), View()));
  }
  void Click(QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(form->PaintBox1, b, {}, at);
  }
};

TEST_F(R4UiPointerTest, ClickOnANailOverAPinIdentifiesTheNail) {
  OpenSmallBoard("10");  // S = 0.1: nail radius 2
  ASSERT_EQ(View().NailRadius, 2);
  const QPoint nail = NailPixel(0);  // $1 on GND, over U1.1
  ASSERT_EQ(nail, PinPixel(0));
  Click(nail);
  EXPECT_EQ(Panel(3), " $1 , Net #1  GND ");
  EXPECT_TRUE(Board().Nails[0].Selected);
  EXPECT_FALSE(Board().Pins[0].Selected);
  // A second click toggles it off again.
  Click(nail);
  EXPECT_FALSE(Board().Nails[0].Selected);
}

TEST_F(R4UiPointerTest, ClickOnAPinWithoutANailIdentifiesThePin) {
  OpenSmallBoard("10");
  Click(PinPixel(1));  // U1.2 on VCC; first nail on VCC is $2
  EXPECT_EQ(Panel(3), " U1.2 , #2 VCC , $2");
  EXPECT_TRUE(Board().Pins[1].Selected);
}

TEST_F(R4UiPointerTest, ClickOnNothingChangesNothing) {
  OpenSmallBoard("10");
  Click(QPoint(2, 2));
  EXPECT_EQ(Panel(3), " ");
}

TEST_F(R4UiPointerTest, DoubleClickIdentifiesThenZoomsIn) {
  OpenSmallBoard("10");
  const QPoint nail = NailPixel(0);
  const int level = View().ZoomLevel;
  QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, nail);
  QTest::mouseDClick(form->PaintBox1, Qt::LeftButton, {}, nail);
  QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, nail);
  EXPECT_EQ(Panel(3), " $1 , Net #1  GND ");
  EXPECT_TRUE(Board().Nails[0].Selected);  // one click only: the double click does not click
  EXPECT_EQ(View().ZoomLevel, level + 1);
  EXPECT_NEAR(View().Scale, 0.15, 1e-6);
}

TEST_F(R4UiPointerTest, RightPressZoomsOut) {
  OpenSmallBoard("10");
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  ASSERT_EQ(View().ZoomLevel, 12);
  QTest::mousePress(form->PaintBox1, Qt::RightButton, {}, QPoint(100, 100));
  QTest::mouseRelease(form->PaintBox1, Qt::RightButton, {}, QPoint(100, 100));
  EXPECT_EQ(View().ZoomLevel, 11);
}

TEST_F(R4UiPointerTest, PanModeClickMakesThePointTheViewCentre) {
  OpenSmallBoard("10");
  Key(Qt::Key_A);
  ASSERT_TRUE(View().PanMode);
  const int xo = View().XOffset, yo = View().YOffset;
  const int pw = form->PaintBox1->width(), ph = form->PaintBox1->height();
  const QPoint at(123, 77);
  Click(at);
  EXPECT_FALSE(View().PanMode);
  EXPECT_EQ(View().XOffset, xo + at.x() - pw / 2);
  EXPECT_EQ(View().YOffset, yo + at.y() - ph / 2);
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Panel(3), " ");  // pan mode's text goes with it
}

TEST_F(R4UiPointerTest, RightPressInPanModeCancelsWithoutZooming) {
  OpenSmallBoard("10");
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  form->Pan2->trigger();
  ASSERT_TRUE(View().PanMode);
  ASSERT_EQ(form->cursor().shape(), Qt::CrossCursor);
  const int level = View().ZoomLevel;
  const int xo = View().XOffset;
  QTest::mousePress(form->PaintBox1, Qt::RightButton, {}, QPoint(50, 50));
  QTest::mouseRelease(form->PaintBox1, Qt::RightButton, {}, QPoint(50, 50));
  EXPECT_FALSE(View().PanMode);
  EXPECT_EQ(View().ZoomLevel, level);
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  // The next click identifies again instead of panning.
  Click(QPoint(60, 60));
  EXPECT_EQ(View().XOffset, xo);
}

namespace {

// True when every pixel that differs between a and b lies within `band`
// pixels of the border of the rectangle p-q.
bool DiffOnlyNearFrame(const QImage& a, const QImage& b, QPoint p, QPoint q, int band, int* count) {
  const int left = std::min(p.x(), q.x()), right = std::max(p.x(), q.x());
  const int top = std::min(p.y(), q.y()), bottom = std::max(p.y(), q.y());
  *count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++*count;
      const bool inX = x >= left - band && x <= right + band;
      const bool inY = y >= top - band && y <= bottom + band;
      const bool nearV = (std::abs(x - left) <= band || std::abs(x - right) <= band) && inY;
      const bool nearH = (std::abs(y - top) <= band || std::abs(y - bottom) <= band) && inX;
      if (!nearV && !nearH) {
        ADD_FAILURE() << "pixel " << x << "," << y << " changed away from the frame " << left << ","
                      << top << " " << right << "," << bottom;
        return false;
      }
    }
  }
  return true;
}

}  // namespace

TEST_F(R4UiPointerTest, RubberBandDrawsANotXorFrameAndZoomsToTheBand) {
  OpenSmallBoard("10");
  QTest::qWait(50);  // let the pointer moves of the open arrive first
  Key(Qt::Key_W);
  ASSERT_TRUE(form->PaintBox1->AutomaticDrag());
  const QImage before = form->PaintBox1->Image().copy();
  const QPoint a(200, 150), b(300, 220), c(260, 200);

  QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, a);
  EXPECT_TRUE(form->PaintBox1->Dragging());
  EXPECT_EQ(View().ClickPoint.X, a.x());
  EXPECT_EQ(View().DragAnchor.Y, a.y());
  EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::CrossCursor);
  // The press started a drag: no identify, no click point from a mouse down.
  EXPECT_EQ(Panel(3), " ");

  QTest::mouseMove(form->PaintBox1, b);
  int changed = 0;
  EXPECT_TRUE(DiffOnlyNearFrame(before, form->PaintBox1->Image(), a, b, 3, &changed));
  EXPECT_GT(changed, 100);
  // Not-xor of red on the black background gives aqua.
  bool aqua = false;
  for (int dy = -1; dy <= 1; ++dy)
    aqua = aqua || (form->PaintBox1->Image().pixel(a.x() + 3, a.y() + dy) & 0xFFFFFF) == 0x00FFFFu;
  EXPECT_TRUE(aqua);

  QTest::mouseMove(form->PaintBox1, c);
  // The first frame is gone (not-xor twice restores); only the second remains.
  EXPECT_TRUE(DiffOnlyNearFrame(before, form->PaintBox1->Image(), a, c, 3, &changed));
  EXPECT_GT(changed, 50);
  EXPECT_EQ(form->PaintBox1->Image().pixel(b.x(), b.y() - 10), before.pixel(b.x(), b.y() - 10));

  // The expected zoom, by the core's own arithmetic.
  kerrowr4::BrdViewState expected = View();
  const int pw = form->PaintBox1->width(), ph = form->PaintBox1->height();
  ASSERT_TRUE(kerrowr4::RubberBandZoomValues(expected, {c.x(), c.y()}, pw, ph));

  QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, c);
  EXPECT_FALSE(form->PaintBox1->Dragging());
  EXPECT_FALSE(View().DragZoom);
  EXPECT_FALSE(form->PaintBox1->AutomaticDrag());
  EXPECT_EQ(form->PaintBox1->cursor().shape(), Qt::ArrowCursor);
  EXPECT_GT(View().Scale, 0.1f);
  EXPECT_FLOAT_EQ(View().Scale, expected.Scale);
  EXPECT_EQ(View().ZoomLevel, expected.ZoomLevel);
  EXPECT_EQ(View().XOffset, expected.XOffset);
  EXPECT_EQ(View().YOffset, expected.YOffset);

  // One-shot: the next left press is a press again.
  QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(form->PaintBox1->Dragging());
  EXPECT_EQ(View().ClickPoint.X, 5);
}

TEST_F(R4UiPointerTest, PaintEventsRedrawAfterAResize) {
  OpenSmallBoard("10");
  const QImage before = form->PaintBox1->Image().copy();
  form->resize(form->width() + 40, form->height() + 30);
  QTest::qWait(50);
  form->PaintBox1->repaint();
  EXPECT_EQ(form->PaintBox1->Image().width(), form->PaintBox1->width());
  EXPECT_EQ(form->Core().PaintBoxWidth(), form->PaintBox1->width());
  EXPECT_FALSE(form->PaintBox1->Stale());
  // The same offsets, so the board stays where it was.
  EXPECT_EQ(form->PaintBox1->Image().pixel(10, 10), before.pixel(10, 10));
  // And the widget shows the picture.
  const QImage shown = form->PaintBox1->grab().toImage();
  const QPoint nail = NailPixel(0);
  EXPECT_EQ(shown.pixel(nail) & 0xFFFFFF, form->PaintBox1->Image().pixel(nail) & 0xFFFFFF);
}

// On a screen of ratio 2 (run as kerrowr4_ui_tests_ratio2, QT_SCALE_FACTOR=2) the
// box's image holds device pixels while clicks and positions stay logical.
TEST_F(R4UiPointerTest, AtRatioTwoTheImageIsFinerAndHitsStayLogical) {
  const double ratio = form->PaintBox1->devicePixelRatioF();
  if (ratio == 1.0) GTEST_SKIP() << "a screen of ratio 1";
  OpenSmallBoard("10");
  const QImage& image = form->PaintBox1->Image();
  EXPECT_EQ(image.devicePixelRatio(), ratio);
  EXPECT_EQ(image.size(), form->PaintBox1->size() * ratio);
  EXPECT_EQ(form->PaintBox1->Canvas().Width(), form->PaintBox1->width());
  const QPoint nail = NailPixel(0);
  Click(nail);
  EXPECT_EQ(Panel(3), " $1 , Net #1  GND ");
  EXPECT_TRUE(Board().Nails[0].Selected);
  // The marked nail (white) at its device position.
  const QImage& after = form->PaintBox1->Image();
  EXPECT_EQ(after.pixel(int(nail.x() * ratio), int(nail.y() * ratio)), 0xFFFFFFFFu);
}
