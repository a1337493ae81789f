// krwtool render on .krw boards: the same window and handlers, offscreen,
// commands in order, a PNG and the three status panels.
#include <QImage>
#include <QTemporaryDir>

#include "krwtool_render.h"
#include "test_paths.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

class RenderTest : public ::testing::Test {
 protected:
  QString Board() { return WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain); }
  QTemporaryDir dir;
};

TEST_F(RenderTest, WritesThePictureAtTheChosenSizeAndPrintsThePanels) {
  const QString out = dir.filePath("a.png");
  const RenderResult r = Render({Board(), "-o", out, "--size", "640x400"});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  ASSERT_GE(r.Lines.size(), 3);
  EXPECT_EQ(r.Lines[0], "Top View (Pin Map)");
  EXPECT_EQ(r.Lines[1], "Rotate 0,Rate=1");
  EXPECT_EQ(r.Lines[2], "");
  const QImage image(out);
  EXPECT_EQ(image.size(), QSize(640, 400));
}

TEST_F(RenderTest, RunsViewCommandsInOrder) {
  const RenderResult r = Render({Board(), "-o", dir.filePath("b.png"), "--bottom", "--rotate-left",
                                 "--zoom-in", "3", "--move-left", "2", "--flip"});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], "Bottom View (Pin Map)");
  EXPECT_EQ(r.Lines[1], "Mirror,Flip,Rotate 270,Rate=1.3");
}

TEST_F(RenderTest, RunsFindsAndTheFindNetDialog) {
  RenderResult r = Render({Board(), "-o", dir.filePath("c.png"), "--find-pin", "u1.2"});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[2], "U1.2");
  // By pin name: the same picture as by its number.
  r = Render({Board(), "-o", dir.filePath("c1.png"), "--find-pin", "r1.b"});
  EXPECT_EQ(r.Lines[2], "R1.B");
  Render({Board(), "-o", dir.filePath("c2.png"), "--find-pin", "r1.2"});
  EXPECT_EQ(QImage(dir.filePath("c1.png")), QImage(dir.filePath("c2.png")));
  r = Render({Board(), "-o", dir.filePath("d.png"), "--find-nail", "5"});
  EXPECT_EQ(r.Lines[0], "Bottom View (Nail Map)");
  EXPECT_EQ(r.Lines[2], "5 , SIG");
  r = Render({Board(), "-o", dir.filePath("e.png"), "--find-net-nails", ",12,"});
  EXPECT_EQ(r.Lines[0], "Top View (Pin+Nail Map)");
  EXPECT_EQ(r.Lines[2], "12 , GND");
}

TEST_F(RenderTest, SpeaksChinese) {
  const RenderResult r = Render({Board(), "-o", dir.filePath("f.png"), "--mirror", "--chinese"});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[0], QString::fromUtf8("上視圖 (Pin Map)"));
  EXPECT_EQ(r.Lines[1], QString::fromUtf8("左右鏡射,旋轉 0,比率=1"));
}

TEST_F(RenderTest, ReportsBadUseAndMissingBoards) {
  EXPECT_EQ(Render({Board(), "--mirror"}).ExitCode, 2);  // no -o
  EXPECT_EQ(Render({Board(), "-o", dir.filePath("g.png"), "--map", "other"}).ExitCode, 2);
  EXPECT_EQ(Render({Board(), "-o", dir.filePath("g.png"), "--no-such"}).ExitCode, 2);
  const RenderResult r = Render({dir.filePath("missing.krw"), "-o", dir.filePath("g.png")});
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_TRUE(r.Errors.contains("missing.krw")) << r.Errors.toStdString();
}

TEST_F(RenderTest, RefusesFilesThatAreNoBoards) {
  // Such files rendered as empty boards with exit status 0.
  struct NoBoard {
    const char* name;
    QByteArray bytes;
  };
  QByteArray random(4096, '\0');
  for (int i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  const NoBoard files[] = {
      {"empty.krw", QByteArray()},
      {"random.krw", random},
      {"no-headers.krw", "just some text\nand more\n"},
      {"plain.krw", QByteArray(kDemoBoardPlain)},
      {"empty.brd", QByteArray()},
      {"random.brd", random},
      {"no-keywords.brd", "0\nTop_fg=1\nRate_f=1.5\n"},
  };
  for (const NoBoard& file : files) {
    SCOPED_TRACE(file.name);
    const QString path = dir.filePath(file.name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(file.bytes);
    f.close();
    const RenderResult r = Render({path, "-o", dir.filePath("no.png")});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_TRUE(r.Errors.contains(path)) << r.Errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("no.png")));
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("empty.con")));
  EXPECT_FALSE(QFile::exists(dir.filePath("random.con")));
}

TEST_F(RenderTest, FindsAndPrintsNamesBeyondAscii) {
  // 電源 stored as UTF-8 and RéF stored as one Latin-1 byte: each is found by
  // the text it shows and printed as that text.
  std::string plain = kDemoBoardPlain;
  plain.replace(plain.find("#5 TP"), 5, "#5 \xE9\x9B\xBB\xE6\xBA\x90");
  plain.replace(plain.find("end of nails"), 0,
                "$4 320 200 0 0 (T) #6 R\xE9"
                "F\n");
  plain.replace(plain.find("0 VCC 0,\n", plain.find("Part C1")), 7,
                "0 \xE9\x9B\xBB\xE6\xBA\x90 3,");
  // One line more before the parts: the name then scrambles to bytes a
  // board file can hold.
  plain.replace(plain.find("Part U1"), 0, "parts\n");
  const QString board = WriteBoard(dir.filePath("names.krw"), plain);
  RenderResult r =
      Render({board, "-o", dir.filePath("n.png"), "--find-nail-net", QString::fromUtf8("電源")});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[2], QString::fromUtf8("3 , 電源"));
  r = Render({board, "-o", dir.filePath("n.png"), "--find-nail-net", QString::fromUtf8("réf")});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[2], QString::fromUtf8("4 , RéF"));
  r = Render({board, "-o", dir.filePath("n.png"), "--find-net-names", QString::fromUtf8(",電源,")});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_EQ(r.Lines[2], QString::fromUtf8("3 , 電源"));
}

TEST_F(RenderTest, RendersTheSampleBoard) {
  const QString sample = QString::fromStdString(SamplesDir() + "/demo.krw");
  if (!QFile::exists(sample)) GTEST_SKIP() << "no samples/demo.krw";
  const QString out = dir.filePath("sample.png");
  const RenderResult r = Render({sample, "-o", out, "--map", "pinnail", "--part-names"});
  ASSERT_EQ(r.ExitCode, 0) << r.Errors.toStdString();
  EXPECT_TRUE(r.Lines[0].endsWith("(Pin+Nail Map)"));
  EXPECT_EQ(QImage(out).size(), QSize(1280, 800));
}

}  // namespace
}  // namespace kerrow::ui::test
