// The window's part of Open: the maximised size awaited, the title, and
// the loading window around each section reader.
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

#include "graphic_form.h"
#include "language_captions.h"
#include "logo_form.h"

namespace kerrow::ui {

namespace {

// True while the window is maximised in name only: the window manager
// gives it its size a little after it is asked to. Frames and title bars
// take some of the screen, but never a quarter of it.
bool AwaitingMaximisedSize(const QWidget& window) {
  if (!window.isVisible() || !window.isMaximized() || !window.screen()) return false;
  const QRect area = window.screen()->availableGeometry();
  return window.width() < area.width() * 3 / 4 || window.height() < area.height() * 3 / 4;
}

// Lets the window manager's maximise arrive, for at most half a second.
void WaitForMaximisedSize(QWidget& window) {
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer wake;  // so that the wait below never outlasts the limit
  wake.start(20);
  while (AwaitingMaximisedSize(window) && !elapsed.hasExpired(500))
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
}

}  // namespace

void TGraphicForm::OpenTBClick() {
  core_->Open();
}

bool TGraphicForm::OpenBoardFile(const QString& path) {
  return core_->OpenBoardFile(path);
}

void TGraphicForm::BeginOpening(const QString& path) {
  const KerrowState& s = *state_;
  if (!s.View.BoardShown && !isMaximized() && isVisible())
    setWindowState(windowState() | Qt::WindowMaximized);
  // The board is placed in the window's size, so that size comes first.
  // A .krw board's loading windows let it arrive while they show; a CAD
  // board is read before this and shows none.
  WaitForMaximisedSize(*this);
  setWindowTitle(OpenCaptionText(s.Texts.CurrentLanguage) + path);
}

void TGraphicForm::SavetobeInitialStateItemClick() {
  core_->SaveInitialState();
}

void TGraphicForm::OpenLoadingWindow(int captionSlot) {
  CloseLoadingWindow();
  const KerrowState& s = *state_;
  logoForm_ = new TLogoForm(nullptr);
  logoForm_->OnFormKeyPress = [this](QChar key) { FormKeyPress(key); };
  logoForm_->Prepare(s.Texts[captionSlot], s.Texts[kTextPleaseWait], s.Texts[kTextNowLoading]);
  if (ShowLoadingWindows) logoForm_->ShowAndRepaint();
  ++LoadingWindowCount;
  if (OnLoadingWindowShown) OnLoadingWindowShown(logoForm_);
}

void TGraphicForm::CloseLoadingWindow() {
  if (!logoForm_) return;
  const bool wasShown = logoForm_->isVisible();
  logoForm_->close();
  delete logoForm_;
  logoForm_ = nullptr;
  // The focus comes back from the loading window: the one activation after
  // the first that runs FormActivate.
  if (wasShown && isVisible()) {
    if (!isActiveWindow()) activateWindow();
    FormActivate();
  }
}

}  // namespace kerrow::ui
