// krwtool simulate: a picture as seen with a dichromacy, pixel for pixel the
// simulation of each colour; a bad picture or vision is refused, nothing
// written.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "colour/colour_vision.h"
#include "run_tool.h"

namespace kerrow::test {
namespace {

TEST(KrwtoolSimulate, EveryPixelAsTheVisionSeesIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString in = dir.path() + "/in.png";
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 255, 0));
  image.setPixel(2, 0, qRgb(128, 128, 128));
  ASSERT_TRUE(image.save(in));
  for (colour::Vision v : colour::kVisions) {
    SCOPED_TRACE(colour::VisionName(v));
    const QString out = dir.path() + "/" + colour::VisionName(v) + ".png";
    const ToolRun run = RunTool(
        KRWTOOL_PATH, {"simulate", in.toStdString(), colour::VisionName(v), out.toStdString()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const QImage seen(out);
    ASSERT_EQ(seen.size(), image.size());
    for (int x = 0; x < 3; ++x) {
      const QRgb p = image.pixel(x, 0);
      const colour::Srgb want = colour::Simulate(
          {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
           static_cast<std::uint8_t>(qBlue(p))},
          v);
      EXPECT_EQ(seen.pixel(x, 0) & 0xFFFFFFu, qRgb(want.R, want.G, want.B) & 0xFFFFFFu) << x;
    }
  }
}

TEST(KrwtoolSimulate, RefusesBadInputAndWritesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string out = dir.path().toStdString() + "/out.png";
  const std::string text = dir.path().toStdString() + "/text.png";
  std::ofstream(text) << "not a picture";
  EXPECT_EQ(RunTool(KRWTOOL_PATH, {"simulate", text, "deuteranopia", out}).Exit, 1);
  EXPECT_EQ(RunTool(KRWTOOL_PATH, {"simulate", text, "purple", out}).Exit, 2);
  EXPECT_EQ(RunTool(KRWTOOL_PATH, {"simulate", text}).Exit, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kerrow::test
