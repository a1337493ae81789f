#pragma once
// A shown, active KerrowR4 main window, boards written to a throw-away
// folder, and a way to answer the modal dialogs a command opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../kerrowr4/core/brd_test_util.h"
#include "brd_loader.h"
#include "main_form.h"
#include "memo.h"
#include "paint_box.h"

namespace kerrowr4_ui_test {

// The core tests' board texts: WithCheck and SmallBoard (nails $1 GND top
// at U1.1's spot, $2 VCC bottom, $7 SIG top at U1.3's spot).
using r4test::SmallBoard;
using r4test::WithCheck;

// Answers the modal dialogs a command opens, one answer per dialog in the
// order they appear. A fallback closes whatever is still open after the
// timeout, so a failing test cannot hang; Seen() tells how many appeared.
class ModalScript {
 public:
  using Answer = std::function<void(QWidget*)>;
  explicit ModalScript(std::vector<Answer> answers, int timeoutMs = 5000)
      : answers_(std::move(answers)) {
    poll_.setInterval(5);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    fallback_.setSingleShot(true);
    fallback_.setInterval(timeoutMs);
    QObject::connect(&fallback_, &QTimer::timeout, [this] {
      timedOut_ = true;
      poll_.stop();
      for (int i = 0; i < 10; ++i) {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) break;
        if (auto* d = qobject_cast<QDialog*>(w))
          d->reject();
        else
          w->close();
      }
    });
  }

  // Runs the command; returns when it has returned.
  void Run(const std::function<void()>& command) {
    poll_.start();
    fallback_.start();
    command();
    poll_.stop();
    fallback_.stop();
  }

  int Seen() const { return seen_; }
  bool TimedOut() const { return timedOut_; }
  // Titles of the dialogs answered, in order.
  const QStringList& Titles() const { return titles_; }

 private:
  void Poll() {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) {
      last_ = nullptr;
      return;
    }
    if (w == last_) return;  // still the one answered
    if (QApplication::activeWindow() != w) {
      // Answer only once it has become active and taken its focus, as a
      // user would see it.
      w->activateWindow();
      return;
    }
    last_ = w;
    ++seen_;
    titles_ << w->windowTitle();
    if (next_ < answers_.size()) {
      Answer a = answers_[next_++];
      if (a) a(w);
    }
  }

  std::vector<Answer> answers_;
  std::size_t next_ = 0;
  QTimer poll_;
  QTimer fallback_;
  // Guarded: the next dialog may be built where the last one was freed,
  // and a plain pointer would take it for the one already answered.
  QPointer<QWidget> last_;
  int seen_ = 0;
  bool timedOut_ = false;
  QStringList titles_;
};

// Common answers.
inline void Reject(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
}
inline void Accept(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
}

class R4UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<kerrowr4::ui::TForm1>();
    form->resize(800, 600);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override { form.reset(); }

  std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) const {
    QFile f(QString::fromStdString(Path(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return Path(name);
  }
  std::string Read(const std::string& name) const {
    QFile f(QString::fromStdString(Path(name)));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

  // Opens a board through File > Open with the dialog seam answering path.
  void OpenThroughSeam(const std::string& path) {
    form->SetOpenDialog([path](QWidget*, const QString&) { return QString::fromStdString(path); });
    form->Open1Click();
  }
  // Writes SmallBoard (with a .con value) and opens it.
  std::string OpenSmallBoard(const std::string& con = "10") {
    const std::string path = Write("small.brd", SmallBoard());
    if (!con.empty()) Write("small.con", con);
    OpenThroughSeam(path);
    return path;
  }

  QStringList MemoLines() const {
    QString text = form->Memo1->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
  }
  QString Panel(int i) const { return form->Panels[i]->text(); }
  const kerrowr4::BrdViewState& View() const { return form->Core().View(); }
  const kerrowr4::BrdBoard& Board() const { return form->Core().Board(); }

  // A key as the user types it: to the focused widget (the memo).
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // After a modal dialog the window becomes active again a moment later.
    if (QApplication::activeWindow() != form.get()) {
      form->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, mods);
  }
  // A key whose command opens a modal dialog, answered by the script.
  int KeyWithDialogs(Qt::Key key, std::vector<ModalScript::Answer> answers,
                     Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ModalScript script(std::move(answers));
    script.Run([&] { Key(key, mods); });
    EXPECT_FALSE(script.TimedOut());
    return script.Seen();
  }

  QTemporaryDir dir;
  std::unique_ptr<kerrowr4::ui::TForm1> form;
};

}  // namespace kerrowr4_ui_test
