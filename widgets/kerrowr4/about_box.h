#pragma once
// The about box: a sunken panel with a picture, a small icon and the bold
// label "Version 3.0", and an OK button. The pictures are our own (art's
// resources, target kerrow_art).
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace kerrowr4::ui {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* ProgramIcon = nullptr;
  QLabel* ProductPicture = nullptr;
  QLabel* Version = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace kerrowr4::ui
