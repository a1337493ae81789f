// krwtool render with a repair item: the item as the window shows it, the
// locator only when asked for, mistakes refused.
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "krwtool_render.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

int CyanPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 255, 255)) ++n;
  return n;
}

class RenderRepairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board = WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain);
    report = dir.filePath("report.txt");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("OPEN U1.2\nR1 value low\n");
  }
  QTemporaryDir dir;
  QString board, report;
};

TEST_F(RenderRepairTest, DrawsTheItemAsTheWindowShowsItWithTheLocatorOnRequest) {
  const QString plain = dir.filePath("plain.png"), located = dir.filePath("located.png");
  const QStringList item = {board,  "--size",        "400x300", "--repair-list",
                            report, "--repair-item", "2"};
  const RenderResult a = Render(item + QStringList{"-o", plain});
  ASSERT_EQ(a.ExitCode, 0) << a.Errors.toStdString();
  EXPECT_EQ(a.Lines[0], "Bottom View (Pin Map)");
  EXPECT_TRUE(a.Lines[1].startsWith("Mirror,Rotate 0,Rate=")) << a.Lines[1].toStdString();
  EXPECT_EQ(a.Lines[2], "R1 value low");
  const RenderResult b = Render(item + QStringList{"--locator", "-o", located});
  ASSERT_EQ(b.ExitCode, 0) << b.Errors.toStdString();
  const QImage without(plain), with(located);
  EXPECT_EQ(CyanPixels(without), 0);
  // The cross-hair runs across the whole picture.
  EXPECT_GT(CyanPixels(with), 300);
}

TEST_F(RenderRepairTest, RefusesMistakes) {
  const QString out = dir.filePath("x.png");
  struct Case {
    QStringList args;
    int exitCode;
  };
  const Case cases[] = {
      {{board, "-o", out, "--repair-list", report}, 2},
      {{board, "-o", out, "--repair-item", "1"}, 2},
      {{board, "-o", out, "--repair-list", report, "--repair-item", "0"}, 2},
      {{board, "-o", out, "--repair-list", report, "--repair-item", "3"}, 1},
      {{board, "-o", out, "--repair-list", dir.path(), "--repair-item", "1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const RenderResult r = Render(c.args);
    EXPECT_EQ(r.ExitCode, c.exitCode);
    EXPECT_FALSE(r.Errors.isEmpty());
  }
}

}  // namespace
}  // namespace kerrow::ui::test
