// Nothing lost by the Kerrow window's two saves: "Save to be Initial State"
// and the colour panel's Ok. A read-only folder, a full or failing disk and a
// folder that is gone each show a message, keep the earlier file byte for
// byte and leave no temporary file; the window stays usable. Tests run as
// root, whom permissions do not stop: the failures are injected through
// platform::SetSaveFaultHook, and every case asserts that the seam was
// reached.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include "color_panel.h"
#include "platform/safe_save.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {

namespace {

using platform::SaveStage;
using SaveNothingLostTest = WindowTest;

class InjectedFault {
 public:
  explicit InjectedFault(SaveStage failing) {
    platform::SetSaveFaultHook([this, failing](SaveStage stage) {
      if (stage == failing) ++failed;
      return stage == failing;
    });
  }
  ~InjectedFault() { platform::SetSaveFaultHook(nullptr); }
  int failed = 0;
};

QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

const SaveStage kStages[] = {SaveStage::Open, SaveStage::Write, SaveStage::Flush,
                             SaveStage::Rename};

TEST_F(SaveNothingLostTest, InitialStateSaveFailuresKeepTheEarlierFile) {
  const QByteArray earlier =
      "Top_fg=1\nMapLive_i=4\nMirror_fg=1\nFlip_fg=0\nRotate_i=1\n"
      "MoveOffsetX_i=0\nMoveOffsetY_i=0\nRate_f=2\n";
  const QString setPath = dir.filePath("demo.set");
  WriteBytes(setPath, earlier);
  OpenDemo();
  messages.clear();
  form->RotateRightTBClick();
  for (SaveStage stage : kStages) {
    SCOPED_TRACE(static_cast<int>(stage));
    {
      InjectedFault fault(stage);
      form->SavetobeInitialStateItemClick();
      ASSERT_EQ(fault.failed, 1);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Set Initial Fail !!");
    messages.clear();
    EXPECT_EQ(ReadBytes(setPath), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"demo.krw", "demo.set"}));
  }
  // Still usable, and the next save writes the whole file.
  form->SavetobeInitialStateItemClick();
  EXPECT_TRUE(messages.isEmpty());
  const QByteArray saved = ReadBytes(setPath);
  EXPECT_TRUE(saved.startsWith("Top_fg=1\nMapLive_i=4\n")) << saved.toStdString();
  EXPECT_TRUE(saved.endsWith("Rate_f=2\n")) << saved.toStdString();
  EXPECT_EQ(saved.count('\n'), 8);
}

TEST_F(SaveNothingLostTest, InitialStateSaveIntoAFolderThatIsGone) {
  const QString folder = dir.filePath("boards");
  ASSERT_TRUE(QDir().mkpath(folder));
  OpenThroughDialog(WriteBoard(folder + "/demo.krw", kDemoBoardPlain));
  ASSERT_TRUE(S().View.BoardShown);
  ASSERT_TRUE(QDir(folder).removeRecursively());
  WriteBytes(folder, "a regular file");
  form->SavetobeInitialStateItemClick();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Set Initial Fail !!");
  EXPECT_EQ(ReadBytes(folder), "a regular file");
  // The board is still shown and the view commands still work.
  form->MirrorTBClick();
  EXPECT_EQ(S().Board.PinCount, 7);
}

TEST_F(SaveNothingLostTest, ColourPanelOkFailuresKeepTheEarlierSettings) {
  const QString config =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kerrow";
  ASSERT_TRUE(QDir().mkpath(config));
  const QString ini = config + "/Kerrow.ini";
  const QByteArray earlier = "[Software\\Kerrow\\Config]\nSet Nail Color Top=42\n";
  WriteBytes(ini, earlier);
  OpenDemo();
  messages.clear();
  form->SetColorItemClick();
  ASSERT_FALSE(form->SetColorPanel->isHidden());
  S().Colors.NailColorTop = 7;
  for (SaveStage stage : kStages) {
    SCOPED_TRACE(static_cast<int>(stage));
    bool ok = true;
    {
      InjectedFault fault(stage);
      ok = form->SetColorPanel->OkButtonClick();
      ASSERT_EQ(fault.failed, 1);
    }
    EXPECT_FALSE(ok);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(ini)) << messages[0].toStdString();
    messages.clear();
    EXPECT_EQ(ReadBytes(ini), earlier);
    EXPECT_EQ(QDir(config).entryList(QDir::Files), QStringList{"Kerrow.ini"});
    // The panel stays up with the chosen colour in effect for this run.
    EXPECT_FALSE(form->SetColorPanel->isHidden());
    EXPECT_EQ(S().Colors.NailColorTop, 7u);
  }
  EXPECT_TRUE(form->SetColorPanel->OkButtonClick());
  EXPECT_TRUE(ReadBytes(ini).contains("Set Nail Color Top=7\n"));
  QFile::remove(ini);
}

}  // namespace
}  // namespace kerrow::ui::test
