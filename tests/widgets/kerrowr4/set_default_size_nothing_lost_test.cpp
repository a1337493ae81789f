// Nothing lost by KerrowR4's only save, Set Default Size: when the .con file
// cannot be written (read-only folder, full disk, folder gone) the error
// display says so, the earlier .con file keeps its value and the board stays
// usable. Tests run as root, whom permissions do not stop: the failures are
// injected through platform::SetSaveFaultHook, and each case asserts that
// the seam was reached.
#include <QDir>

#include "form_set_default_size.h"
#include "platform/safe_save.h"
#include "ui_fixture.h"

using namespace kerrowr4_ui_test;

namespace {

using platform::SaveStage;

QString ErrorText;
ModalScript::Answer TakeError = [](QWidget* w) {
  auto* box = qobject_cast<QMessageBox*>(w);
  ErrorText = box ? box->text() : QString("not a message box");
  if (box) box->accept();
};

ModalScript::Answer TypeSize(const QString& text) {
  return [text](QWidget* w) {
    auto* edit = w->findChild<QLineEdit*>();
    if (edit) edit->setText(text);
    Accept(w);
  };
}

TEST_F(R4UiTest, SetDefaultSizeFailuresShowTheErrorAndKeepTheConFile) {
  OpenSmallBoard("10");
  for (SaveStage stage : {SaveStage::Open, SaveStage::Write, SaveStage::Flush, SaveStage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    int failed = 0;
    platform::SetSaveFaultHook([&](SaveStage s) {
      if (s == stage) ++failed;
      return s == stage;
    });
    ErrorText.clear();
    ModalScript script({TypeSize("5"), TakeError});
    script.Run([&] { form->SetDefaultSize1Click(); });
    platform::SetSaveFaultHook(nullptr);
    ASSERT_EQ(failed, 1);
    EXPECT_EQ(script.Seen(), 2);
    EXPECT_TRUE(ErrorText.contains("small.con")) << ErrorText.toStdString();
    EXPECT_EQ(Read("small.con"), "10");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"small.brd", "small.con"}));
    // The new size applies to this session; the board is still shown.
    EXPECT_EQ(View().DefaultSize, 5);
    EXPECT_TRUE(form->Core().Loaded());
  }
}

TEST_F(R4UiTest, SetDefaultSizeIntoAFolderThatIsGone) {
  const QString folder = dir.path() + "/boards";
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::string path = Write("boards/gone.brd", SmallBoard());
  Write("boards/gone.con", "10");
  OpenThroughSeam(path);
  ASSERT_TRUE(form->Core().Loaded());
  ASSERT_TRUE(QDir(folder).removeRecursively());
  Write("boards", "a regular file");
  ErrorText.clear();
  ModalScript script({TypeSize("3"), TakeError});
  script.Run([&] { form->SetDefaultSize1Click(); });
  EXPECT_EQ(script.Seen(), 2);
  EXPECT_TRUE(ErrorText.contains("gone.con")) << ErrorText.toStdString();
  EXPECT_EQ(Read("boards"), "a regular file");
  EXPECT_TRUE(form->Core().Loaded());
}

}  // namespace
