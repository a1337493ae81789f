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
#include "cad_open.h"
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
    : QMainWindow(parent), state_(std::make_unique<KerrowState>()) {
  setObjectName("GraphicForm");
  state_->Colors = colors;
  state_->MainWindow = this;
  pendingMessages_ = std::move(loadMessages);
  InstallDefaultSeams();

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
      this, *repair_, *repairBoard_, *repairBoard_, *state_, [this] { Draw(""); },
      StationRecordOptions());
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

void TGraphicForm::CreateMenus() {
  // Captions come from ApplyLanguage, which the constructor runs next.
  auto item = [this](QMenu* menu, QAction*& action, const char* name, const QKeySequence& shortcut,
                     void (TGraphicForm::*handler)(), bool checkable = false,
                     const QString& icon = QString()) {
    action = new QAction(this);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    if (!icon.isEmpty()) action->setIcon(ToolIcon(icon));
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    menu->addAction(action);
    addAction(action);  // shortcuts work with the menu bar hidden too
  };
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  platform::GiveKeysBackAfterMenus(*bar);

  FileMenuItem = bar->addMenu(QString());
  FileMenuItem->setObjectName("FileMenuItem");
  item(FileMenuItem, OpenItem, "OpenItem", QKeySequence(Qt::ALT | Qt::Key_O),
       &TGraphicForm::OpenTBClick, false, "open");
  item(FileMenuItem, SavetobeInitialStateItem, "SavetobeInitialStateItem",
       QKeySequence(Qt::ALT | Qt::Key_S), &TGraphicForm::SavetobeInitialStateItemClick);
  // Ctrl+E: no key of the window's map (Ctrl and Shift with P show the
  // extents; letters without Alt run finds only when no Ctrl is held).
  item(FileMenuItem, ExportPictureItem, "ExportPictureItem", QKeySequence(Qt::CTRL | Qt::Key_E),
       &TGraphicForm::ExportPictureItemClick);
  item(FileMenuItem, PrintItem, "PrintItem", {}, &TGraphicForm::PrintItemClick);
  PaperColorsItem = new QAction(this);
  PaperColorsItem->setObjectName("PaperColorsItem");
  PaperColorsItem->setCheckable(true);
  FileMenuItem->addAction(PaperColorsItem);
  CaptionOnPngItem = new QAction(this);
  CaptionOnPngItem->setObjectName("CaptionOnPngItem");
  CaptionOnPngItem->setCheckable(true);
  FileMenuItem->addAction(CaptionOnPngItem);
  item(FileMenuItem, ExitItem, "ExitItem", QKeySequence(Qt::Key_Escape), &TGraphicForm::ExitTBClick,
       false, "exit");

  ViewMenuItem = bar->addMenu(QString());
  ViewMenuItem->setObjectName("ViewMenuItem");
  item(ViewMenuItem, ShowPinMapItem, "ShowPinMapItem", {}, &TGraphicForm::ShowPinMapItemClick,
       true);
  item(ViewMenuItem, ShowNailMapItem, "ShowNailMapItem", {}, &TGraphicForm::ShowNailMapItemClick,
       true);
  item(ViewMenuItem, ShowPinNailMapItem, "ShowPinNailMapItem", {},
       &TGraphicForm::ShowPinNailMapItemClick, true);
  item(ViewMenuItem, ShowHidePartNameItem, "ShowHidePartNameItem",
       QKeySequence(Qt::ALT | Qt::Key_P), &TGraphicForm::ShowHidePartNameItemClick, true);
  item(ViewMenuItem, ShowHideNailNumberItem, "ShowHideNailNumberItem",
       QKeySequence(Qt::ALT | Qt::Key_N), &TGraphicForm::ShowHideNailNumberItemClick, true);
  item(ViewMenuItem, ClearSelectItem, "ClearSelectItem", QKeySequence(Qt::ALT | Qt::Key_C),
       &TGraphicForm::ClearSelectItemClick);

  FindMenuItem = bar->addMenu(QString());
  FindMenuItem->setObjectName("FindMenuItem");
  item(FindMenuItem, FindNailByNetNameItem, "FindNailByNetNameItem", QKeySequence(Qt::Key_J),
       &TGraphicForm::FindNailByNetNameItemClick);
  item(FindMenuItem, FindNailByNailNumberItem, "FindNailByNailNumberItem", QKeySequence(Qt::Key_N),
       &TGraphicForm::FindNailByNailNumberItemClick);
  item(FindMenuItem, FindComponentPartItem, "FindComponentPartItem", QKeySequence(Qt::Key_D),
       &TGraphicForm::FindComponentPartItemClick);
  item(FindMenuItem, FindComponentPinItem, "FindComponentPinItem", QKeySequence(Qt::Key_C),
       &TGraphicForm::FindComponentPinItemClick);
  item(FindMenuItem, FindNetByNetNameItem, "FindNetByNetNameItem", QKeySequence(Qt::Key_E),
       &TGraphicForm::FindNetByNetNameItemClick);
  item(FindMenuItem, FindNetByNailNumberItem, "FindNetByNailNumberItem", QKeySequence(Qt::Key_S),
       &TGraphicForm::FindNetByNailNumberItemClick);

  MotionMenuItem = bar->addMenu(QString());
  MotionMenuItem->setObjectName("MotionMenuItem");
  item(MotionMenuItem, MirrorItem, "MirrorItem", QKeySequence(Qt::Key_M),
       &TGraphicForm::MirrorTBClick, false, "mirror");
  item(MotionMenuItem, RotateRightItem, "RotateRightItem", QKeySequence(Qt::Key_R),
       &TGraphicForm::RotateRightTBClick, false, "rotate-right");
  item(MotionMenuItem, RotateLeftItem, "RotateLeftItem", QKeySequence(Qt::Key_L),
       &TGraphicForm::RotateTBClick, false, "rotate-left");
  item(MotionMenuItem, FlipItem, "FlipItem", QKeySequence(Qt::Key_F), &TGraphicForm::FlipTBClick,
       false, "flip");
  item(MotionMenuItem, TopItem, "TopItem", QKeySequence(Qt::Key_T), &TGraphicForm::TopTBClick,
       false, "top");
  item(MotionMenuItem, BottomItem, "BottomItem", QKeySequence(Qt::Key_B),
       &TGraphicForm::BottomTBClick, false, "bottom");
  item(MotionMenuItem, FitItem, "FitItem", QKeySequence(Qt::Key_Home), &TGraphicForm::FitTBClick,
       false, "fit");
  item(MotionMenuItem, ZoomInItem, "ZoomInItem", {}, &TGraphicForm::IncreaseTBClick, false,
       "zoom-in");
  item(MotionMenuItem, ZoomOutItem, "ZoomOutItem", {}, &TGraphicForm::DecreaseTBClick, false,
       "zoom-out");
  item(MotionMenuItem, MoveUpItem, "MoveUpItem", {}, &TGraphicForm::MoveUpTBClick, false,
       "move-up");
  item(MotionMenuItem, MoveDownItem, "MoveDownItem", {}, &TGraphicForm::MoveDownTBClick, false,
       "move-down");
  item(MotionMenuItem, MoveLeftItem, "MoveLeftItem", {}, &TGraphicForm::MoveLeftTBClick, false,
       "move-left");
  item(MotionMenuItem, MoveRightItem, "MoveRightItem", {}, &TGraphicForm::MoveRightTBClick, false,
       "move-right");
  item(MotionMenuItem, ClearInformationItem, "ClearInformationItem", QKeySequence(Qt::Key_Delete),
       &TGraphicForm::ClearInformationItemClick);

  SetupMenuItem = bar->addMenu(QString());
  SetupMenuItem->setObjectName("SetupMenuItem");
  item(SetupMenuItem, SetColorItem, "SetColorItem", QKeySequence(Qt::SHIFT | Qt::Key_C),
       &TGraphicForm::SetColorItemClick);

  LanguageMenuItem = bar->addMenu(QString());
  LanguageMenuItem->setObjectName("LanguageMenuItem");
  item(LanguageMenuItem, EnglishItem, "EnglishItem", {}, &TGraphicForm::EnglishItemClick, true);
  item(LanguageMenuItem, ChineseItem, "ChineseItem", {}, &TGraphicForm::ChineseItemClick, true);
}

