#pragma once
// The main window's status bar (`StatusBar`): three text panels,
// 160 and 220 pixels wide and the rest, held at 19 pixels high.
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

namespace kerrow {
struct KerrowState;
}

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

  // The panels keep their places; their font is the desktop's, made as much
  // smaller as it takes for every text given to fit its panel whole.
  void FitFont(const std::array<QStringList, 2>& textsOfPanels01);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlacePanels();
  std::array<QLabel*, 3> panels_{};
};

// Every text panels 0 and 1 can show: both languages, both sides, every map
// kind, every combination of mirror, flip and quarter turns, rates 0.1 to
// 9.9. The state is left as it was.
std::array<QStringList, 2> StatusPanelTexts(KerrowState& state);

}  // namespace kerrow::ui
