// The window itself, its controls, menus, tool bar, status bar,
// timer, program-start steps and the mirroring of state into widgets.
#include "graphic_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "board_file_check.h"
#include "board_renderer.h"
#include "canvas/export_texts.h"
#include "color_panel.h"
#include "find_net_form.h"
#include "image_widget.h"
#include "krw_repair_board.h"
#include "widgets/platform/menu_bar.h"
#include "print_picture.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "status_panels.h"
#include "tool_icons.h"
#include "window_dialogs.h"

namespace kerrow::ui {

TGraphicForm::TGraphicForm(const ColorSettings& colors, std::vector<std::string> loadMessages,
                           QWidget* parent)
    : QMainWindow(parent),
      core_(std::make_unique<ViewerCore>()),
      ProposedProbeCount(core_->ProposedProbeCount),
      DragBaseX(core_->DragBaseX),
      DragBaseY(core_->DragBaseY),
      state_(&core_->State()) {
  setObjectName("GraphicForm");
  state_->Colors = colors;
  core_->SetWindow(this);
  pendingMessages_ = std::move(loadMessages);
  InstallDefaultSeams();
  ConnectCore();

  setWindowIcon(MainWindowIcon());
  setWindowTitle("Kerrow");
  // Design size, centred on the screen; FormCreate then maximises.
  resize(799, 570);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(799 / 2, 570 / 2));
  setAcceptDrops(true);

  CreateMenus();
  repairBoard_ = std::make_unique<KrwRepairBoard>(*this);
  repair_ = std::make_unique<RepairSession>(this, *repairBoard_, *repairBoard_, kColorSettingsKey);
  repair_->AddFileItems(FileMenuItem, ExitItem);
  CreateCadItems();
  CreateMarkSetItems();

  PaintPanel = new QWidget(this);
  PaintPanel->setObjectName("PaintPanel");
  PaintPanel->setAutoFillBackground(true);
  QPalette black = PaintPanel->palette();
  black.setColor(QPalette::Window, Qt::black);
  PaintPanel->setPalette(black);
  auto* column = new QVBoxLayout(PaintPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new QWidget(PaintPanel);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(33);
  Panel1->setAutoFillBackground(true);
  QPalette face = Panel1->palette();
  face.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  Panel1->setPalette(face);
  CreateToolBar();
  column->addWidget(Panel1);

  CreateImage();
  column->addWidget(Image, 1);

  StatusBar = new StatusPanels(PaintPanel);
  StatusBar->FitFont(StatusPanelTexts(*state_));
  column->addWidget(StatusBar);

  SetColorPanel = new TColorPanel(this, PaintPanel);
  SetColorPanel->setGeometry(218, 78, 295, 277);
  SetColorPanel->hide();

  setCentralWidget(PaintPanel);
  repair_->CreatePanel(ViewMenuItem);
  recorder_ = std::make_unique<RepairRecorder>(
      this, *repair_, *repairBoard_, *repairBoard_, [this] { Draw(""); }, StationRecordOptions());
  recorder_->CreatePanel(ViewMenuItem);
  Image->OnPaintOverlay = [this](QPainter& painter) {
    if (repair_)
      repair_->PaintOverlay(painter, Image->width(), Image->height(),
                            MarkColorsOf(state_->Marks.Set).Locator);
  };

  MouseTimer = new QTimer(this);
  MouseTimer->setObjectName("MouseTimer");
  MouseTimer->setInterval(800);
  connect(MouseTimer, &QTimer::timeout, this, &TGraphicForm::MouseTimerTimer);
  MouseTimer->start();

  // FormCreate: maximised; then the language of the checked item.
  setWindowState(windowState() | Qt::WindowMaximized);
  if (state_->Checks.EnglishItem) ApplyLanguage(0);
  if (state_->Checks.ChineseItem) ApplyLanguage(1);
  MirrorState();

  // The Find Net dialog is made once, right after the main window.
  findNetForm_ = new TFindNetForm(this);
}

TGraphicForm::~TGraphicForm() {
  // The repair panel reads the board this window owns, which goes before
  // the window's children do.
  recorder_.reset();
  repair_.reset();
}

void TGraphicForm::CreateImage() {
  Image = new ImageWidget(PaintPanel);
  Image->OnMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    if (repair_) repair_->StopLocator();
    ImageMouseDown(b, m, x, y);
  };
  Image->OnMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
    ImageMouseUp(b, m, x, y);
  };
  Image->OnMouseMove = [this](Qt::KeyboardModifiers m, int x, int y) { ImageMouseMove(m, x, y); };
  Image->OnClick = [this] { ImageClick(); };
  Image->OnDblClick = [this] { ImageDblClick(); };
  Image->OnResized = [this] { FormResize(); };
  // Another screen's pixel ratio alone: drawn again, the marks kept.
  Image->OnRatioChanged = [this] {
    if (state_->View.BoardShown) Draw("");
  };
  state_->Canvas = Image->Canvas();
  Image->setFocus();
}

