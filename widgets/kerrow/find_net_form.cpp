#include "find_net_form.h"

#include <QKeyEvent>
#include <algorithm>

#include "color_panel.h"
#include "find_completions.h"
#include "graphic_form.h"
#include "widgets/platform/dialogs.h"
#include "widgets/platform/window_border.h"
#include "view_text.h"

namespace kerrow::ui {

namespace {

QLineEdit* LabelledEdit(QWidget* parent, const char* name, int x, int y, const QString& label,
                        const QColor& labelColor, const QColor& textColor, QLabel** labelOut) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, 207, 21);
  QPalette pal = edit->palette();
  pal.setColor(QPalette::Text, textColor);
  edit->setPalette(pal);
  QFont bold = edit->font();
  bold.setBold(true);
  edit->setFont(bold);
  auto* caption = new QLabel(label, parent);
  caption->setObjectName(QString(name).replace("LabEdit", "Label"));
  QPalette lp = caption->palette();
  lp.setColor(QPalette::WindowText, labelColor);
  caption->setPalette(lp);
  caption->adjustSize();
  caption->move(x, y - 3 - caption->height());
  caption->setBuddy(edit);
  *labelOut = caption;
  return edit;
}

}  // namespace

TFindNetForm::TFindNetForm(TGraphicForm* mainForm) : QDialog(mainForm), mainForm_(mainForm) {
  setObjectName("FindNetForm");
  // Only the system-menu icon: minimising the modal dialog would take the
  // main window out of sight with it.
  platform::SetBorder(*this, platform::Border::Dialog);
  setModal(true);
  setFixedSize(kDesignWidth, kDesignHeight);
  move(374, 209);

  FindNetPanel = new QWidget(this);
  FindNetPanel->setObjectName("FindNetPanel");
  FindNetPanel->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  FindNetPanel->setAutoFillBackground(true);

  // Each entry's text has the colour its net is marked in; the third
  // caption is a lighter orange than its text.
  const struct {
    const char* name;
    const char* caption;
    QColor captionColor;
    QLineEdit** edit;
    QLabel** label;
  } entries[3] = {
      {"FindNet_1LabEdit", "1 :", ToQColor(kNetEntryColors[0]), &FindNet_1LabEdit, &FindNet_1Label},
      {"FindNet_2LabEdit", "2 :", ToQColor(kNetEntryColors[1]), &FindNet_2LabEdit, &FindNet_2Label},
      {"FindNet_3LabEdit", "3 :", QColor(255, 143, 127), &FindNet_3LabEdit, &FindNet_3Label},
  };
  for (int k = 0; k < 3; ++k) {
    const auto& e = entries[k];
    *e.edit = LabelledEdit(FindNetPanel, e.name, 32, 18 + 44 * k, e.caption, e.captionColor,
                           ToQColor(kNetEntryColors[k]), e.label);
  }
  FindButton = new QPushButton("Find", FindNetPanel);
  FindButton->setObjectName("FindButton");
  FindButton->setGeometry(98, 142, 75, 25);
  FindButton->setAutoDefault(false);
  FindButton->setDefault(false);
  connect(FindButton, &QPushButton::clicked, this, &TFindNetForm::FindButtonClick);
  NotFoundLine = new QLabel(FindNetPanel);
  NotFoundLine->setObjectName("NotFoundLine");
  NotFoundLine->setGeometry(8, 172, kDesignWidth - 16, 20);

  for (QWidget* w : FindNetPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    designPositions_.push_back({w, w->pos()});

  setTabOrder(FindNet_1LabEdit, FindNet_2LabEdit);
  setTabOrder(FindNet_2LabEdit, FindNet_3LabEdit);
  setTabOrder(FindNet_3LabEdit, FindButton);
  for (QWidget* w :
       {static_cast<QWidget*>(FindNet_1LabEdit), static_cast<QWidget*>(FindNet_2LabEdit),
        static_cast<QWidget*>(FindNet_3LabEdit), static_cast<QWidget*>(FindButton)})
    w->installEventFilter(this);
}

void TFindNetForm::Prepare(int captionSlot) {
  const KerrowState& s = mainForm_->State();
  setWindowTitle(s.Texts[captionSlot]);
  FitCaption();
  FindButton->setText(s.Texts[kTextFind]);
  QPalette pal = FindNetPanel->palette();
  pal.setColor(QPalette::Window, captionSlot == kTextFindNetByNetName ? QColor(166, 202, 240)
                                                                      : QColor(192, 220, 192));
  FindNetPanel->setPalette(pal);
  FindNet_1LabEdit->clear();
  FindNet_2LabEdit->clear();
  FindNet_3LabEdit->clear();
  const QStringList names = captionSlot == kTextFindNetByNetName ? PinNetCompletions(s.Board)
                                                                 : NailNumberCompletions(s.Board);
  for (QLineEdit* edit : {FindNet_1LabEdit, FindNet_2LabEdit, FindNet_3LabEdit})
    platform::OfferCompletions(*edit, names, [this] { FindButtonClick(); });
  ShowMarkOptions(s.Marks);
  FindNet_1LabEdit->setFocus();
}

void TFindNetForm::FitCaption() {
  // A caption longer than the design width allows (the Chinese ones) widens
  // the dialog; the controls stay centred.
  const int width = std::max(kDesignWidth, platform::TitleBarWidth(windowTitle()));
  if (width == this->width()) return;
  setFixedSize(width, kDesignHeight);
  FindNetPanel->setGeometry(0, 0, width, kDesignHeight);
  const int dx = (width - kDesignWidth) / 2;
  for (const auto& [widget, pos] : designPositions_) widget->move(pos.x() + dx, pos.y());
}

void TFindNetForm::SetEntries(const QString& e1, const QString& e2, const QString& e3) {
  FindNet_1LabEdit->setText(e1);
  FindNet_2LabEdit->setText(e2);
  FindNet_3LabEdit->setText(e3);
}

void TFindNetForm::FindButtonClick() {
  const KerrowState& s = mainForm_->State();
  // The caption tells the mode; a caption of neither mode marks nothing.
  const QString caption = windowTitle();
  const int mode = caption == s.Texts[kTextFindNetByNailNumber] ? kTextFindNetByNailNumber
                   : caption == s.Texts[kTextFindNetByNetName]  ? kTextFindNetByNetName
                                                                : -1;
  ViewerCore& core = mainForm_->Core();
  OverflowCount = core.FindNet(
      mode, {FindNet_1LabEdit->text(), FindNet_2LabEdit->text(), FindNet_3LabEdit->text()});
  LastEntries = core.LastEntries;
  // The dialog's own line names the typed entries that found nothing; a
  // caption of neither mode searched nothing and leaves it as it was.
  if (mode != -1) {
    const QString missing = core.NotFoundEntries();
    NotFoundLine->setText(
        missing.isEmpty() ? QString() : NotFoundText(s.Texts.CurrentLanguage) + ':' + missing);
  }
  close();
}

void TFindNetForm::FormKeyPress(QChar key) {
  if (key == QChar('\r') || key == QChar('\n')) {
    // Enter in any field searches at once: Tab steps between the fields.
    QWidget* focus = focusWidget();
    if (focus == FindNet_1LabEdit || focus == FindNet_2LabEdit || focus == FindNet_3LabEdit ||
        focus == FindButton)
      FindButtonClick();
  } else if (key == QChar(27)) {
    close();
  }
}

bool TFindNetForm::HandledKey(const QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    FormKeyPress('\r');
    return true;
  }
  if (key == Qt::Key_Escape) {
    FormKeyPress(QChar(27));
    return true;
  }
  return false;
}

