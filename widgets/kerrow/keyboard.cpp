// Keys and wheel. Menu shortcuts take their keys first (Qt's
// shortcut map runs before any key event); what they leave arrives here:
// FormKeyDown with the key code and shift state, then FormKeyPress with the
// character.
#include <QKeyEvent>
#include <QToolButton>
#include <QWheelEvent>

#include "graphic_form.h"
#include "image_widget.h"
#include "repair_session.h"
#include "platform/number_format.h"

namespace kerrow::ui {

void TGraphicForm::keyPressEvent(QKeyEvent* e) {
  repair_->StopLocator();
  FormKeyDown(e->key(), e->modifiers());
  // Alt and Ctrl chords produce no character for the key-press handler (the
  // older platform sent them as system or control characters).
  const QString text = e->text();
  if (text.size() == 1 && !(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
    FormKeyPress(text.at(0));
  e->accept();
}

// The image is brought up to date on the screen before the next key or
// wheel notch is handled.
void TGraphicForm::PressedThenRepaint(QToolButton* button, void (TGraphicForm::*command)()) {
  WithButtonPressed(button, [this, command] { (this->*command)(); });
  Image->repaint();
}

void TGraphicForm::FormKeyPress(QChar key) {
  const char16_t c = key.unicode();
  if (c == 27) {
    // With a repair list loaded, a stray Esc after a dialog closed would
    // lose the window and its place in the list: asked first.
    if (!repair_->MayCloseAtEsc()) return;
    close();
    return;
  }
  if (c == '+') {
    PressedThenRepaint(IncreaseTB, &TGraphicForm::IncreaseTBClick);
    return;
  }
  if (c == '-') {
    PressedThenRepaint(DecreaseTB, &TGraphicForm::DecreaseTBClick);
    return;
  }
  switch (key.toUpper().unicode()) {
    case 'B':
      BottomTBClick();
      break;
    case 'C':
      FindComponentPinItemClick();
      break;
    case 'D':
      FindComponentPartItemClick();
      break;
    case 'E':
      FindNetByNetNameItemClick();
      break;
    case 'F':
      WithButtonPressed(FlipTB, [this] { FlipTBClick(); });
      break;
    case 'L':
      WithButtonPressed(RotateTB, [this] { RotateTBClick(); });
      break;
    case 'M':
      WithButtonPressed(MirrorTB, [this] { MirrorTBClick(); });
      break;
    case 'N':
      FindNailByNailNumberItemClick();
      break;
    case 'R':
      WithButtonPressed(RotateRightTB, [this] { RotateRightTBClick(); });
      break;
    case 'S':
      FindNetByNailNumberItemClick();
      break;
    case 'T':
      TopTBClick();
      break;
    default:
      break;
  }
}

void TGraphicForm::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  switch (key) {
    case Qt::Key_Left:
      PressedThenRepaint(MoveLeftTB, &TGraphicForm::MoveLeftTBClick);
      return;
    case Qt::Key_Up:
      PressedThenRepaint(MoveUpTB, &TGraphicForm::MoveUpTBClick);
      return;
    case Qt::Key_Right:
      PressedThenRepaint(MoveRightTB, &TGraphicForm::MoveRightTBClick);
      return;
    case Qt::Key_Down:
      PressedThenRepaint(MoveDownTB, &TGraphicForm::MoveDownTBClick);
      return;
    case Qt::Key_P: {
      const BoardData& b = state_->Board;
      const QString text =
          "MaxX: " + QString::fromStdString(platform::FormatExtent(b.BoardMaxX)) +
          "\nMinX: " + QString::fromStdString(platform::FormatExtent(b.BoardMinX)) +
          "\nMaxY: " + QString::fromStdString(platform::FormatExtent(b.BoardMaxY)) +
          "\nMinY: " + QString::fromStdString(platform::FormatExtent(b.BoardMinY));
      ShowMessage(text);
      if (shift & Qt::AltModifier) ShowHidePartNameItemClick();
      return;
    }
    default:
      break;
  }
  if (!(shift & Qt::AltModifier)) return;
  switch (key) {
    case Qt::Key_C:
      ClearSelectItemClick();
      break;
    case Qt::Key_N:
      ShowHideNailNumberItemClick();
      break;
    case Qt::Key_O:
      OpenTBClick();
      break;
    default:
      break;
  }
}

void TGraphicForm::wheelEvent(QWheelEvent* e) {
  // One notch (120 eighths of a degree) is one zoom step; finer wheels add
  // up to whole notches.
  wheelPending_ += e->angleDelta().y();
  while (wheelPending_ >= 120) {
    wheelPending_ -= 120;
    FormMouseWheelUp();
  }
  while (wheelPending_ <= -120) {
    wheelPending_ += 120;
    FormMouseWheelDown();
  }
  e->accept();
}

void TGraphicForm::FormMouseWheelUp() {
  if (!state_->View.BoardShown) return;
  PressedThenRepaint(IncreaseTB, &TGraphicForm::IncreaseTBClick);
}

void TGraphicForm::FormMouseWheelDown() {
  if (!state_->View.BoardShown) return;
  PressedThenRepaint(DecreaseTB, &TGraphicForm::DecreaseTBClick);
}

}  // namespace kerrow::ui