void TGraphicForm::MirrorState() {
  const WindowChecks& c = state_->Checks;
  auto check = [](QAction* a, bool on) {
    if (a && a->isChecked() != on) a->setChecked(on);
  };
  check(ShowPinMapItem, c.ShowPinMapItem);
  check(ShowNailMapItem, c.ShowNailMapItem);
  check(ShowPinNailMapItem, c.ShowPinNailMapItem);
  check(ShowHidePartNameItem, c.ShowHidePartNameItem);
  check(ShowHideNailNumberItem, c.ShowHideNailNumberItem);
  check(EnglishItem, c.EnglishItem);
  check(ChineseItem, c.ChineseItem);
  if (TopTB->isChecked() != c.TopTBDown) TopTB->setChecked(c.TopTBDown);
  if (BottomTB->isChecked() != c.BottomTBDown) BottomTB->setChecked(c.BottomTBDown);
  for (int i = 0; i < 3; ++i) StatusBar->SetText(i, core_->StatusText(i));
  // Without a board there is no picture to export or print.
  ExportPictureItem->setEnabled(state_->View.BoardShown);
  PrintItem->setEnabled(state_->View.BoardShown);
  Image->update();
}

QString TGraphicForm::StatusText(int panel) const {
  return StatusBar->Text(panel);
}

void TGraphicForm::Draw(const char* command) {
  core_->Draw(command);
}

void TGraphicForm::ConnectCore() {
  CoreSeams& seams = core_->Seams();
  seams.OpenDialog = [this](const QString& title, const QString& filter) {
    return seams_.OpenDialog ? seams_.OpenDialog(title, filter) : QString();
  };
  seams.Message = [this](const QString& text) { ShowMessage(text); };
  seams.InputBox = [this](const QString& title, const QString& prompt, const QString& start,
                          const QStringList& completions) -> std::optional<QString> {
    if (!seams_.InputBox) return std::nullopt;
    return seams_.InputBox(title, prompt, start, completions);
  };
  // Unset in the window: the reader's own step, as an unset core seam.
  seams.ChooseStep = [this](const QStringList& steps, int offered) -> std::optional<QString> {
    if (!seams_.ChooseStep) return QString();
    return seams_.ChooseStep(steps, offered);
  };
  CoreHooks& hooks = core_->Hooks();
  hooks.StateChanged = [this] { MirrorState(); };
  // Every command ends the locator of the one before.
  hooks.BeforeDraw = [this] {
    if (repair_) repair_->StopLocator();
  };
  hooks.AfterDraw = [this] {
    if (AfterDrawHook) AfterDrawHook();
  };
  hooks.LoadingOpened = [this](int captionSlot) { OpenLoadingWindow(captionSlot); };
  hooks.LoadingClosed = [this] { CloseLoadingWindow(); };
  hooks.OpeningBegins = [this](const QString& path) { BeginOpening(path); };
  hooks.BoardOpened = [this] {
    repair_->BoardOpened();
    if (recorder_) recorder_->BoardOpened();
  };
  hooks.BeforeTell = [this] { Image->repaint(); };
  hooks.Found = [this] { LocateFound(); };
}

void TGraphicForm::WithButtonPressed(QToolButton* button, const std::function<void()>& command) {
  button->setDown(true);
  button->repaint();
  command();
  button->setDown(false);
  button->repaint();
}

void TGraphicForm::ShowKerrowWindow() {
  show();
  raise();
}

void TGraphicForm::ExitTBClick() {
  close();
}

void TGraphicForm::ShowMessage(const QString& text) {
  if (seams_.Message) seams_.Message(text);
}


