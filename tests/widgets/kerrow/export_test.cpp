// File > Export Picture and File > Print of the main window.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include "find_net_form.h"
#include "image_widget.h"
#include "canvas/export_service.h"
#include "canvas/picture_export.h"
#include "modal_dialogs.h"
#include "search_marks.h"
#include "ui_fixture.h"

namespace kerrow::ui::test {
namespace {

class ExportTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form->Seams().SaveDialog = [this](const QString& title, const QString&) {
      saveTitles << title;
      if (saveAnswers.empty()) return QString();
      const QString path = saveAnswers.front();
      saveAnswers.pop_front();
      return path;
    };
    OpenDemo();
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::deque<QString> saveAnswers;
  QStringList saveTitles;
};

TEST_F(ExportTest, EachTypeThroughTheMenuAndThePngIsThePicture) {
  form->RunFindNet(kTextFindNetByNetName, "GND", "", "");
  for (const char* name : {"out.png", "out.svg", "out.pdf"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(name);
    saveAnswers.push_back(path);
    form->ExportPictureItem->trigger();
    const QByteArray bytes = Read(path);
    ASSERT_FALSE(bytes.isEmpty());
    if (path.endsWith(".png")) {
      // Exactly the window's picture, without a caption by default.
      const QImage png = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(png, form->Image->Bitmap().convertToFormat(QImage::Format_RGB32));
    } else if (path.endsWith(".svg")) {
      EXPECT_TRUE(bytes.contains("<svg"));
      EXPECT_FALSE(bytes.contains("<image"));
      EXPECT_TRUE(bytes.contains("demo.krw"));  // the caption
      EXPECT_TRUE(bytes.contains("Net 1: GND"));
    } else {
      EXPECT_TRUE(bytes.startsWith("%PDF"));
    }
  }
  EXPECT_EQ(saveTitles.size(), 3);
  EXPECT_EQ(saveTitles.first(), "Export Picture");
  EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
}

TEST_F(ExportTest, AFailureIsToldWithItsReasonAndNothingIsWritten) {
  const QString path = dir.filePath("no-such-folder/out.pdf");
  saveAnswers.push_back(path);
  form->ExportPictureItem->trigger();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith("Export failed: ")) << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(path));
  EXPECT_FALSE(QFile::exists(path));
  // Cancelling the dialog writes nothing and says nothing.
  form->ExportPictureItem->trigger();
  EXPECT_EQ(messages.size(), 1);
}