void TGraphicForm::CreateToolBar() {
  ToolBar = new QToolBar(Panel1);
  ToolBar->setObjectName("ToolBar");
  ToolBar->setIconSize(QSize(18, 18));
  ToolBar->setMovable(false);
  ToolBar->setFloatable(false);
  ToolBar->setContentsMargins(0, 0, 0, 0);
  auto* layout = new QVBoxLayout(Panel1);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);
  layout->addWidget(ToolBar);

  // Each button shows its menu item's picture, made once in CreateMenus.
  auto button = [this](QToolButton*& tb, const char* name, const QAction* item,
                       void (TGraphicForm::*handler)()) {
    tb = new QToolButton(ToolBar);
    tb->setObjectName(name);
    tb->setIcon(item->icon());
    tb->setIconSize(QSize(18, 18));
    tb->setFixedSize(25, 25);
    tb->setAutoRaise(true);
    tb->setFocusPolicy(Qt::NoFocus);
    connect(tb, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    ToolBar->addWidget(tb);
  };
  button(OpenTB, "OpenTB", OpenItem, &TGraphicForm::OpenTBClick);
  button(ExitTB, "ExitTB", ExitItem, &TGraphicForm::ExitTBClick);
  ToolBar->addSeparator();
  button(RotateTB, "RotateTB", RotateLeftItem, &TGraphicForm::RotateTBClick);
  button(RotateRightTB, "RotateRightTB", RotateRightItem, &TGraphicForm::RotateRightTBClick);
  button(MirrorTB, "MirrorTB", MirrorItem, &TGraphicForm::MirrorTBClick);
  button(FlipTB, "FlipTB", FlipItem, &TGraphicForm::FlipTBClick);
  ToolBar->addSeparator();
  button(TopTB, "TopTB", TopItem, &TGraphicForm::TopTBClick);
  button(BottomTB, "BottomTB", BottomItem, &TGraphicForm::BottomTBClick);
  ToolBar->addSeparator();
  button(FitTB, "FitTB", FitItem, &TGraphicForm::FitTBClick);
  ToolBar->addSeparator();
  button(IncreaseTB, "IncreaseTB", ZoomInItem, &TGraphicForm::IncreaseTBClick);
  button(DecreaseTB, "DecreaseTB", ZoomOutItem, &TGraphicForm::DecreaseTBClick);
  ToolBar->addSeparator();
  button(MoveUpTB, "MoveUpTB", MoveUpItem, &TGraphicForm::MoveUpTBClick);
  button(MoveDownTB, "MoveDownTB", MoveDownItem, &TGraphicForm::MoveDownTBClick);
  button(MoveLeftTB, "MoveLeftTB", MoveLeftItem, &TGraphicForm::MoveLeftTBClick);
  button(MoveRightTB, "MoveRightTB", MoveRightItem, &TGraphicForm::MoveRightTBClick);
  // The side buttons show the side as their down state (checked); a click
  // toggles Qt's state, which the mirror then sets from Top_fg again.
  TopTB->setCheckable(true);
  BottomTB->setCheckable(true);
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
  for (int i = 0; i < 3; ++i) StatusBar->SetText(i, state_->StatusPanels[static_cast<size_t>(i)]);
  // Without a board there is no picture to export or print.
  ExportPictureItem->setEnabled(state_->View.BoardShown);
  PrintItem->setEnabled(state_->View.BoardShown);
  if (ProposedProbeCount > 0)
    StatusBar->SetText(2, WithProposedProbesNote(state_->StatusPanels[2], state_->Texts.CurrentLanguage));
  Image->update();
}