bool TFindNetForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && HandledKey(static_cast<QKeyEvent*>(event))) return true;
  return QDialog::eventFilter(watched, event);
}

void TFindNetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // When the dialog opens, the first edit field has the focus.
  FindNet_1LabEdit->setFocus(Qt::OtherFocusReason);
}

void TFindNetForm::keyPressEvent(QKeyEvent* event) {
  if (!HandledKey(event)) QDialog::keyPressEvent(event);
}

}  // namespace kerrow::ui

namespace kerrow::ui {

// Opening the dialog: nothing without a shown board; otherwise
// caption, Find caption, panel colour and empty fields, then modal.
// Every change the dialog makes to the state ends in a draw, which mirrors it.
bool TGraphicForm::PrepareFindNet(int captionSlot) {
  if (!state_->View.BoardShown || !findNetForm_) return false;
  findNetForm_->Prepare(captionSlot);
  return true;
}

void TGraphicForm::FindNetByNetNameItemClick() {
  if (PrepareFindNet(kTextFindNetByNetName)) findNetForm_->exec();
}

void TGraphicForm::FindNetByNailNumberItemClick() {
  if (PrepareFindNet(kTextFindNetByNailNumber)) findNetForm_->exec();
}

void TGraphicForm::RunFindNet(int captionSlot, const QString& e1, const QString& e2,
                              const QString& e3) {
  if (!PrepareFindNet(captionSlot)) return;
  findNetForm_->SetEntries(e1, e2, e3);
  findNetForm_->FindButtonClick();
}

}  // namespace kerrow::ui
