// Pointer interaction on the drawing image and the 800 ms timer.
#include <QAction>
#include <QCursor>
#include <QTimer>
#include <QToolButton>
#include <string>

#include "board_renderer.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "platform/board_text.h"
#include "view_text.h"
#include "view_transform.h"

namespace kerrow::ui {

namespace {

// The renderer's glyph damping as a 32-bit float.
float DampedRate(float rate) {
  if (rate > 1.0f) return static_cast<float>(0.4 * static_cast<double>(rate) + 0.6);
  return rate;
}

}  // namespace

void TGraphicForm::ImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
  PressX = x;
  PressY = y;
  if (!state_->View.BoardShown || button != Qt::RightButton) return;
  if (RightPressPending) {
    ImageDblClick();  // zooms out: the flag is still set while it runs
    RightPressPending = false;
  } else {
    RightPressPending = true;
  }
  DragActive = true;
}

void TGraphicForm::ImageMouseMove(Qt::KeyboardModifiers, int x, int y) {
  KerrowState& s = *state_;
  if (!s.View.BoardShown || !DragActive) return;
  if (std::abs(x - PressX) <= 2 && std::abs(y - PressY) <= 2) return;
  Image->setCursor(Qt::PointingHandCursor);
  s.View.MoveOffsetX_i = WrapSub(WrapAdd(x, DragBaseX), PressX);
  s.View.MoveOffsetY_i = WrapSub(WrapAdd(y, DragBaseY), PressY);
  s.AutoSideFlag = false;
  Draw("");
  Image->repaint();
}

void TGraphicForm::ImageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int) {
  KerrowState& s = *state_;
  if (!s.View.BoardShown || !DragActive || button != Qt::RightButton) return;
  Image->unsetCursor();
  DragActive = false;
  SyncDragBase();
}

void TGraphicForm::MouseTimerTimer() {
  RightPressPending = false;
  // Keeping the status bar as wide as the window is the layout's work.
}

void TGraphicForm::ImageDblClick() {
  KerrowState& s = *state_;
  if (!s.View.BoardShown) return;
  s.AutoSideSuppressed = true;
  const std::int32_t cx = s.ImageWidth / 2;
  const std::int32_t cy = s.ImageHeight / 2;
  const std::int32_t aw = s.ImageWidth - 2 * s.ViewMargin;
  const std::int32_t ah = s.ImageHeight - 2 * s.ViewMargin;
  const Arrangement a = s.RotatedFlag ? TurnedArrangement(s.Board) : UprightArrangement(s.Board);
  const float bx = PixelsToBoard(WrapSub(WrapSub(PressX, s.View.MoveOffsetX_i), s.ViewMargin),
                                 a.HMax, a.HMin, a.VMax, a.VMin, aw, ah, s.View.Rate_f);
  const float by = PixelsToBoard(WrapSub(WrapSub(PressY, s.View.MoveOffsetY_i), s.ViewMargin),
                                 a.HMax, a.HMin, a.VMax, a.VMin, aw, ah, s.View.Rate_f);
  double rate = s.View.Rate_f;
  if (RightPressPending) {
    rate -= 0.5;
    if (rate < 0.1) rate = 0.1;
  } else {
    rate += 0.5;
  }
  s.View.Rate_f = static_cast<float>(rate);
  const std::int32_t nx =
      WrapAdd(WrapAdd(BoardToPixels(bx, a.HMax, a.HMin, a.VMax, a.VMin, aw, ah, s.View.Rate_f),
                      s.View.MoveOffsetX_i),
              s.ViewMargin);
  const std::int32_t ny =
      WrapAdd(WrapAdd(BoardToPixels(by, a.HMax, a.HMin, a.VMax, a.VMin, aw, ah, s.View.Rate_f),
                      s.View.MoveOffsetY_i),
              s.ViewMargin);
  s.View.MoveOffsetX_i = WrapAdd(s.View.MoveOffsetX_i, WrapSub(cx, nx));
  s.View.MoveOffsetY_i = WrapAdd(s.View.MoveOffsetY_i, WrapSub(cy, ny));
  SyncDragBase();
  Draw("");
  QCursor::setPos(Image->mapToGlobal(QPoint(cx, cy)));
  Image->repaint();
  s.AutoSideSuppressed = false;
}

void TGraphicForm::ImageClick() {
  KerrowState& s = *state_;
  const float damped = DampedRate(s.View.Rate_f);
  const std::int32_t reach = static_cast<std::int32_t>(damped) + 1;
  std::string side;
  if (TopTB->isChecked()) side = "(T)";
  if (BottomTB->isChecked()) side = "(B)";
  if (!s.View.BoardShown) return;

  auto hit = [&](std::int32_t px, std::int32_t py, const std::string& itemSide) {
    return PressX - reach <= px && px <= PressX + reach && PressY - reach <= py &&
           py <= PressY + reach && itemSide == side;
  };
  QString& panel2 = s.StatusPanels[2];

  // The first hit among count records is identified, marked or unmarked;
  // every miss before it leaves "NULL". A marked one gets its pad glyph in
  // the side's colour with glyphNumber on it.
  auto tryRecords = [&](auto& records, std::int32_t count, std::int32_t capacity,
                        platform::WinColor top, platform::WinColor bottom, auto glyphNumber,
                        const auto& describe) {
    for (std::int32_t i = 0; i < count && i < capacity; ++i) {
      auto& record = records[static_cast<size_t>(i)];
      if (!hit(record.PixelX, record.PixelY, record.Side)) {
        panel2 = "NULL";
        continue;
      }
      panel2 = describe(record);
      record.Selected = !record.Selected;
      if (!record.Selected)
        Draw("");
      else
        DrawPadGlyph(s, record.PixelX, record.PixelY, side == "(T)" ? top : bottom,
                     platform::colors::Black, true, record.*glyphNumber);
      return;
    }
  };
  // prefix: the record kind, named in the pin and nail map only.
  auto tryPins = [&](const QString& prefix) {
    tryRecords(s.Board.Pins, s.Board.PinCount, kPinCapacity, s.Colors.DevicePinColorTop,
               s.Colors.DevicePinColorBottom, &PinRecord::PinNumber, [&](const PinRecord& pin) {
                 return prefix + platform::BoardText(pin.PartName) + "." +
                        QString::number(pin.PinNumber) + " , " + platform::BoardText(pin.NetName) +
                        " , (N)" + QString::number(pin.NailNumber);
               });
  };
  auto tryNails = [&](const QString& prefix) {
    tryRecords(s.Board.Nails, s.Board.NailCount, kNailCapacity, s.Colors.NailColorTop,
               s.Colors.NailColorBottom, &NailRecord::NailNumber, [&](const NailRecord& nail) {
                 return prefix + QString::number(nail.NailNumber) + " , " +
                        platform::BoardText(nail.NetName);
               });
  };

  if (ShowPinMapItem->isChecked()) {
    tryPins(QString());
  } else if (ShowNailMapItem->isChecked()) {
    tryNails(QString());
  } else if (ShowPinNailMapItem->isChecked()) {
    tryPins("(P) ");
    if (panel2 == "NULL") tryNails("(N) ");
  }
  MirrorState();
}

}  // namespace kerrow::ui