QString TGraphicForm::StatusText(int panel) const {
  return StatusBar->Text(panel);
}

void TGraphicForm::Draw(const char* command) {
  if (repair_) repair_->StopLocator();  // every command ends the locator of the one before
  DrawBoard(*state_, command, state_->PanelColumns, state_->PanelRows);
  MirrorState();
  if (AfterDrawHook) AfterDrawHook();
}

void TGraphicForm::WithButtonPressed(QToolButton* button, const std::function<void()>& command) {
  button->setDown(true);
  button->repaint();
  command();
  button->setDown(false);
  button->repaint();
}

void TGraphicForm::ShowKerrowWindow() {
  if (headless_) return;
  show();
  raise();
}

void TGraphicForm::MakeHeadless(int imageWidth, int imageHeight) {
  headless_ = true;
  ShowLoadingWindows = false;
  MouseTimer->stop();
  Image->setFixedSize(imageWidth, imageHeight);
  Image->ResizeBitmap(imageWidth, imageHeight);
}

void TGraphicForm::ExitTBClick() {
  close();
}

void TGraphicForm::ShowMessage(const QString& text) {
  if (seams_.Message) seams_.Message(text);
}

std::optional<QString> TGraphicForm::AskInput(int titleSlot, int promptSlot, const QString& start,
                                              const QStringList& completions) {
  if (!seams_.InputBox) return std::nullopt;
  return seams_.InputBox(state_->Texts[titleSlot], state_->Texts[promptSlot], start, completions);
}

void TGraphicForm::InstallDefaultSeams() {
  // The dialogs' standard buttons speak the language chosen when they open.
  seams_.OpenDialog = [this](const QString& title, const QString& filter) {
    return RunOpenDialog(this, title, filter, openDialogFileName_, state_->Texts.CurrentLanguage);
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
    const QFileInfo board(openDialogFileName_);
    const QString start = openDialogFileName_.isEmpty()
                              ? QString()
                              : board.path() + "/" + board.completeBaseName() + ".png";
    return platform::RunExportDialog(this, title, start,
                                     platform::ExportTextOf(language, platform::ExportText::Save),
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
