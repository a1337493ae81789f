#include "ui_fixture.h"

#include <QFile>
#include <QTest>
#include <QTimer>

#include "image_widget.h"
#include "krw_codec.h"
#include "repair_session.h"

namespace kerrow::ui::test {

const char kDemoBoardPlain[] =
    "Kerrow test board\n"
    "<<format.asc>>\n"
    "X Y Radius\n"
    "50 50 0\n"
    "900 50 0\n"
    "900 560 0\n"
    "50 560 0\n"
    "50 50 0\n"
    "<<nails.asc>>\n"
    "Nail X Y a b Side c Net\n"
    "$12 100 100 0 0 (T) #1 GND\n"
    "$7 110 110 0 0 (T) #2 VCC\n"
    "$5 500 300 0 0 (B) #3 SIG\n"
    "$9 800 500 0 0 (T) #4 GND\n"
    "$3 300 200 0 0 (T) #5 TP\n"
    "end of nails\n"
    "<<pins.asc>>\n"
    "Part U1 (T)\n"
    "1 A 100 100 0 GND 12,\n"
    "2 B 110 110 0 VCC 7,\n"
    "3 C 120 120 0 NC 0,\n"
    "Part R1 (B)\n"
    "1 A 500 300 0 SIG 5,\n"
    "2 B 510 300 0 GND 0,\n"
    "Part C1 (T)\n"
    "1 A 800 500 0 GND 9,\n"
    "2 B 810 500 0 VCC 0,\n";

QString WriteBoard(const QString& path, const std::string& plain) {
  std::string stored;
  EncodeProblem problem;
  if (!EncodeBoardText(plain, stored, &problem)) {
    ADD_FAILURE() << "fixture board does not encode: line " << problem.Line << " " << problem.What;
    return path;
  }
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(stored.data(), static_cast<qint64>(stored.size()));
  return path;
}

void WindowTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  form = std::make_unique<TGraphicForm>();
  // Pasted lists keep their ticks here, not in a folder every run shares.
  form->Repair().PastedProgressFolder = dir.filePath("pasted");
  DialogSeams& seams = form->Seams();
  seams.OpenDialog = [this](const QString&, const QString&) {
    ++openDialogCalls;
    if (openAnswers.empty()) return QString();
    QString p = openAnswers.front();
    openAnswers.pop_front();
    return p;
  };
  seams.Message = [this](const QString& text) { messages << text; };
  seams.InputBox = [this](const QString& title, const QString& prompt, const QString&,
                          const QStringList&) -> std::optional<QString> {
    inputTitles << title;
    inputPrompts << prompt;
    if (inputAnswers.empty()) return std::nullopt;
    const bool answered = inputAnswers.front().has_value();
    const QString text = answered ? *inputAnswers.front() : QString();
    inputAnswers.pop_front();
    if (!answered) return std::nullopt;
    return text;
  };
  seams.ColorDialog = [this](platform::WinColor start) -> std::optional<platform::WinColor> {
    colorStarts.push_back(start);
    if (colorAnswers.empty()) return std::nullopt;
    auto a = colorAnswers.front();
    colorAnswers.pop_front();
    return a;
  };
  // The tests drive the timer themselves.
  form->MouseTimer->stop();
  form->show();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::qWait(0);
}

void WindowTest::TearDown() {
  form.reset();
}

void WindowTest::OpenThroughDialog(const QString& path) {
  openAnswers.push_back(path);
  form->OpenTBClick();
  // The loading windows took the focus for a moment; the window system hands
  // it back asynchronously, and shortcuts need the active window.
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  QTest::qWait(5);  // and any activation still queued is delivered now
}

QString WindowTest::OpenDemo() {
  const QString path = WriteBoard(dir.filePath("demo.krw"), kDemoBoardPlain);
  OpenThroughDialog(path);
  return path;
}

platform::WinColor PixelAt(TGraphicForm& form, int x, int y) {
  const QRgb p = form.Image->Bitmap().pixel(x, y);
  return static_cast<platform::WinColor>(qRed(p)) |
         (static_cast<platform::WinColor>(qGreen(p)) << 8) |
         (static_cast<platform::WinColor>(qBlue(p)) << 16);
}

bool ColourNear(TGraphicForm& form, int x, int y, int radius, platform::WinColor colour) {
  const QImage& image = form.Image->Bitmap();
  for (int yy = y - radius; yy <= y + radius; ++yy)
    for (int xx = x - radius; xx <= x + radius; ++xx) {
      if (!image.rect().contains(xx, yy)) continue;
      if (PixelAt(form, xx, yy) == colour) return true;
    }
  return false;
}

QPoint PinPoint(TGraphicForm& form, int pin) {
  const PinRecord& p = form.State().Board.Pins[static_cast<size_t>(pin)];
  return {p.PixelX, p.PixelY};
}

QPoint NailPoint(TGraphicForm& form, int nail) {
  const NailRecord& n = form.State().Board.Nails[static_cast<size_t>(nail)];
  return {n.PixelX, n.PixelY};
}

}  // namespace kerrow::ui::test