TEST_F(ExportTest, CtrlEExportsAndRunsNoFindNet) {
  QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(saveTitles.size(), 1);
  EXPECT_FALSE(form->FindNetForm()->isVisible());
  EXPECT_TRUE(inputTitles.isEmpty());
  EXPECT_EQ(form->ExportPictureItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

// The export draws the picture once more; what the window shows and what
// the next command does must not change (a find's turn to the found side is
// decided by a flag each drawing flips).
TEST_F(ExportTest, ExportingLeavesTheViewAsItWas) {
  inputAnswers.push_back(QString("R1"));  // a bottom part: the view turns
  form->FindComponentPartItemClick();
  const QImage before = form->Image->Bitmap().copy();
  const bool autoSide = S().AutoSideFlag;
  const bool top = S().View.Top_fg;
  // A click's result in panel 2, which a drawing's marks pass would not give.
  QTest::mouseClick(form->Image, Qt::LeftButton, {}, PinPoint(*form, 0));
  const QString panels[3] = {Panel(0), Panel(1), Panel(2)};
  const std::array<QString, 3> stored = S().StatusPanels;
  form->CurrentPicture(true, true);
  EXPECT_EQ(S().StatusPanels, stored);
  EXPECT_EQ(form->Image->Bitmap(), before);
  EXPECT_EQ(S().AutoSideFlag, autoSide);
  EXPECT_EQ(S().View.Top_fg, top);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Panel(i), panels[i]);
}

TEST_F(ExportTest, CaptionSaysWhatThePictureShowsInTheWindowsLanguage) {
  form->RunFindNet(kTextFindNetByNetName, "GND", "", "VCC");
  canvas::PictureCaption c = form->CurrentCaption();
  EXPECT_EQ(c.FileName, "demo.krw");
  EXPECT_FALSE(c.DateTime.isEmpty());
  EXPECT_TRUE(c.Lines.contains(Panel(0)));
  EXPECT_TRUE(c.Lines.contains(Panel(1)));
  ASSERT_EQ(c.Keys.size(), 2u);
  EXPECT_EQ(c.Keys[0].Color, NetEntryColor(0));
  EXPECT_EQ(c.Keys[0].Text, "Net 1: GND");
  EXPECT_EQ(c.Keys[1].Color, NetEntryColor(2));
  EXPECT_EQ(c.Keys[1].Text, "Net 3: VCC");

  form->ChineseItemClick();
  EXPECT_EQ(form->CurrentCaption().Keys[0].Text, QString::fromUtf8(u8"網路 1：GND"));
  EXPECT_EQ(form->ExportPictureItem->text(), QString::fromUtf8(u8"匯出圖片..."));
  EXPECT_EQ(form->PrintItem->text(), QString::fromUtf8(u8"列印..."));
  form->EnglishItemClick();
  EXPECT_EQ(form->ExportPictureItem->text(), "Export Picture...");
  EXPECT_EQ(form->PaperColorsItem->text(), "Export in Paper Colors");

  // Cleared marks leave no colours to explain; a hook adds its own.
  form->ClearSelectItemClick();
  form->ExtraCaptionKeys = [](canvas::PictureCaption& caption) {
    caption.Keys.push_back({platform::colors::Red, "repair item"});
  };
  c = form->CurrentCaption();
  ASSERT_EQ(c.Keys.size(), 1u);
  EXPECT_EQ(c.Keys[0].Text, "repair item");
}

// The user's colours as the window draws them, with names, numbers and all
// three Find Net colours, in paper colours: every ink reads on white.
TEST_F(ExportTest, PaperColoursOfTheRealPictureReadOnWhite) {
  form->ShowHidePartNameItemClick();
  form->ShowHideNailNumberItemClick();
  form->RunFindNet(kTextFindNetByNetName, "GND", "VCC", "SIG");
  const canvas::ExportPicture picture = form->CurrentPicture(true, false);
  ASSERT_FALSE(picture.Calls.empty());
  const std::vector<canvas::CanvasCall> paper =
      canvas::PaperCalls(picture.Calls, picture.Width, picture.Height);
  EXPECT_EQ(paper.front().brush.Color, platform::colors::White);
  for (const canvas::CanvasCall& call : paper)
    for (platform::WinColor c : {call.pen.Color, call.brush.Color, call.font.Color})
      if (c != platform::colors::White) {
        ASSERT_GE(canvas::ContrastAgainstWhite(c), 3.0)
            << canvas::RecordingCanvas::Describe(call) << std::hex << " " << c;
      }
}

// A print that failed (the PDF's folder missing) was silent: the preview
// threw the result away. It now says why; a print that worked says nothing.
TEST_F(ExportTest, AFailedPrintSaysWhy) {
  const struct {
    QString path;
    bool fails;
  } cases[] = {{dir.filePath("printed.pdf"), false}, {dir.filePath("missing/printed.pdf"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    messages.clear();
    WhenModalOpens([&c](QWidget* w) {
      auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
      if (!preview) {
        w->close();
        return;
      }
      preview->printer()->setOutputFormat(QPrinter::PdfFormat);
      preview->printer()->setOutputFileName(c.path);
      preview->findChild<QPrintPreviewWidget*>()->print();
      preview->accept();
    });
    form->PrintItem->trigger();
    EXPECT_EQ(QFile::exists(c.path), !c.fails);
    if (!c.fails) {
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      continue;
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Print failed: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(c.path));
  }
}

// The page showed the whole window with its empty sides; it shows the
// board's area of the view, in which every drawn pixel lies.
TEST_F(ExportTest, PrintShowsTheBoardsAreaOfTheView) {
  const canvas::ExportPicture picture =
      canvas::PictureForPrint(form->CurrentPicture(false, false), form->CurrentCaption());
  const QRect all(0, 0, picture.Width, picture.Height);
  ASSERT_TRUE(all.contains(picture.Area));
  EXPECT_TRUE(picture.Area.width() < all.width() - 20 || picture.Area.height() < all.height() - 20)
      << picture.Area.width() << "x" << picture.Area.height();
  const QImage shown = form->Image->Bitmap().convertToFormat(QImage::Format_RGB32);
  const QRgb ground = shown.pixel(0, 0);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != ground) {
        ASSERT_TRUE(picture.Area.contains(x, y)) << x << "," << y;
      }
}

// With no board, Export wrote an all-black picture and Print showed an empty
// page: both are off until a board shows, as in KerrowR4.
class ExportWithoutBoardTest : public WindowTest {};

TEST_F(ExportWithoutBoardTest, ExportAndPrintNeedABoard) {
  int dialogs = 0;
  form->Seams().SaveDialog = [&dialogs](const QString&, const QString&) {
    ++dialogs;
    return QString();
  };
  EXPECT_FALSE(form->ExportPictureItem->isEnabled());
  EXPECT_FALSE(form->PrintItem->isEnabled());
  QTest::keyClick(form.get(), Qt::Key_E, Qt::ControlModifier);
  form->ExportPictureItemClick();
  int previews = 0;
  QTimer::singleShot(0, form.get(), [&previews] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      ++previews;
      w->close();
    }
  });
  form->PrintItemClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(previews, 0);
  OpenDemo();
  EXPECT_TRUE(form->ExportPictureItem->isEnabled());
  EXPECT_TRUE(form->PrintItem->isEnabled());
}

TEST_F(ExportTest, PrintOpensThePreviewWhichCloses) {
  bool seen = false;
  QTimer::singleShot(0, form.get(), [&seen] {
    auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    seen = preview && preview->windowTitle() == "Print Preview";
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  QTimer::singleShot(5000, form.get(), [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  form->PrintItem->trigger();
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace kerrow::ui::test
