#include "status_panels.h"

#include <QHBoxLayout>

namespace kerrow::ui {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setObjectName("StatusBar");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  setFixedHeight(kHeight);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(this);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setContentsMargins(2, 0, 2, 0);
    label->setTextFormat(Qt::PlainText);
    label->setFixedHeight(kHeight);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    panels_[static_cast<size_t>(i)] = label;
  }
  panels_[0]->setFixedWidth(kPanel0Width);
  panels_[1]->setFixedWidth(kPanel1Width);
  layout->addWidget(panels_[0]);
  layout->addWidget(panels_[1]);
  layout->addWidget(panels_[2], 1);
}

QString StatusPanels::Text(int panel) const {
  if (panel < 0 || panel > 2) return {};
  return panels_[static_cast<size_t>(panel)]->text();
}

void StatusPanels::SetText(int panel, const QString& text) {
  if (panel < 0 || panel > 2) return;
  QLabel* label = panels_[static_cast<size_t>(panel)];
  if (label->text() != text) label->setText(text);
}

void StatusPanels::StatusBarResize() {
  if (height() != kHeight) setFixedHeight(kHeight);
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StatusBarResize();
}

}  // namespace kerrow::ui
