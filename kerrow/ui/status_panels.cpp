/*
 * Builds a fixed-height bar of three sunken plain-text labels on a light grey background and keeps
 * them laid out: the constructor creates the labels and places them once, and each resize pins the
 * height again and recomputes the geometry so only the last panel stretches.
 */
#include "status_panels.h"

#include <algorithm>

namespace kerrow::ui {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  setFixedHeight(kHeight);
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    label->setTextFormat(Qt::PlainText);
    panels_[static_cast<size_t>(i)] = label;
  }
  PlacePanels();
}

void StatusPanels::PlacePanels() {
  // Panels 0 and 1 keep their widths; panel 2 takes the rest. A 2-pixel
  // gap separates the sunken panels, as on the older platform.
  const int w = width();
  panels_[0]->setGeometry(0, 0, kPanel0Width, kHeight);
  panels_[1]->setGeometry(kPanel0Width + kGap, 0, kPanel1Width, kHeight);
  const int x2 = kPanel0Width + kPanel1Width + 2 * kGap;
  // Panel 2 starts at 160 + 220 + 2 * 2 = 384; a bar narrower than that gives it width 0 rather
  // than a negative width.
  panels_[2]->setGeometry(x2, 0, std::max(0, w - x2), kHeight);
}

QString StatusPanels::Text(int panel) const {
  if (panel < 0 || panel > 2) return {};
  return panels_[static_cast<size_t>(panel)]->text();
}

void StatusPanels::SetText(int panel, const QString& text) {
  if (panel < 0 || panel > 2) return;
  QLabel* label = panels_[static_cast<size_t>(panel)];
  // Panels outside 0 to 2 are ignored; unchanged text is not set again, which spares a repaint.
  if (label->text() != text) label->setText(text);
}

void StatusPanels::StatusBarResize() {
  if (height() != kHeight) setFixedHeight(kHeight);
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StatusBarResize();
  PlacePanels();
}

}  // namespace kerrow::ui