void TGraphicForm::InstallDefaultSeams() {
  // The dialogs' standard buttons speak the language chosen when they open.
  seams_.OpenDialog = [this](const QString& title, const QString& filter) {
    return RunOpenDialog(this, title, filter, core_->OpenFileName(), state_->Texts.CurrentLanguage);
  };
  seams_.Message = [this](const QString& text) {
    RunMessageBox(this, text, state_->Texts.CurrentLanguage);
  };
  seams_.InputBox = [this](const QString& title, const QString& prompt, const QString& start,
                           const QStringList& completions) {
    return RunInputBox(this, title, prompt, start, completions, state_->Texts.CurrentLanguage);
  };
  seams_.Confirm = [this](const QString& text) {
    return RunConfirmBox(this, text, state_->Texts.CurrentLanguage);
  };
  seams_.ChooseStep = [this](const QStringList& steps, int offered) -> std::optional<QString> {
    const bool chinese = state_->Texts.CurrentLanguage == kLanguageChinese;
    bool ok = false;
    const QString step = QInputDialog::getItem(
        this, state_->Texts[kTextOpen],
        chinese ? QString::fromUtf8(u8"此 ODB++ 工作有多個步驟，開啟哪一個？")
                : QString("The ODB++ job has several steps. Open which one?"),
        steps, offered, false, &ok);
    if (!ok) return std::nullopt;
    return step;
  };
  seams_.ColorDialog = [this](platform::WinColor start) {
    return RunColorDialog(this, start, state_->Texts.CurrentLanguage);
  };
  seams_.SaveDialog = [this](const QString& title, const QString&) {
    const int language = state_->Texts.CurrentLanguage;
    const QFileInfo board(core_->OpenFileName());
    const QString start = core_->OpenFileName().isEmpty()
                              ? QString()
                              : board.path() + "/" + board.completeBaseName() + ".png";
    return platform::RunExportDialog(this, title, start,
                                     canvas::ExportTextOf(language, canvas::ExportText::Save),
                                     CancelButtonText(language));
  };
}

bool TGraphicForm::event(QEvent* e) {
  // FormActivate runs at the first activation only here; the return of the
  // focus from the loading window calls it directly (CloseLoadingWindow).
  // Modal dialogs closing, or other programs, never run it.
  //
  // Before any board the first activation finds no map to return to. A
  // board opened from the command line or a drop can be shown before the
  // window system first activates the window (a busy machine); that late
  // activation must not switch the map the board opened on, which the open
  // menu, the only way in before, could never meet.
  if (e->type() == QEvent::WindowActivate && !everActivated_) {
    everActivated_ = true;
    const bool result = QMainWindow::event(e);
    if (!state_->View.BoardShown) FormActivate();
    return result;
  }
  return QMainWindow::event(e);
}

void TGraphicForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (!pendingMessages_.empty()) {
    // The colour load's problems, told once, after the window is up.
    QTimer::singleShot(0, this, [this] {
      std::vector<std::string> messages;
      messages.swap(pendingMessages_);
      QString text;
      for (const std::string& m : messages) {
        if (!text.isEmpty()) text += '\n';
        text += QString::fromStdString(m);
      }
      if (!text.isEmpty()) ShowMessage(text);
    });
  }
}

void TGraphicForm::closeEvent(QCloseEvent* e) {
  // Records held in memory only are saved or said before they go.
  if (recorder_ && !recorder_->MayClose()) {
    e->ignore();
    return;
  }
  FormClose();
  QMainWindow::closeEvent(e);
}

void TGraphicForm::LocateFound() {
  repair_->LocateFound();
}

bool TGraphicForm::IsBoardFile(const QString& path) {
  if (path.endsWith(".krw", Qt::CaseInsensitive) || IsCadBoardFile(path)) return true;
  // Far larger than a full-capacity board: a report, not read twice.
  constexpr qint64 kLargestBoard = 32 << 20;
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kLargestBoard) return false;
  std::string error;
  return ClassifyBoardFileAt(path, error) == BoardFileKind::Krw;
}

void TGraphicForm::dragEnterEvent(QDragEnterEvent* e) {
  const QMimeData* mime = e->mimeData();
  if (mime && mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
    e->acceptProposedAction();
}

void TGraphicForm::dropEvent(QDropEvent* e) {
  const QMimeData* mime = e->mimeData();
  if (!mime || !mime->hasUrls() || mime->urls().isEmpty()) return;
  const QUrl url = mime->urls().first();
  if (!url.isLocalFile()) return;
  e->acceptProposedAction();
  const QString path = url.toLocalFile();
  // Opened after the drop has finished: a board as if chosen in the open
  // dialog, any other file as a repair list.
  QTimer::singleShot(0, this, [this, path] {
    if (IsBoardFile(path))
      OpenBoardFile(path);
    else
      repair_->LoadList(path);
  });
}

}  // namespace kerrow::ui
