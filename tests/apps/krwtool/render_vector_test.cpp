// krwtool render writes SVG and PDF that line up with its PNG: scenes of
// both viewers are rendered three ways, the SVG rasterised with Qt SVG and
// the PDF with pdftoppm at the picture's size, and every lit pixel of the
// PNG must be found at the same place (a one-pixel allowance for
// antialiasing, none for displacement) and nothing lit where the PNG is
// black (in any colour: antialiasing blends neighbouring glyphs). The PDF's texts are real text:
// pdftotext finds every text the SVG draws, and neither file holds a raster image.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "run_tool.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

struct Scene {
  const char* name;
  const char* board;  // in samples/
  std::vector<std::string> commands;
};

const Scene kScenes[] = {
    {"krw-plain", "demo.krw", {}},
    {"krw-rotated", "demo.krw", {"--rotate-left"}},
    {"krw-mirrored", "demo.krw", {"--mirror", "--flip"}},
    {"krw-labels",
     "demo.krw",
     {"--map", "pinnail", "--part-names", "--nail-numbers", "--zoom-in", "8"}},
    {"krw-find-part", "demo.krw", {"--part-names", "--find-part", "U1"}},
    {"krw-find-pin", "demo.krw", {"--find-pin", "U1.10"}},
    {"krw-find-nail", "demo.krw", {"--find-nail", "3"}},
    {"krw-find-net", "demo.krw", {"--map", "pinnail", "--find-net-names", "GND,VCC,N0003"}},
    {"brd-plain", "demo.brd", {}},
    {"brd-rotated", "demo.brd", {"--rotate"}},
    {"brd-bottom", "demo.brd", {"--space"}},
    {"brd-labels", "demo.brd", {"--zoom-in", "2", "--part-names", "--nail-numbers"}},
    {"brd-searches", "demo.brd", {"--search-net", "GND,VCC", "--search-device", "U1"}},
    {"brd-pins", "demo.brd", {"--search-pin", "U1.1,U1.2"}},
};

int MaxDiff(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The same colour, or one a dimmer shade of the other (antialiased thin
// strokes), the dimmer at least a quarter as bright.
bool LikeColour(QRgb a, QRgb b) {
  if (MaxDiff(a, b) <= 64) return true;
  int aMax = std::max({qRed(a), qGreen(a), qBlue(a)});
  int bMax = std::max({qRed(b), qGreen(b), qBlue(b)});
  if (aMax < bMax) {
    std::swap(a, b);
    std::swap(aMax, bMax);
  }
  if (bMax * 4 < aMax) return false;
  const double k = double(bMax) / aMax;
  return std::abs(qRed(b) - k * qRed(a)) <= 64 && std::abs(qGreen(b) - k * qGreen(a)) <= 64 &&
         std::abs(qBlue(b) - k * qBlue(a)) <= 64;
}

bool Lit(QRgb c) {
  return std::max({qRed(c), qGreen(c), qBlue(c)}) >= 96;
}

// The share of lit pixels of `from` that `to` has within one pixel, in a
// like colour or (anyColour: where antialiasing blends neighbours) lit at
// all, and the first one missing.
double Coverage(const QImage& from, const QImage& to, bool anyColour, std::string& firstMiss) {
  long lit = 0, found = 0;
  for (int y = 0; y < from.height(); ++y)
    for (int x = 0; x < from.width(); ++x) {
      const QRgb c = from.pixel(x, y);
      if (!Lit(c)) continue;
      ++lit;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = to.valid(nx, ny) &&
                 (anyColour ? Lit(to.pixel(nx, ny)) : LikeColour(c, to.pixel(nx, ny)));
        }
      if (near) {
        ++found;
      } else if (firstMiss.empty()) {
        firstMiss = std::to_string(x) + "," + std::to_string(y);
      }
    }
  return lit == 0 ? 1.0 : double(found) / double(lit);
}

QImage RasteriseSvg(const QString& path, QSize size) {
  QSvgRenderer svg(path);
  EXPECT_TRUE(svg.isValid());
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);  // the picture's own black background must cover it
  QPainter p(&image);
  svg.render(&p, QRectF(0, 0, size.width(), size.height()));
  return image;
}

