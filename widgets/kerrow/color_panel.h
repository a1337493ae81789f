#pragma once
// The colour panel SetColorPanel: a hidden child panel of the main
// window with one row per colour of ColorSettings (Default, swatch, Set,
// caption), then Default All and Ok. Its texts are the same in both
// languages.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "color_settings.h"

namespace kerrow::ui {

class TGraphicForm;

class TColorPanel : public QFrame {
  Q_OBJECT

 public:
  TColorPanel(TGraphicForm* form, QWidget* parent);

  // Colours every swatch with its current colour.
  void ColourSwatches();

  std::array<QPushButton*, kColorCount> DefaultButtons{};
  std::array<QLabel*, kColorCount> SwatchLabels{};
  std::array<QPushButton*, kColorCount> SetButtons{};
  std::array<QLabel*, kColorCount> CaptionLabels{};
  QPushButton* DefaultAllButton = nullptr;
  QPushButton* OkButton = nullptr;

 public slots:
  // Row n (0..10, the order of the colour table).
  void SetButtonClick(int row);
  void DefaultButtonClick(int row);
  void DefaultAllButtonClick();
  // Save, redraw, hide; a save that fails shows the error and keeps the
  // panel open without a redraw. True when saved.
  bool OkButtonClick();

  // One handler per button, named after the button.
  void SetNailColorTopButtonClick() { SetButtonClick(0); }
  void SetDevicePinColorTopButtonClick() { SetButtonClick(1); }
  void SetDeviceBodyColorTopButtonClick() { SetButtonClick(2); }
  void SetBoardBodyColorTopButtonClick() { SetButtonClick(3); }
  void SetNailColorBottomButtonClick() { SetButtonClick(4); }
  void SetDevicePinColorBottomButtonClick() { SetButtonClick(5); }
  void SetDeviceBodyColorBottomButtonClick() { SetButtonClick(6); }
  void SetBoardBodyColorBottomButtonClick() { SetButtonClick(7); }
  void SetSelectTextColorButtonClick() { SetButtonClick(8); }
  void SetSearchDeviceBodyColorButtonClick() { SetButtonClick(9); }
  void SetSearchDeviceTextColorButtonClick() { SetButtonClick(10); }
  void DefaultNailColorTopButtonClick() { DefaultButtonClick(0); }
  void DefaultDevicePinColorTopButtonClick() { DefaultButtonClick(1); }
  void DefaultDeviceBodyColorTopButtonClick() { DefaultButtonClick(2); }
  void DefaultBoardBodyColorTopButtonClick() { DefaultButtonClick(3); }
  void DefaultNailColorBottomButtonClick() { DefaultButtonClick(4); }
  void DefaultDevicePinColorBottomButtonClick() { DefaultButtonClick(5); }
  void DefaultDeviceBodyColorBottomButtonClick() { DefaultButtonClick(6); }
  void DefaultBoardBodyColorBottomButtonClick() { DefaultButtonClick(7); }
  void DefaultSelectTextColorButtonClick() { DefaultButtonClick(8); }
  void DefaultSearchDeviceBodyColorButtonClick() { DefaultButtonClick(9); }
  void DefaultSearchDeviceTextColorButtonClick() { DefaultButtonClick(10); }

 private:
  void ColourSwatch(int row);
  TGraphicForm* form_;
  // The colour dialog opens at the last colour chosen in it, black the first time.
  platform::WinColor lastDialogColor_ = platform::colors::Black;
};

// Windows RGB (red in the low byte) to a QColor and back.
QColor ToQColor(platform::WinColor c);
platform::WinColor FromQColor(const QColor& c);

}  // namespace kerrow::ui
