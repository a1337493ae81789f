// File > Export Picture and File > Print of KerrowR4's window.
#include <QAction>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <deque>
#include <set>

#include "brd_view.h"
#include "canvas/picture_export.h"
#include "search_entry_form.h"
#include "ui_fixture.h"

namespace kerrowr4_ui_test {
namespace {

// The form's save dialog is replaced by a queue. Each call adds to saveDialogs and takes the next
// path from saveAnswers, or an empty string when none is queued.
class R4ExportTest : public R4UiTest {
 protected:
  void SetUp() override {
    R4UiTest::SetUp();
    form->SaveDialog = [this](QWidget*) {
      ++saveDialogs;
      if (saveAnswers.empty()) return QString();
      const QString path = saveAnswers.front();
      saveAnswers.pop_front();
      return path;
    };
  }
  // A NET NAME search with the entries typed into its dialog.
  void SearchNets(const QString& e1, const QString& e2, const QString& e3) {
    // The entries are set with setText and confirmed by clicking OK, not by Enter. Exactly one
    // dialog must appear.
    ModalScript script({[&](QWidget*) {
      form->FormSignal->EditOf(1)->setText(e1);
      form->FormSignal->EditOf(2)->setText(e2);
      form->FormSignal->EditOf(3)->setText(e3);
      form->FormSignal->Button1->click();
    }});
    script.Run([&] { form->Net1Click(); });
    ASSERT_EQ(script.Seen(), 1);
  }
  QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::deque<QString> saveAnswers;
  int saveDialogs = 0;
};

// Export and Print stay disabled until a board opens. The format follows the extension. The PNG
// must equal the paint box image once both are RGB32. The SVG must hold no embedded image but
// carry the file name and net captions as text. The PDF is checked only by its header.
TEST_F(R4ExportTest, EachTypeThroughTheMenuAndThePngIsThePaintBox) {
  EXPECT_FALSE(form->ExportPicture1->isEnabled());  // no board yet
  EXPECT_FALSE(form->Print1->isEnabled());
  OpenSmallBoard();
  ASSERT_TRUE(form->ExportPicture1->isEnabled());
  SearchNets("GND", "", "SIG");
  for (const char* name : {"out.png", "out.svg", "out.pdf"}) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(name);
    saveAnswers.push_back(path);
    form->ExportPicture1->trigger();
    const QByteArray bytes = ReadAll(path);
    ASSERT_FALSE(bytes.isEmpty());
    if (path.endsWith(".png")) {
      const QImage png = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(png, form->PaintBox1->Image().convertToFormat(QImage::Format_RGB32));
    } else if (path.endsWith(".svg")) {
      EXPECT_FALSE(bytes.contains("<image"));
      EXPECT_TRUE(bytes.contains("small.brd"));
      EXPECT_TRUE(bytes.contains("NET NAME 1: GND"));
      EXPECT_TRUE(bytes.contains("NET NAME 3: SIG"));
    } else {
      EXPECT_TRUE(bytes.startsWith("%PDF"));
    }
  }
  EXPECT_EQ(saveDialogs, 3);
}

// The folder does not exist, so exactly one box must appear. Its text starts with "Export failed:
// " and names the path, and no file is left behind.
TEST_F(R4ExportTest, AFailureIsToldWithItsReason) {
  OpenSmallBoard();
  const QString path = dir.filePath("no-such-folder/out.svg");
  saveAnswers.push_back(path);
  QString text;
  ModalScript script({[&](QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
    Accept(w);
  }});
  script.Run([&] { form->ExportPicture1->trigger(); });
  EXPECT_EQ(script.Seen(), 1);
  EXPECT_TRUE(text.startsWith("Export failed: ")) << text.toStdString();
  EXPECT_TRUE(text.contains(path));
  EXPECT_FALSE(QFile::exists(path));
}

// A print that failed (the PDF's folder missing) was silent: the preview
// threw the result away. It now says why; a print that worked says nothing.
TEST_F(R4ExportTest, AFailedPrintSaysWhy) {
  // One case prints to a writable path and one into a missing folder. The second answer meets a
  // box only when printing fails, hence two dialogs seen against one.
  OpenSmallBoard();
  const struct {
    QString path;
    bool fails;
  } cases[] = {{dir.filePath("printed.pdf"), false}, {dir.filePath("missing/printed.pdf"), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QString text;
    ModalScript script({[&c](QWidget* w) {
                          auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
                          ASSERT_NE(preview, nullptr);
                          preview->printer()->setOutputFormat(QPrinter::PdfFormat);
                          preview->printer()->setOutputFileName(c.path);
                          // Printing goes through the preview widget so the preview's own print
                          // path is the one tested; accept then closes the dialog.
                          preview->findChild<QPrintPreviewWidget*>()->print();
                          preview->accept();
                        },
                        [&text](QWidget* w) {
                          if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
                          Accept(w);
                        }});
    script.Run([&] { form->Print1->trigger(); });
    EXPECT_FALSE(script.TimedOut());
    EXPECT_EQ(QFile::exists(c.path), !c.fails);
    EXPECT_EQ(script.Seen(), c.fails ? 2 : 1);
    if (c.fails) {
      EXPECT_TRUE(text.startsWith("Print failed: ")) << text.toStdString();
      EXPECT_TRUE(text.contains(c.path)) << text.toStdString();
    }
  }
}

// The letter commands run whatever the modifiers; Ctrl+E must export and
// nothing else, from the memo that holds the focus.
TEST_F(R4ExportTest, CtrlEFromTheMemoExportsAndNothingElse) {
  OpenSmallBoard();
  const QStringList memo = MemoLines();
  const int kind = View().SearchKind;
  // The save dialog is a replaced function, not a modal widget, so no dialog is seen. One save
  // call, with an unchanged memo and search kind, shows that E did nothing besides export.
  EXPECT_EQ(KeyWithDialogs(Qt::Key_E, {}, Qt::ControlModifier), 0);
  EXPECT_EQ(saveDialogs, 1);
  EXPECT_EQ(MemoLines(), memo);
  EXPECT_EQ(View().SearchKind, kind);
}

// The marks in white, red and aqua, the labels and frames, in paper colours:
// every ink reads on white, and the three marks stay apart.
TEST_F(R4ExportTest, PaperColoursKeepTheMarksReadableAndDistinct) {
  OpenSmallBoard();
  // Part names and nail numbers are turned on so that labels and their inks are in the picture
  // too.
  form->Core().ToggleAllPartNames();
  form->Core().ToggleAllNailNumbers();
  SearchNets("GND", "VCC", "SIG");
  const canvas::ExportPicture picture = form->CurrentPicture(true, true);
  ASSERT_TRUE(picture.Caption);
  ASSERT_EQ(picture.Caption->Keys.size(), 3u);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(picture.Caption->Keys[static_cast<std::size_t>(k - 1)].Color, kerrowr4::MarkColor(k));
  const auto paper = canvas::PaperCalls(picture.Calls, picture.Width, picture.Height);
  for (const canvas::CanvasCall& call : paper)
    for (platform::WinColor c : {call.pen.Color, call.brush.Color, call.font.Color}) {
      if (c != platform::colors::White) {
        // Every pen, brush and font colour other than white must have a contrast of at least 3.0
        // against white. Describe names the failing call.
        ASSERT_GE(canvas::ContrastAgainstWhite(c), 3.0) << canvas::RecordingCanvas::Describe(call);
      }
    }
  std::set<platform::WinColor> marks;
  for (int k = 1; k <= 3; ++k)
    marks.insert(canvas::PaperColor(kerrowr4::MarkColor(k), platform::colors::Black));
  EXPECT_EQ(marks.size(), 3u);
  // Clearing the marks leaves no colours to explain.
  form->Core().ClearAllSelected();
  EXPECT_TRUE(form->CurrentCaption().Keys.empty());
}

TEST_F(R4ExportTest, PrintOpensThePreviewWhichCloses) {
  OpenSmallBoard();
  QString title;
  ModalScript script({[&](QWidget* w) {
    title = w->windowTitle();
    EXPECT_NE(qobject_cast<QPrintPreviewDialog*>(w), nullptr);
    // Reject closes the preview, so the script sees it once and reads its title.
    Reject(w);
  }});
  script.Run([&] { form->Print1->trigger(); });
  EXPECT_EQ(script.Seen(), 1);
  EXPECT_EQ(title, "Print Preview");
}

// On a screen of ratio 2 (kerrowr4_ui_tests_ratio2) the PNG has the box's device
// pixels, the image the window shows, pixel for pixel.
TEST_F(R4ExportTest, AtRatioTwoThePngHasTheDevicePixels) {
  const double ratio = form->PaintBox1->devicePixelRatioF();
  // The test is skipped at ratio 1, where device and logical pixels are the same.
  if (ratio == 1.0) GTEST_SKIP() << "a screen of ratio 1";
  OpenSmallBoard();
  const QString path = dir.filePath("sharp.png");
  // An empty returned string counts as success. At ratio 2 a 400×300 box must give an 800×600 PNG
  // equal to the shown image.
  ASSERT_TRUE(form->ExportPictureTo(path).isEmpty());
  const QImage png = QImage(path).convertToFormat(QImage::Format_RGB32);
  const QImage shown = form->PaintBox1->Image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(png.size(), form->PaintBox1->size() * ratio);
  EXPECT_TRUE(png == shown);
}

}  // namespace
}  // namespace kerrowr4_ui_test
