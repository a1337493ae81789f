#pragma once
// The main window's status bar (`StatusBar`): three text panels,
// 160 and 220 pixels wide and the rest, held at 19 pixels high.
#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>

namespace kerrow::ui {

class StatusPanels : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 19;
  static constexpr int kPanel0Width = 160;
  static constexpr int kPanel1Width = 220;
  static constexpr int kGap = 2;

  explicit StatusPanels(QWidget* parent = nullptr);

  QString Text(int panel) const;
  void SetText(int panel, const QString& text);
  QLabel* Panel(int panel) const { return panels_[static_cast<size_t>(panel)]; }

  // StatusBarResize: the height stays 19 pixels whatever is asked.
  void StatusBarResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlacePanels();
  std::array<QLabel*, 3> panels_{};
};

}  // namespace kerrow::ui
