// kerrow's command line: a board path, --help, --version, mistakes.
#include "command_line.h"

#include <gtest/gtest.h>

namespace kerrow::ui::test {

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, Cases) {
  struct Case {
    QStringList args;
    Action what;
    QString path;
  };
  const Case cases[] = {
      {{}, Action::Run, ""},
      {{"board.krw"}, Action::Run, "board.krw"},
      {{QString::fromUtf8("/資料 夾/My Board.krw")},
       Action::Run,
       QString::fromUtf8("/資料 夾/My Board.krw")},
      {{"--help"}, Action::Help, ""},
      {{"board.krw", "-h"}, Action::Help, ""},
      {{"--version"}, Action::Version, ""},
      {{"--", "-odd.krw"}, Action::Run, "-odd.krw"},
      {{"--bogus"}, Action::Error, ""},
      {{"a.krw", "b.krw"}, Action::Error, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.What, c.what);
    if (c.what == Action::Run) {
      EXPECT_EQ(line.BoardPath, c.path);
    }
    if (c.what == Action::Error) {
      EXPECT_FALSE(line.Error.isEmpty());
    }
  }
}

TEST(CommandLineTest, RepairListNeedsItsReportAndABoard) {
  struct Case {
    QStringList args;
    Action what;
    QString board, report;
  };
  const Case cases[] = {
      {{"board.krw", "--repair-list", "r.txt"}, Action::Run, "board.krw", "r.txt"},
      {{"--repair-list", "r.txt", "board.krw"}, Action::Run, "board.krw", "r.txt"},
      {{"board.krw", "--repair-list"}, Action::Error, "", ""},
      {{"--repair-list", "r.txt"}, Action::Error, "", ""},
      {{"b.krw", "--repair-list", "r.txt", "--repair-list", "s.txt"}, Action::Error, "", ""},
      {{"b.krw", "--", "--repair-list"}, Action::Error, "", ""},  // a second file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.What, c.what);
    if (c.what == Action::Run) {
      EXPECT_EQ(line.BoardPath, c.board);
      EXPECT_EQ(line.RepairListPath, c.report);
    } else {
      EXPECT_FALSE(line.Error.isEmpty());
    }
  }
}

TEST(CommandLineTest, SerialForTheRepairRecord) {
  const CommandLine line = ParseCommandLine({"b.krw", "--repair-list", "r.txt", "--serial", "SN 7"});
  EXPECT_EQ(line.What, Action::Run);
  EXPECT_EQ(line.Serial, QStringLiteral("SN 7"));
  EXPECT_EQ(ParseCommandLine({"--serial", "SN7"}).Serial, QStringLiteral("SN7"));  // no report needed
  EXPECT_EQ(ParseCommandLine({"b.krw", "--serial"}).What, Action::Error);
}

// --serial "  SN  " was stored with its spaces and "   " taken as a serial.
TEST(CommandLineTest, SerialIsTrimmedAndABlankOneRefused) {
  EXPECT_EQ(ParseCommandLine({"--serial", "  SN 7 "}).Serial, QStringLiteral("SN 7"));
  const CommandLine blank = ParseCommandLine({"b.krw", "--serial", "   "});
  EXPECT_EQ(blank.What, Action::Error);
  EXPECT_TRUE(blank.Error.contains("blanks")) << blank.Error.toStdString();
}

}  // namespace
}  // namespace kerrow::ui::test