QImage RasterisePdf(const std::string& pdf, const std::string& stem) {
  const kerrow::test::ToolRun run =
      kerrow::test::RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, stem});
  EXPECT_EQ(run.Exit, 0) << run.Err;
  return QImage(QString::fromStdString(stem + ".png")).convertToFormat(QImage::Format_RGB32);
}

QByteArray Slurp(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RenderVector : public ::testing::TestWithParam<Scene> {};

TEST_P(RenderVector, SvgAndPdfLineUpWithThePng) {
  const Scene& scene = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("kerrow-vector-" + std::string(scene.name));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string board = SamplesDir() + "/" + scene.board;
  auto render = [&](const std::string& out) {
    std::vector<std::string> args = {"render", board, "-o", out, "--size", "480x360"};
    args.insert(args.end(), scene.commands.begin(), scene.commands.end());
    const kerrow::test::ToolRun run = kerrow::test::RunTool(KRWTOOL_PATH, args);
    EXPECT_EQ(run.Exit, 0) << out << ": " << run.Err;
  };
  const std::string png = (dir / "p.png").string(), svg = (dir / "p.svg").string(),
                    pdf = (dir / "p.pdf").string();
  render(png);
  render(svg);
  render(pdf);

  const QImage picture = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(480, 360));

  const QByteArray svgText = Slurp(svg);
  EXPECT_TRUE(svgText.contains("width=\"480px\"") && svgText.contains("height=\"360px\"") &&
              svgText.contains("viewBox=\"0 0 480 360\""))
      << svgText.left(400).toStdString();
  EXPECT_FALSE(svgText.contains("<image"));
  const QByteArray pdfBytes = Slurp(pdf);
  EXPECT_TRUE(QString::fromLatin1(pdfBytes).contains(
      QRegularExpression(QStringLiteral("/MediaBox \\[0 0 480(\\.0*)? 360(\\.0*)?\\]"))))
      << "one page of 480 x 360 points";
  EXPECT_FALSE(pdfBytes.contains("/Subtype /Image"));

  const struct {
    const char* kind;
    QImage image;
  } outputs[] = {{"svg", RasteriseSvg(QString::fromStdString(svg), picture.size())},
                 {"pdf", RasterisePdf(pdf, (dir / "pdf").string())}};
  for (const auto& o : outputs) {
    SCOPED_TRACE(o.kind);
    ASSERT_EQ(o.image.size(), picture.size());
    std::string miss;
    const double pngFound = Coverage(picture, o.image, false, miss);
    EXPECT_GE(pngFound, 0.995) << "PNG pixels missing from the " << o.kind << ", first at " << miss;
    miss.clear();
    const double extraFound = Coverage(o.image, picture, true, miss);
    EXPECT_GE(extraFound, 0.99) << o.kind << " pixels the PNG lacks, first at " << miss;
  }

  // Every text the picture draws is real text in the PDF.
  std::set<std::string> texts;
  // (texts whose start lies in the picture: the page cuts the others)
  const QRegularExpression textElement(
      QStringLiteral("<text[^>]* x=\"(-?[0-9.]+)\" y=\"(-?[0-9.]+)\"[^>]*>([^<]*)</text>"));
  for (auto it = textElement.globalMatch(QString::fromUtf8(svgText)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const double x = m.captured(1).toDouble(), y = m.captured(2).toDouble();
    const QString t = m.captured(3).trimmed();
    if (!t.isEmpty() && x >= 0 && y > 0 && x + 8 * t.size() < 480 && y < 360)
      texts.insert(t.toStdString());
  }
  const kerrow::test::ToolRun text = kerrow::test::RunTool("pdftotext", {pdf, "-"});
  ASSERT_EQ(text.Exit, 0) << text.Err;
  EXPECT_FALSE(texts.empty() && svgText.contains("<text"));
  for (const std::string& t : texts)
    EXPECT_NE(text.Out.find(t), std::string::npos) << t << " not in: " << text.Out;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RenderVector, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), '-', '_');
                           return n;
                         });

