// krwtool render wrote PNG bytes under a .jpg name and exited 0. The ending
// of OUT now chooses the type (.png, .jpg/.jpeg, .svg, .pdf); any other is
// refused with exit status 2 before anything is drawn. The usage texts and
// manual pages name every option and key that exists.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "board_fixtures.h"
#include "run_tool.h"
#include "test_paths.h"

namespace {

using kerrow::test::ReadAll;
using kerrow::test::RunTool;
using kerrow::test::TempDir;
using kerrow::test::ToolRun;

ToolRun Krwtool(const std::vector<std::string>& args) {
  return RunTool(KRWTOOL_PATH, args);
}

std::string Sample(const char* name) {
  return SamplesDir() + "/" + name;
}

TEST(RenderTypes, JpegNamesGetJpegBytes) {
  const struct {
    const char* board;
    const char* out;
    std::vector<std::string> extra;
  } cases[] = {
      {"demo.krw", "a.jpg", {}},
      {"demo.krw", "b.JPEG", {"--scale", "2"}},
      {"demo.krw", "c.jpg", {"--paper", "--caption"}},
      {"demo.brd", "d.jpeg", {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    const std::string out = dir.File(c.out);
    std::vector<std::string> args = {"render", Sample(c.board), "-o", out, "--size", "320x200"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = Krwtool(args);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    const std::string bytes = ReadAll(out);
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF");  // a JPEG's start of image
    QImageReader reader(QString::fromStdString(out));
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage image = reader.read();
    EXPECT_GE(image.width(), 320);
  }
}

TEST(RenderTypes, OtherEndingsAreRefusedAndNothingIsWritten) {
  TempDir dir;
  for (const char* board : {"demo.krw", "demo.brd"}) {
    for (const char* name : {"out.gif", "out.txt", "out", "out.png.bak"}) {
      SCOPED_TRACE(std::string(board) + " -> " + name);
      const std::string out = dir.File(name);
      const ToolRun run = Krwtool({"render", Sample(board), "-o", out});
      EXPECT_EQ(run.Exit, 2);
      EXPECT_NE(run.Err.find(".jpg"), std::string::npos) << run.Err;
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
  // The endings that were always taken still are, in any letter case.
  EXPECT_EQ(Krwtool({"render", Sample("demo.krw"), "-o", dir.File("x.PNG")}).Exit, 0);
  EXPECT_EQ(ReadAll(dir.File("x.PNG")).substr(1, 3), "PNG");
}

// The option names a text gives, "--scale" and the like.
std::vector<std::string> OptionsIn(const std::string& text) {
  std::vector<std::string> options;
  const QRegularExpression option("--[a-z][a-z-]*[a-z]");
  auto it = option.globalMatch(QString::fromStdString(text));
  while (it.hasNext()) options.push_back(it.next().captured().toStdString());
  return options;
}

// A manual page as text: "\-" is a dash.
std::string ManualPage(const char* name) {
  std::string page = ReadAll(SamplesDir() + "/../packaging/man/" + name);
  std::string plain;
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (page[i] == '\\' && i + 1 < page.size() && page[i + 1] == '-') continue;
    plain += page[i];
  }
  return plain;
}

TEST(RenderTypes, UsageAndManualPagesNameEveryOption) {
  const std::string manual = ManualPage("krwtool.1");
  ASSERT_FALSE(manual.empty());
  const std::string usage = Krwtool({"--help"}).Out;
  for (const char* option : {"--scale", "--repair-list", "--repair-item", "--locator", "--paper",
                             "--caption", "--size", ".jpg"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << "krwtool --help lacks " << option;
    EXPECT_NE(manual.find(option), std::string::npos) << "krwtool.1 lacks " << option;
  }
  // Every command either render takes is in the manual page.
  for (const char* board : {"demo.krw", "demo.brd"}) {
    const ToolRun help = Krwtool({"render", Sample(board), "--help"});
    ASSERT_EQ(help.Exit, 0);
    for (const std::string& option : OptionsIn(help.Out))
      EXPECT_NE(manual.find(option), std::string::npos) << "krwtool.1 lacks " << option;
  }

  const std::string kerrow = ManualPage("kerrow.1");
  for (const char* name : {"--repair-list", "--help", "--version", "Ctrl+R", "Ctrl+V", "F3",
                           "Shift+F3", "Ctrl+D", "Ctrl+E", "Alt+O", "Esc"})
    EXPECT_NE(kerrow.find(name), std::string::npos) << "kerrow.1 lacks " << name;
}

}  // namespace
