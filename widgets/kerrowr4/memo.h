#pragma once
// Memo1: the read-only message memo. Its key-down event is the window's key
// map (Memo1KeyDown); the memo then still gets the key itself (scrolling,
// never editing), and the key goes no further, so the map runs once.
#include <QPlainTextEdit>
#include <functional>

namespace kerrowr4::ui {

class TMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);
  std::function<void(QKeyEvent*)> OnKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kerrowr4::ui
