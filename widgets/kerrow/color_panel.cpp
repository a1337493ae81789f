// The colour panel and its handlers.
#include "color_panel.h"

#include "graphic_form.h"
#include "canvas/qimage_canvas.h"

namespace kerrow::ui {

namespace {

const char* const kCaptions[kColorCount] = {
    "Nail Color_Top",           "Device Pin Color_Top",    "Device Body Color_Top",
    "Board Body Color_Top",     "Nail Color_Bottom",       "Device Pin Color_Bottom",
    "Device Body Color_Bottom", "Board Body Color_Bottom", "Select Text Color",
    "Search Device Body Color", "Search Device Text Color"};

QPushButton* SmallButton(QWidget* parent, const QString& text, const QString& name, int x, int y,
                         int w, int h) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(x, y, w, h);
  b->setFocusPolicy(Qt::NoFocus);
  QFont f = b->font();
  f.setPixelSize(10);
  b->setFont(f);
  b->setStyleSheet("QPushButton { padding: 0px; }");
  return b;
}

}  // namespace

QColor ToQColor(platform::WinColor c) {
  return QColor::fromRgb(canvas::ToQRgb(c));
}

platform::WinColor FromQColor(const QColor& c) {
  return static_cast<platform::WinColor>(c.red()) |
         (static_cast<platform::WinColor>(c.green()) << 8) |
         (static_cast<platform::WinColor>(c.blue()) << 16);
}

TColorPanel::TColorPanel(TGraphicForm* form, QWidget* parent) : QFrame(parent), form_(form) {
  setObjectName("SetColorPanel");
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);

  const auto& infos = ColorSettingInfos();
  for (int row = 0; row < kColorCount; ++row) {
    const int y = 12 + 22 * row;
    const QString field = infos[static_cast<size_t>(row)].FieldName;
    auto* def = SmallButton(this, "Default", "Default" + field + "Button", 12, y, 45, 15);
    connect(def, &QPushButton::clicked, this, [this, row] { DefaultButtonClick(row); });
    auto* swatch = new QLabel(this);
    swatch->setObjectName("Set" + field + "Label");
    swatch->setGeometry(62, y + 1, 30, 13);
    swatch->setAutoFillBackground(true);
    // A frame in the panel's text colour, so that a white colour on the
    // white panel still shows as a swatch.
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch->setLineWidth(1);
    auto* set = SmallButton(this, "Set", "Set" + field + "Button", 96, y, 30, 15);
    connect(set, &QPushButton::clicked, this, [this, row] { SetButtonClick(row); });
    auto* caption = new QLabel(kCaptions[row], this);
    caption->setObjectName(field + "Label");
    caption->move(130, y);
    caption->adjustSize();
    DefaultButtons[static_cast<size_t>(row)] = def;
    SwatchLabels[static_cast<size_t>(row)] = swatch;
    SetButtons[static_cast<size_t>(row)] = set;
    CaptionLabels[static_cast<size_t>(row)] = caption;
  }
  DefaultAllButton = SmallButton(this, "Default All", "DefaultAllButton", 12, 254, 100, 15);
  connect(DefaultAllButton, &QPushButton::clicked, this, &TColorPanel::DefaultAllButtonClick);
  OkButton = SmallButton(this, "Ok", "OkButton", 170, 254, 75, 15);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  ColourSwatches();
}

void TColorPanel::ColourSwatch(int row) {
  const auto& info = ColorSettingInfos()[static_cast<size_t>(row)];
  QLabel* swatch = SwatchLabels[static_cast<size_t>(row)];
  QPalette pal = swatch->palette();
  pal.setColor(QPalette::Window, ToQColor(form_->State().Colors.*info.Field));
  swatch->setPalette(pal);
}

void TColorPanel::ColourSwatches() {
  for (int row = 0; row < kColorCount; ++row) ColourSwatch(row);
}

void TColorPanel::SetButtonClick(int row) {
  if (row < 0 || row >= kColorCount || !form_->Seams().ColorDialog) return;
  const std::optional<platform::WinColor> chosen = form_->Seams().ColorDialog(lastDialogColor_);
  if (!chosen) return;
  lastDialogColor_ = *chosen;
  form_->State().Colors.*ColorSettingInfos()[static_cast<size_t>(row)].Field = *chosen;
  ColourSwatch(row);
}

void TColorPanel::DefaultButtonClick(int row) {
  if (row < 0 || row >= kColorCount) return;
  const auto& info = ColorSettingInfos()[static_cast<size_t>(row)];
  form_->State().Colors.*info.Field = DefaultColor(info, form_->State().Marks.Set);
  ColourSwatch(row);
}

void TColorPanel::DefaultAllButtonClick() {
  form_->State().Colors = DefaultColors(form_->State().Marks.Set);
  ColourSwatches();
}

bool TColorPanel::OkButtonClick() {
  const std::string error = SaveColorSettings(form_->State().Colors);
  if (!error.empty()) {
    // The colours stay in effect for this run; the panel stays up and the
    // board is not redrawn.
    form_->ShowMessage(QString::fromStdString(error));
    show();
    return false;
  }
  form_->Draw("");
  hide();
  return true;
}

}  // namespace kerrow::ui

void kerrow::ui::TGraphicForm::SetColorItemClick() {
  SetColorPanel->setVisible(SetColorPanel->isHidden());
  if (!SetColorPanel->isHidden()) {
    SetColorPanel->raise();
    SetColorPanel->ColourSwatches();
  } else {
    SetColorPanel->OkButtonClick();
  }
}
