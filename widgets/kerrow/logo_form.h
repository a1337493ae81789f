#pragma once
// The loading window TLogoForm: logo picture, hidden gauge and two
// messages on navy, caption "Wait" until a reader sets its own, always on top
// and centred. Each section reader shows one while it reads.
#include <QChar>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QProgressBar;

namespace kerrow::ui {

class TLogoForm : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 318;
  static constexpr int kHeight = 249;  // client area at design time
  static constexpr int kGaugeHeight = 30;

  explicit TLogoForm(QWidget* parent = nullptr);

  // Setting the window up: caption and messages, white and red, messages
  // shown, gauge hidden and the window 30 pixels shorter.
  void Prepare(const QString& caption, const QString& upMessage, const QString& downMessage);
  // Shown (not modally), centred, and painted before returning.
  void ShowAndRepaint();

  // FormKeyPress: every key goes to the main window's key-press handler.
  std::function<void(QChar)> OnFormKeyPress;

  QWidget* ImagePanel = nullptr;
  QLabel* Image1 = nullptr;
  QWidget* CGaugePanel = nullptr;
  QProgressBar* CGauge = nullptr;
  QWidget* MessagePanel = nullptr;
  QLabel* UpMessageLabel = nullptr;
  QLabel* DownMessageLabel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Relayout();
};

}  // namespace kerrow::ui
