#include "form_help.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "win_colors.h"
#include "window_border.h"

namespace kerrowr4::ui {

const HelpRow kHelpRows[kHelpRowCount] = {
    {"Zoom In", "+", "Double - Left"},
    {"Zoom Out", "-", "Single - Right"},
    {"View All", "Home", ""},
    {"Ask Point", "", "Single - Left"},
    {"Change Side", "Space", ""},
    {"Show All Part Name", "U", ""},
    {"Show All Nail Number", "L", ""},
    {"Open", "O", ""},
    {"Short", "S", ""},
    {"Net", "N", ""},
    {"Component Pin", "C", ""},
    {"Device", "D", ""},
    {"Pan", "A", ""},
    // Keys the window answers beyond the table above.
    {"Leave Pan Mode", "Esc", "Single - Right"},
    {"Quarter Turn", "R", ""},
    {"Zoom Rectangle", "W", "Drag - Left"},
    {"Pan a Quarter Board", "Arrow Keys", ""},
    {"Fit", "Z", ""},
    {"Repeat Last Search", "Enter", ""},
    {"Clear All Selected", "Delete", ""},
    {"Export Picture", "Ctrl+E", ""},
    {"Copy Memo Selection", "Ctrl+C", ""},
    {"Open Repair List", "Ctrl+T", ""},
    {"Paste Repair List", "Ctrl+V", ""},
    {"Next Repair Item", "F3", ""},
    {"Previous Repair Item", "Shift+F3", ""},
    {"Repair Item Done", "Ctrl+K", ""},
    {"Done as REPLACED", "Ctrl+1", ""},
    {"Done as RESOLDERED", "Ctrl+2", ""},
    {"Done as BRIDGE_REMOVED", "Ctrl+3", ""},
    {"Done as NO_DEFECT_FOUND", "Ctrl+4", ""},
    {"Done as PROBE_CLEANED", "Ctrl+5", ""},
    {"Done as OTHER", "Ctrl+6", ""},
};

namespace {

QLabel* Cell(QWidget* parent, const QString& text, const QColor& colour, bool underline) {
  QLabel* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  f.setUnderline(underline);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  return l;
}

}  // namespace

TFormHelp::TFormHelp(QWidget* parent) : QDialog(parent) {
  setObjectName("FormHelp");
  setWindowTitle("HELP");
  platform::SetBorder(*this, platform::Border::Dialog);

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(28);
  grid->setVerticalSpacing(4);
  const char* headings[3] = {"ACTION", "KEYBOARD", "MOUSE"};
  for (int c = 0; c < 3; ++c) grid->addWidget(Cell(this, headings[c], vcl::clOlive, true), 0, c);
  int row = 1;
  for (const HelpRow& r : kHelpRows) {
    grid->addWidget(Cell(this, r.Action, vcl::clBlack, false), row, 0);
    grid->addWidget(Cell(this, r.Keyboard, vcl::clRed, false), row, 1);
    grid->addWidget(Cell(this, r.Mouse, vcl::clFuchsia, false), row, 2);
    ++row;
  }
  outer->addLayout(grid);
  OKButton = platform::AddCentredOkButton(*this, *outer);
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kerrowr4::ui