TEST(RenderVector, LabelledScenesShowPartNamesAsText) {
  // The scenes above compare what is there; this one makes sure names are.
  const fs::path dir = fs::temp_directory_path() / "kerrow-vector-names";
  fs::create_directories(dir);
  const std::string pdf = (dir / "names.pdf").string();
  const kerrow::test::ToolRun run = kerrow::test::RunTool(
      KRWTOOL_PATH, {"render", SamplesDir() + "/demo.krw", "-o", pdf, "--part-names"});
  ASSERT_EQ(run.Exit, 0) << run.Err;
  const kerrow::test::ToolRun text = kerrow::test::RunTool("pdftotext", {pdf, "-"});
  EXPECT_NE(text.Out.find("U1"), std::string::npos) << text.Out;
  fs::remove_all(dir);
}

TEST(RenderVector, UnwritableOutputFailsWithReasonAndLeavesNothing) {
  for (const char* name : {"p.svg", "p.pdf"}) {
    const std::string out = "/nonexistent-kerrow-dir/" + std::string(name);
    const kerrow::test::ToolRun run =
        kerrow::test::RunTool(KRWTOOL_PATH, {"render", SamplesDir() + "/demo.brd", "-o", out});
    EXPECT_EQ(run.Exit, 1) << name;
    EXPECT_NE(run.Err.find("nonexistent-kerrow-dir"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// The PNG was written into the file at its name (QImage::save): a render
// that failed halfway left a cut picture, and the earlier file was lost. It
// is now made beside it and renamed into place, as every other output: a
// second name of the earlier file keeps the earlier bytes.
TEST(RenderPng, ReplacesTheFileWholeAndAFailureLeavesNothing) {
  const fs::path dir = fs::temp_directory_path() / "kerrow-png-atomic";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* board : {"demo.krw", "demo.brd"}) {
    SCOPED_TRACE(board);
    const fs::path out = dir / "out.png", earlier = dir / "earlier.png";
    std::ofstream(out, std::ios::binary) << "earlier picture";
    fs::create_hard_link(out, earlier);
    const kerrow::test::ToolRun run = kerrow::test::RunTool(
        KRWTOOL_PATH, {"render", SamplesDir() + "/" + board, "-o", out.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_FALSE(QImage(QString::fromStdString(out.string())).isNull());
    std::ifstream in(earlier, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "earlier picture");
    fs::remove(out);
    fs::remove(earlier);
  }
  const std::string unwritable = "/nonexistent-kerrow-dir/p.png";
  const kerrow::test::ToolRun run =
      kerrow::test::RunTool(KRWTOOL_PATH, {"render", SamplesDir() + "/demo.brd", "-o", unwritable});
  EXPECT_EQ(run.Exit, 1);
  EXPECT_NE(run.Err.find("nonexistent-kerrow-dir"), std::string::npos) << run.Err;
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

// --scale R draws the same picture at device pixel ratio R: a PNG R times
// larger whose every logical pixel's block holds what the ratio-1 PNG has
// there (lines and frames; glyphs and texts are drawn finer).
TEST(RenderScale, PngIsRTimesLargerAndLinesUp) {
  const fs::path dir = fs::temp_directory_path() / "kerrow-scale";
  fs::create_directories(dir);
  for (const char* board : {"demo.krw", "demo.brd"}) {
    SCOPED_TRACE(board);
    const std::string one = (dir / "one.png").string(), two = (dir / "two.png").string();
    for (const auto& [out, scale] : {std::pair{one, "1"}, std::pair{two, "2"}}) {
      const kerrow::test::ToolRun run = kerrow::test::RunTool(
          KRWTOOL_PATH,
          {"render", SamplesDir() + "/" + board, "-o", out, "--size", "300x200", "--scale", scale});
      ASSERT_EQ(run.Exit, 0) << run.Err;
    }
    const QImage a = QImage(QString::fromStdString(one)).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(QString::fromStdString(two)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(b.size(), QSize(600, 400));
    // Scaled back down, the ratio-2 picture covers the ratio-1 picture.
    const QImage down = b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    std::string miss;
    EXPECT_GE(Coverage(a, down, true, miss), 0.97) << "first at " << miss;
  }
  for (const char* bad : {"0.5", "5", "x", "nan"}) {
    const kerrow::test::ToolRun run = kerrow::test::RunTool(
        KRWTOOL_PATH,
        {"render", SamplesDir() + "/demo.brd", "-o", (dir / "x.png").string(), "--scale", bad});
    EXPECT_EQ(run.Exit, 2) << bad;
  }
  fs::remove_all(dir);
}

// --caption: the picture on top, unchanged, and the caption block below it
// with the board, the status texts and each searched net's colour, as
// text; --paper: a white ground. Both board types.
TEST(RenderCaption, ThePageGrowsBelowThePictureAndSaysWhatItShows) {
  const fs::path dir = fs::temp_directory_path() / "kerrow-caption";
  fs::create_directories(dir);
  const struct {
    const char* board;
    std::vector<std::string> commands;
    std::vector<std::string> texts;
  } cases[] = {
      {"demo.krw",
       {"--map", "pinnail", "--find-net-names", "GND,VCC"},
       {"demo.krw", "Top View (Pin+Nail Map)", "Net 1: GND", "Net 2: VCC"}},
      {"demo.brd", {"--search-net", "GND,VCC"}, {"demo.brd", "NET NAME 1: GND", "NET NAME 2: VCC"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.board);
    auto render = [&](const std::string& out, std::vector<std::string> extra) {
      std::vector<std::string> args = {"render", SamplesDir() + "/" + c.board, "-o", out, "--size",
                                       "400x300"};
      args.insert(args.end(), extra.begin(), extra.end());
      args.insert(args.end(), c.commands.begin(), c.commands.end());
      const kerrow::test::ToolRun run = kerrow::test::RunTool(KRWTOOL_PATH, args);
      EXPECT_EQ(run.Exit, 0) << run.Err;
    };
    const std::string plain = (dir / "plain.png").string();
    const std::string pdf = (dir / "caption.pdf").string();
    const std::string svg = (dir / "caption.svg").string();
    const std::string paper = (dir / "paper.png").string();
    render(plain, {});
    render(pdf, {"--caption"});
    render(svg, {"--caption"});
    render(paper, {"--paper"});

    const QImage picture =
        QImage(QString::fromStdString(plain)).convertToFormat(QImage::Format_RGB32);
    const QImage page = RasterisePdf(pdf, (dir / "page").string());
    ASSERT_EQ(page.width(), 400);
    ASSERT_GT(page.height(), 300 + 3 * 18);
    // The picture itself is where it was.
    std::string miss;
    EXPECT_GE(Coverage(picture, page.copy(0, 0, 400, 300), false, miss), 0.97) << miss;
    // The caption is on white.
    EXPECT_EQ(page.pixel(2, page.height() - 2), qRgb(255, 255, 255));
    const std::string text = kerrow::test::RunTool("pdftotext", {pdf, "-"}).Out;
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t;
    const QByteArray svgBytes = Slurp(svg);
    EXPECT_TRUE(svgBytes.contains(QByteArray("viewBox=\"0 0 400 ") +
                                  QByteArray::number(page.height()) + "\""));
    EXPECT_FALSE(svgBytes.contains("<image"));

    const QImage white =
        QImage(QString::fromStdString(paper)).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(white.size(), picture.size());
    long whitePixels = 0;
    for (int y = 0; y < white.height(); ++y)
      for (int x = 0; x < white.width(); ++x)
        whitePixels += white.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(whitePixels, long(white.width()) * white.height() / 2);
  }
  fs::remove_all(dir);
}

}  // namespace
