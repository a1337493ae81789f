#pragma once
// The real main window under test, with its dialogs answered by the test:
// the open dialog returns a queued path, input boxes queued answers, message
// boxes are recorded, the colour dialog a queued colour.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "graphic_form.h"

namespace kerrow::ui::test {

// A small board, plain text: an outline, five nails (12, 7, 9 and 3 on top, 5
// on the bottom; 3 at 300/200 on net TP probes no pin, the others sit on pins) and parts U1 (T,
// three pins 100/100, 110/110, 120/120 on nets GND, VCC, NC), R1 (B, 500/300 SIG and 510/300 GND)
// and C1 (T, 800/500 GND and 810/500 VCC). Pin spacing 10 units.
extern const char kDemoBoardPlain[];

// Writes plain as a scrambled .krw file; returns the path.
QString WriteBoard(const QString& path, const std::string& plain);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a board through OpenTBClick with the dialog answered.
  void OpenThroughDialog(const QString& path);
  // The demo board written into the temporary folder and opened.
  QString OpenDemo();

  KerrowState& S() { return form->State(); }
  QString Panel(int i) const { return form->StatusText(i); }

  QTemporaryDir dir;
  std::unique_ptr<TGraphicForm> form;
  std::deque<QString> openAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<std::optional<platform::WinColor>> colorAnswers;
  QStringList messages;
  QStringList inputTitles;
  QStringList inputPrompts;
  std::vector<platform::WinColor> colorStarts;
  int openDialogCalls = 0;
};

// Whether a pixel of the colour lies within radius of (x, y) in the bitmap.
bool ColourNear(TGraphicForm& form, int x, int y, int radius, platform::WinColor colour);
// The window position of pin i / nail i as the last drawing stored it.
QPoint PinPoint(TGraphicForm& form, int pin);
QPoint NailPoint(TGraphicForm& form, int nail);

// The RGB of a pixel of the image's bitmap as a Windows colour.
platform::WinColor PixelAt(TGraphicForm& form, int x, int y);

}  // namespace kerrow::ui::test
