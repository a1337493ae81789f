#include "logo_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

#include "widgets/platform/window_border.h"
#include "tool_icons.h"

namespace kerrow::ui {

namespace {

const QColor kNavy(0, 0, 128);

QWidget* NavyPanel(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(name);
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, kNavy);
  w->setPalette(pal);
  return w;
}

QLabel* MessageLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  QFont font("Arial");
  font.setPixelSize(21);
  font.setBold(true);
  font.setItalic(true);
  label->setFont(font);
  label->setAlignment(align | Qt::AlignVCenter);
  label->setAutoFillBackground(true);
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, kNavy);
  pal.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(pal);
  return label;
}

}  // namespace

TLogoForm::TLogoForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("LogoForm");
  // A caption and no title-bar buttons: nothing to minimise or close while
  // a section is read.
  platform::SetBorder(*this, platform::Border::CaptionOnly);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle("Wait");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kNavy);
  setPalette(pal);

  ImagePanel = NavyPanel(this, "ImagePanel");
  ImagePanel->setGeometry(0, 0, kWidth, 169);
  Image1 = new QLabel(ImagePanel);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, kWidth, 169);
  Image1->setScaledContents(true);
  Image1->setPixmap(LogoPixmap());

  CGaugePanel = NavyPanel(this, "CGaugePanel");
  CGaugePanel->setGeometry(0, 169, kWidth, kGaugeHeight);
  CGauge = new QProgressBar(CGaugePanel);
  CGauge->setObjectName("CGauge");
  CGauge->setGeometry(0, 0, kWidth, kGaugeHeight);
  CGauge->setRange(0, 100);
  CGauge->setValue(0);
  CGaugePanel->hide();

  MessagePanel = NavyPanel(this, "MessagePanel");
  MessagePanel->setGeometry(0, 199, kWidth, 50);
  UpMessageLabel = MessageLabel(MessagePanel, "UpMessageLabel", "Please Wait!", Qt::AlignLeft);
  UpMessageLabel->setGeometry(0, 2, kWidth, 24);
  DownMessageLabel =
      MessageLabel(MessagePanel, "DownMessageLabel", "Now Loading...", Qt::AlignRight);
  DownMessageLabel->setGeometry(0, 26, kWidth, 24);
  MessagePanel->hide();

  setFixedSize(kWidth, kHeight);
}

void TLogoForm::Relayout() {
  // Panels are aligned to the top: each hidden one gives its height up.
  int y = 169;
  if (!CGaugePanel->isHidden()) {
    CGaugePanel->move(0, y);
    y += kGaugeHeight;
  }
  MessagePanel->move(0, y);
}

void TLogoForm::Prepare(const QString& caption, const QString& upMessage,
                        const QString& downMessage) {
  setWindowTitle(caption);
  UpMessageLabel->setText(upMessage);
  DownMessageLabel->setText(downMessage);
  QPalette up = UpMessageLabel->palette();
  up.setColor(QPalette::WindowText, Qt::white);
  UpMessageLabel->setPalette(up);
  QPalette down = DownMessageLabel->palette();
  down.setColor(QPalette::WindowText, Qt::red);
  DownMessageLabel->setPalette(down);
  MessagePanel->show();
  CGauge->setRange(0, 100);
  CGauge->setValue(0);
  CGauge->setTextVisible(true);
  if (!CGaugePanel->isHidden()) {
    CGaugePanel->hide();
  }
  setFixedSize(kWidth, kHeight - kGaugeHeight);
  Relayout();
}

void TLogoForm::ShowAndRepaint() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  // The reading that follows processes no events: paint now, so the window
  // is on the screen before it starts.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
}

void TLogoForm::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (!text.isEmpty() && OnFormKeyPress) {
    OnFormKeyPress(text.at(0));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace kerrow::ui
