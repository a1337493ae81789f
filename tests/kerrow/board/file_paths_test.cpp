// Paths that are not ASCII: a board in a folder named in German and Chinese
// opens through every reader, and its initial state saves and reads back.
// The path goes to the system as Unicode, never through a local 8-bit code
// page that would lose the characters on some systems.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "board_fixtures.h"
#include "initial_state.h"
#include "line_primitives.h"
#include "sample_board.h"
#include "section_readers.h"

namespace kerrow {
namespace {

TEST(BoardFilePaths, NonAsciiNamesOpenAndSave) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + QString::fromUtf8("/Prüfplatz 測試");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString board = folder + QString::fromUtf8("/板 ä.krw");
  {
    QFile file(board);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string stored = test::Krw(test::kSampleBoard);
    file.write(stored.data(), static_cast<qint64>(stored.size()));
  }
  const std::string path = board.toStdString();  // UTF-8, as the programs pass it

  BoardData fromFile, fromBytes;
  ViewState view;
  ReadBoardSections(path, fromFile, view);
  ReadBoardSectionsFromBytes(test::Krw(test::kSampleBoard), fromBytes, view);
  EXPECT_GT(fromFile.PinCount, 0);
  EXPECT_GT(fromFile.NailCount, 0);
  EXPECT_GT(fromFile.OutlineCount, 0);
  EXPECT_EQ(fromFile.PinCount, fromBytes.PinCount);
  EXPECT_EQ(fromFile.NailCount, fromBytes.NailCount);
  EXPECT_EQ(fromFile.OutlineCount, fromBytes.OutlineCount);
  EXPECT_EQ(OpenFile_CS(path).GetStatus(), kStatusOk);

  const std::string setPath = InitialStatePath(path);
  ViewState saved;
  saved.MapLive_i = 4;
  saved.Rotate_i = 3;
  saved.Rate_f = 1.5f;
  const platform::SaveResult result = WriteInitialState(setPath, saved);
  ASSERT_TRUE(result.Ok) << result.Error;
  EXPECT_TRUE(QFile::exists(folder + QString::fromUtf8("/板 ä.set")));
  ViewState read;
  const InitialStateResult got = ReadInitialState(setPath, read);
  EXPECT_TRUE(got.Existed);
  EXPECT_FALSE(got.OpenFailed);
  EXPECT_EQ(FormatInitialState(read), FormatInitialState(saved));
}

}  // namespace
}  // namespace kerrow
