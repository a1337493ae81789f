#include "memo.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "win_colors.h"

namespace kerrowr4::ui {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("Memo1");
  setReadOnly(true);
  // A read-only memo keeps a caret the keys can move, as the old one did.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A board file dropped on the memo goes on to the window.
  setAcceptDrops(false);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette p = palette();
  p.setColor(QPalette::Base, vcl::clBlack);
  p.setColor(QPalette::Text, vcl::clFuchsia);
  setPalette(p);
  QFont f("MS Sans Serif");
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(8);
  setFont(f);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  // The context menu offers Copy on Ctrl+C; with a selection the key copies
  // it instead of running the key map's C (the component-pin search).
  if (event->matches(QKeySequence::Copy) && textCursor().hasSelection()) {
    copy();
    event->accept();
    return;
  }
  if (OnKeyDown) OnKeyDown(event);
  QPlainTextEdit::keyPressEvent(event);
  event->accept();
}

}  // namespace kerrowr4::ui
