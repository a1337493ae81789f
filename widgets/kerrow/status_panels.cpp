#include "status_panels.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "board_renderer.h"
#include "kerrow_state.h"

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
    // No further indent (a framed label indents by half an "x" by default):
    // the margins are all the room the texts give up.
    label->setIndent(0);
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
  panels_[2]->setGeometry(x2, 0, std::max(0, w - x2), kHeight);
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

void StatusPanels::FitFont(const std::array<QStringList, 2>& textsOfPanels01) {
  // Smallest size tried: still legible on a 96-dpi screen.
  constexpr int kSmallestPixelSize = 8;
  QFont font = panels_[0]->font();
  int pixelSize = QFontInfo(font).pixelSize();
  auto fits = [&](const QFont& f) {
    const QFontMetrics metrics(f);
    if (metrics.height() > panels_[0]->contentsRect().height()) return false;
    for (int i = 0; i < 2; ++i) {
      const int room = panels_[static_cast<size_t>(i)]->contentsRect().width();
      for (const QString& text : textsOfPanels01[static_cast<size_t>(i)])
        if (metrics.horizontalAdvance(text) > room) return false;
    }
    return true;
  };
  for (; pixelSize > kSmallestPixelSize; --pixelSize) {
    font.setPixelSize(pixelSize);
    if (fits(font)) break;
  }
  font.setPixelSize(pixelSize);
  for (QLabel* label : panels_) label->setFont(font);
}

std::array<QStringList, 2> StatusPanelTexts(KerrowState& state) {
  const LanguageTexts savedTexts = state.Texts;
  const ViewState savedView = state.View;
  std::array<QStringList, 2> texts;
  for (int language : {kLanguageEnglish, kLanguageChinese}) {
    SetLanguageTexts(state.Texts, language);
    for (int mapKind : {0, 4, 6}) {
      state.View.MapLive_i = mapKind;
      texts[0] << SideAndMapText(state, true) << SideAndMapText(state, false);
    }
    for (int modifiers = 0; modifiers < 4; ++modifiers) {
      state.View.Mirror_fg = modifiers & 1;
      state.View.Flip_fg = modifiers & 2;
      for (int turns = 0; turns < 4; ++turns) {
        state.View.Rotate_i = turns;
        for (int tenths = 1; tenths <= 99; ++tenths) {
          state.View.Rate_f = static_cast<float>(tenths) / 10.0f;
          texts[1] << ViewModifierText(state);
        }
      }
    }
  }
  state.Texts = savedTexts;
  state.View = savedView;
  return texts;
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StatusBarResize();
  PlacePanels();
}

}  // namespace kerrow::ui
