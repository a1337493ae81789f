/*
 * Builds KerrowR4's main window around a ViewerCore and turns most menu, key, mouse, drag-and-drop
 * and paint events into one call on the core. After that call, Mirror copies the core's state into
 * the widgets. Handlers run inside Guarded, which catches any exception, mirrors whatever state
 * the core reached and shows the error, so the window stays usable. Mirror keeps copies of what it
 * last showed (memo lines, panel texts, caption, canvas revision) and touches a widget only when
 * the core's value has moved. The constructor builds the status bar and menu before FormCreate's
 * first Mirror, and the destructor detaches the core before the window's parts go.
 */
#include "main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "about_box.h"
#include "brd_loader.h"
#include "brd_mark_palette.h"
#include "brd_repair_board.h"
#include "dialogs.h"
#include "form_help.h"
#include "form_set_default_size.h"
#include "kerrow_art.h"
#include "memo.h"
#include "menu_bar.h"
#include "paint_box.h"
#include "platform/board_text.h"
#include "print_picture.h"
#include "repair_recorder.h"
#include "repair_session.h"
#include "search_entry_form.h"
#include "virtual_keys.h"
#include "win_colors.h"
#include "window_border.h"

namespace kerrowr4::ui {

const char kOpenDialogFilter[] = "BoardFile(*.brd)";
const char kDesignCaption[] = "QUARMAX KerrowR4";

namespace {

constexpr int kPanelHeight = 57;
constexpr int kPanelWidths[3] = {100, 100, 100};
constexpr int kLastPanelWidth = 50;

}  // namespace

QString TextFromBytes(const std::string& bytes) {
  return platform::BoardText(bytes);
}

std::string BytesFromEntry(const QString& text) {
  return text.toStdString();
}

// Returns an empty string both when the user cancels and when the dialog is accepted with no file
// selected; Open1Click treats either one as a cancel.
QString ShowOpenDialog(QWidget* parent, const QString& startFolder) {
  QFileDialog dialog(parent, "Open", startFolder, kOpenDialogFilter);
  dialog.setObjectName("OpenDialog1");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog: the same on every desktop, and reachable from tests.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  // No minimise: the modal dialog would take the main window with it.
  platform::SetBorder(dialog, platform::Border::SizeableDialog);
  dialog.selectFile(QString());  // the file name starts empty
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

// The order matters here: FormCreate runs last because Mirror reads every action and status label
// created above. The saved mark options are applied to the core's view before that first Mirror,
// so the check marks start from them.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent), openDialog_(&ShowOpenDialog) {
  InitKerrowArt();
  setObjectName("Form1");
  setWindowTitle(kDesignCaption);
  setWindowIcon(KerrowR4WindowIcon());
  setAcceptDrops(true);

  // The form's black shows in its client area; the menu bar, the status bar
  // and the dialogs keep the desktop's colours.
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  QPalette black = client->palette();
  black.setColor(QPalette::Window, vcl::clBlack);
  client->setPalette(black);
  client->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new QWidget(client);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedHeight(kPanelHeight);
  auto* panelLayout = new QVBoxLayout(Panel1);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  Memo1 = new TMemo(Panel1);
  // The memo's key handler feeds the same key map as keyPressEvent, after converting the event to
  // a virtual-key code, so keys act the same whichever widget has focus.
  Memo1->OnKeyDown = [this](QKeyEvent* e) { Memo1KeyDown(VirtualKeyOf(*e)); };
  panelLayout->addWidget(Memo1);
  layout->addWidget(Panel1);

  PaintBox1 = new TPaintBox(client);
  // The stretch factor of 1 gives the paint box all the height that the fixed 57-pixel panel
  // leaves.
  layout->addWidget(PaintBox1, 1);
  setCentralWidget(client);

  connect(PaintBox1, &TPaintBox::Paint, this, &TForm1::PaintBox1Paint);
  connect(PaintBox1, &TPaintBox::MouseMove, this, &TForm1::PaintBox1MouseMove);
  connect(PaintBox1, &TPaintBox::MouseDown, this, &TForm1::PaintBox1MouseDown);
  connect(PaintBox1, &TPaintBox::Click, this, &TForm1::PaintBox1Click);
  connect(PaintBox1, &TPaintBox::DblClick, this, &TForm1::PaintBox1DblClick);
  connect(PaintBox1, &TPaintBox::StartDrag, this, &TForm1::PaintBox1StartDrag);
  connect(PaintBox1, &TPaintBox::DragOver, this, &TForm1::PaintBox1DragOver);
  connect(PaintBox1, &TPaintBox::EndDrag, this, &TForm1::PaintBox1EndDrag);

  BuildStatusBar();
  BuildMenu();
  BuildRepair();

  // The core draws on the paint box's canvas and calls back through this window as its ViewerHost,
  // for example MovePointer. Both links are undone in the destructor.
  core_.SetCanvas(&PaintBox1->Canvas());
  core_.SetHost(this);
  // Proposes a PNG next to the board file and named after it. For example, a board at
  // /boards/main.brd gives /boards/main.png, because completeBaseName drops only the last suffix.
  SaveDialog = [this](QWidget* parent) {
    const QFileInfo board(TextFromBytes(core_.BoardPath()));
    return platform::RunExportDialog(parent, QStringLiteral("Export Picture"),
                                     board.path() + "/" + board.completeBaseName() + ".png",
                                     QStringLiteral("Save"), QStringLiteral("Cancel"));
  };
  // Seeding the copy with the core's current caption keeps kDesignCaption in the title bar until
  // the core's caption first changes.
  mirroredCaption_ = core_.Caption();

  // The other forms, in the order the old application created them.
  FormHelp = new TFormHelp(this);
  FormSignal = new TFormSignal(this);
  AboutBox = new TAboutBox(this);
  FormSetDefaultSize = new TFormSetDefaultSize(this);
  FormDevice = new TFormDevice(this);

  kerrowr4::ApplyMarkOptions(colour::LoadMarkOptions(kerrowr4::kBrdSettingsKey), core_.View());
  FormCreate();
  Memo1->setFocus(Qt::OtherFocusReason);
}

TForm1::~TForm1() {
  // The session's panel reads the board adapter, which goes first; the
  // recorder holds the session.
  core_.PaintOver = nullptr;
  delete Recorder;
  Recorder = nullptr;
  delete Repair;
  Repair = nullptr;
  // The core is left with no host or canvas, since both belong to this window and its paint box,
  // which are about to be destroyed.
  core_.SetHost(nullptr);
  core_.SetCanvas(nullptr);
}

void TForm1::BuildStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  // Each of the four labels starts with the text in mirroredPanels_. The first Mirror therefore
  // rewrites only the panels whose core text differs from that.
  for (int i = 0; i < 4; ++i) {
    auto* label =
        new QLabel(TextFromBytes(mirroredPanels_[static_cast<std::size_t>(i)]), StatusBar1);
    label->setObjectName(QString("StatusPanel%1").arg(i));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (i < 3) {
      label->setFixedWidth(kPanelWidths[i]);
      StatusBar1->addWidget(label);
    } else {
      // The last panel reaches to the window's right edge.
      label->setMinimumWidth(kLastPanelWidth);
      StatusBar1->addWidget(label, 1);
    }
    // Panels keeps the labels so Mirror can update them by index.
    Panels[i] = label;
  }
  setStatusBar(StatusBar1);
}

void TForm1::BuildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("MainMenu1");
  platform::GiveKeysBackAfterMenus(*bar);

  File1 = bar->addMenu("File");
  Open1 = File1->addAction("Open", this, [this] { Open1Click(); });
  Close1 = File1->addAction("Close", this, [this] { Close1Click(); });
  File1->addSeparator();
  // Ctrl+E: the letter commands run whatever the modifiers, but a menu
  // shortcut takes its key before any key handler, and E is no command.
  ExportPicture1 = File1->addAction("Export Picture...", this, [this] { ExportPicture1Click(); });
  ExportPicture1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  ExportPicture1->setShortcutContext(Qt::WindowShortcut);
  Print1 = File1->addAction("Print...", this, [this] { Print1Click(); });
  PaperColors1 = File1->addAction("Export in Paper Colors");
  PaperColors1->setCheckable(true);
  CaptionOnPng1 = File1->addAction("Caption on PNG Exports");
  CaptionOnPng1->setCheckable(true);
  File1->addSeparator();
  exit1 = File1->addAction("Exit", this, [this] { exit1Click(); });

  View1 = bar->addMenu("View");
  Pan2 = View1->addAction("Pan", this, [this] { Pan2Click(); });
  Redraw1 = View1->addAction("Clear all Selected", this, [this] { Redraw1Click(); });
  ShowAllPartsName1 =
      View1->addAction("All Parts Name", this, [this] { ShowAllPartsName1Click(); });
  ShowAllPartsName1->setCheckable(true);
  ShowAllNailNumber1 =
      View1->addAction("All Nail Number", this, [this] { ShowAllNailNumber1Click(); });
  ShowAllNailNumber1->setCheckable(true);
  SetDefaultSize1 = View1->addAction("Set Default Size", this, [this] { SetDefaultSize1Click(); });
  View1->addSeparator();
  Fit1 = View1->addAction("Fit", this, [this] { Fit1Click(); });
  Fit1->setToolTip("Fit (Z): the whole board in the window");
  // The key map answers Z; the item only shows it.
  Fit1->setShortcut(QKeySequence(Qt::Key_Z));
  Fit1->setShortcutContext(Qt::WidgetShortcut);
  // A tool button in the menu bar's corner: a tool bar row would take
  // height from the paint box.
  FitTB = new QToolButton(bar);
  FitTB->setObjectName("FitTB");
  FitTB->setDefaultAction(Fit1);
  FitTB->setToolButtonStyle(Qt::ToolButtonTextOnly);
  FitTB->setAutoRaise(true);
  // Without focus, clicking the button leaves keyboard focus in the memo, where the key map
  // listens.
  FitTB->setFocusPolicy(Qt::NoFocus);
  bar->setCornerWidget(FitTB, Qt::TopRightCorner);
  View1->addSeparator();
  ColourBlindSafe1 =
      View1->addAction("Colour-blind safe", this, [this] { ColourBlindSafe1Click(); });
  ColourBlindSafe1->setCheckable(true);
  ShapesOnMarks1 = View1->addAction("Shapes on marks", this, [this] { ShapesOnMarks1Click(); });
  ShapesOnMarks1->setCheckable(true);

  // These five actions sit directly on the menu bar, so one click starts a search with no menu
  // opening in between.
  Open2 = bar->addAction("Open", this, [this] { Open2Click(); });
  Short1 = bar->addAction("Short", this, [this] { Short1Click(); });
  Comp1 = bar->addAction("Comp", this, [this] { Comp1Click(); });
  Net1 = bar->addAction("Net", this, [this] { Net1Click(); });
  Part1 = bar->addAction("Device", this, [this] { Part1Click(); });

  Help1 = bar->addMenu("Help");
  Content1 = Help1->addAction("Content", this, [this] { Content1Click(); });
  About1 = Help1->addAction("About", this, [this] { About1Click(); });

  const std::pair<QAction*, const char*> names[] = {{Open1, "Open1"},
                                                    {Close1, "Close1"},
                                                    {ExportPicture1, "ExportPicture1"},
                                                    {Print1, "Print1"},
                                                    {PaperColors1, "PaperColors1"},
                                                    {CaptionOnPng1, "CaptionOnPng1"},
                                                    {exit1, "exit1"},
                                                    {Pan2, "Pan2"},
                                                    {Redraw1, "Redraw1"},
                                                    {ShowAllPartsName1, "ShowAllPartsName1"},
                                                    {ShowAllNailNumber1, "ShowAllNailNumber1"},
                                                    {SetDefaultSize1, "SetDefaultSize1"},
                                                    {ColourBlindSafe1, "ColourBlindSafe1"},
                                                    {ShapesOnMarks1, "ShapesOnMarks1"},
                                                    {Fit1, "Fit1"},
                                                    {Open2, "Open2"},
                                                    {Short1, "Short1"},
                                                    {Comp1, "Comp1"},
                                                    {Net1, "Net1"},
                                                    {Part1, "Part1"},
                                                    {Content1, "Content1"},
                                                    {About1, "About1"},
                                                    {File1->menuAction(), "File1"},
                                                    {View1->menuAction(), "View1"},
                                                    {Help1->menuAction(), "Help1"}};
  // Each action and menu gets its form name so it can be found by object name.
  for (const auto& [action, name] : names) action->setObjectName(name);

  // Any menu command but Pan ends pan mode: the click it waited for went to
  // the menu.
  connect(bar, &QMenuBar::triggered, this, [this](QAction* action) {
    // The bar's triggered signal also fires for actions inside its menus. Pan itself, and any
    // command while pan mode is off, leave pan mode alone.
    if (action == Pan2 || !core_.View().PanMode) return;
    core_.CancelPanMode();
    Mirror();
  });
}

void TForm1::FormCreate() {
  // Loaded is false: Close, the View menu and the five searches disabled.
  Mirror();
}

void TForm1::Mirror() {
  const bool loaded = core_.Loaded();
  // Open is enabled only while no board is loaded, so a board must be closed before another is
  // chosen from the menu.
  Open1->setEnabled(!loaded);
  Close1->setEnabled(loaded);
  ExportPicture1->setEnabled(loaded);
  Print1->setEnabled(loaded);
  View1->menuAction()->setEnabled(loaded);
  Fit1->setEnabled(loaded);
  for (QAction* a : {Open2, Short1, Comp1, Net1, Part1}) a->setEnabled(loaded);
  ShowAllPartsName1->setChecked(core_.View().ShowAllPartNames);
  ShowAllNailNumber1->setChecked(core_.View().ShowAllNailNumbers);
  ColourBlindSafe1->setChecked(core_.View().MarkSet == colour::MarkSet::ColourBlindSafe);
  ShapesOnMarks1->setChecked(core_.View().ShapesOnMarks);

  // Memo: append what is new, otherwise show the lines afresh.
  const std::vector<std::string>& lines = core_.MemoLines();
  // The memo is treated as extended when every mirrored line is an unchanged prefix of the core's
  // lines. For example, with {a,b} shown and core {a,b,c}, only c is appended. With core {a,x},
  // the memo is cleared and both lines are added again.
  const bool extends = lines.size() >= mirroredMemo_.size() &&
                       std::equal(mirroredMemo_.begin(), mirroredMemo_.end(), lines.begin());
  if (!extends) {
    Memo1->clear();
    mirroredMemo_.clear();
  }
  for (std::size_t i = mirroredMemo_.size(); i < lines.size(); ++i) {
    Memo1->appendPlainText(TextFromBytes(lines[i]));
    mirroredMemo_.push_back(lines[i]);
  }

  // Drag moves mirror many times a second; unchanged panels cost nothing.
  for (int i = 0; i < 4; ++i) {
    std::string& shown = mirroredPanels_[static_cast<std::size_t>(i)];
    // Comparing the raw bytes first skips the text conversion for unchanged panels. The second
    // comparison then skips setText when two byte strings convert to the same text.
    if (core_.StatusPanel(i) == shown) continue;
    shown = core_.StatusPanel(i);
    const QString text = TextFromBytes(shown);
    if (Panels[i]->text() != text) Panels[i]->setText(text);
  }
  if (core_.Caption() != mirroredCaption_) {
    mirroredCaption_ = core_.Caption();
    setWindowTitle(TextFromBytes(mirroredCaption_));
  }

  if (core_.View().PanMode)
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
  PaintBox1->SetAutomaticDrag(core_.View().DragZoom);

  // The paint box repaints only when the core's canvas revision has moved. PaintBox1Paint stores
  // the revision it drew, so drawing does not trigger a second repaint.
  if (core_.CanvasRevision() != mirroredRevision_) {
    mirroredRevision_ = core_.CanvasRevision();
    PaintBox1->update();
  }
}

void TForm1::MovePointer(int x, int y) {
  QCursor::setPos(PaintBox1->mapToGlobal(QPoint(x, y)));
}

void TForm1::ShowCommandError(const std::string& error) {
  platform::ShowError(this, TextFromBytes(error));
}

// Mirror runs before the error box so the widgets show the state the core reached before the
// throw. The exception's text is decoded as local 8-bit.
void TForm1::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Mirror();
    platform::ShowError(this, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Mirror();
    platform::ShowError(this, "Unknown error");
  }
}

QString TForm1::OpenStartFolder() const {
  // The remembered folder is used only while it still exists; if it has been deleted, the dialog
  // starts in the home folder.
  if (!lastFolder_.isEmpty() && QDir(lastFolder_).exists()) return lastFolder_;
  return QDir::homePath();
}

void TForm1::Open1Click() {
  Guarded([this] {
    if (core_.Loaded()) return;  // the item is disabled then
    // An empty dialog function, as SetOpenDialog may install, counts as a cancel.
    const QString path = openDialog_ ? openDialog_(this, OpenStartFolder()) : QString();
    if (path.isEmpty()) {
      core_.OpenCancelled();
      Mirror();
      return;
    }
    OpenPath(path);
  });
}

void TForm1::OpenPath(const QString& path) {
  Guarded([this, path] {
    // The folder is remembered before the core opens the file, so the next open starts there even
    // if this open throws.
    lastFolder_ = QFileInfo(path).absolutePath();
    core_.Open(path.toStdString());  // UTF-8 up to where a file opens
    // Writes the opened board's size into the dialog's edit so that Set Default Size starts from
    // it.
    FormSetDefaultSize->EditDefaultSize->setText(TextFromBytes(core_.DefaultSizeText()));
    Mirror();
    RepairBoardChanged();
  });
}

void TForm1::OpenWhenShown(const QString& path) {
  pendingOpen_ = path;
  // The board opens from PaintBox1Paint. If the window is already visible, update schedules that
  // paint; otherwise the first paint after showing does it.
  if (isVisible()) PaintBox1->update();
}

void TForm1::Close1Click() {
  Guarded([this] {
    core_.Close();
    Mirror();
    RepairBoardChanged();
  });
}

void TForm1::exit1Click() {
  close();
}

void TForm1::Pan2Click() {
  Guarded([this] {
    core_.EnterPanMode();
    Mirror();
  });
}

void TForm1::Redraw1Click() {
  Guarded([this] {
    core_.ClearAllSelected();
    Mirror();
  });
}

void TForm1::ShowAllPartsName1Click() {
  Guarded([this] {
    core_.ToggleAllPartNames();
    Mirror();
  });
}

void TForm1::ShowAllNailNumber1Click() {
  Guarded([this] {
    core_.ToggleAllNailNumbers();
    Mirror();
  });
}

void TForm1::SetDefaultSize1Click() {
  Guarded([this] {
    // Nothing happens with no board loaded, because there is no size to change.
    if (!core_.Loaded()) return;
    QLineEdit* edit = FormSetDefaultSize->EditDefaultSize;
    edit->setText(TextFromBytes(core_.DefaultSizeText()));
    // Only OK (or Enter) sets the size: Esc or the title bar's close button
    // leaves the board's size and its .con file as they were.
    if (FormSetDefaultSize->exec() != QDialog::Accepted) {
      edit->setText(TextFromBytes(core_.DefaultSizeText()));
      return;
    }
    std::string text = BytesFromEntry(edit->text());
    // A size the board would not open with again is refused, nothing saved.
    const std::string refused = kerrowr4::ViewerCore::DefaultSizeRangeError(text);
    if (!refused.empty()) {
      ShowCommandError(refused);
      return;
    }
    const kerrowr4::CommandStatus status = core_.SetDefaultSize(text);
    edit->setText(TextFromBytes(text));
    Mirror();
    if (!status.Ok()) ShowCommandError(status.Error);
  });
}

void TForm1::Fit1Click() {
  Guarded([this] {
    core_.Fit();
    Mirror();
  });
}

void TForm1::MenuSearch(int kind) {
  Guarded([this, kind] {
    // BeginSearch tells whether this search needs its dialog. Mirror runs before the dialog opens
    // so the window behind it shows the core's new state.
    const bool show = core_.BeginSearch(kind);
    Mirror();
    if (show) RunSearchDialog(kind);
  });
}

void TForm1::Open2Click() {
  MenuSearch(kerrowr4::kSearchOpen);
}
void TForm1::Short1Click() {
  MenuSearch(kerrowr4::kSearchShort);
}
void TForm1::Comp1Click() {
  MenuSearch(kerrowr4::kSearchComponentPin);
}
void TForm1::Net1Click() {
  MenuSearch(kerrowr4::kSearchNetName);
}
void TForm1::Part1Click() {
  MenuSearch(kerrowr4::kSearchDevice);
}

void TForm1::RunSearchDialog(int kind) {
  // FormSignal serves the Open, Short, Comp and Net searches, switched by SetSearchKind. The
  // device search has its own form.
  SearchEntryForm* form = FormSignal;
  if (kind == kerrowr4::kSearchDevice)
    form = FormDevice;
  else
    FormSignal->SetSearchKind(kind);
  // The device search marks parts alike for every entry: no shapes.
  form->ShowMarkOptions(core_.View().MarkSet,
                        core_.View().ShapesOnMarks && kind != kerrowr4::kSearchDevice);
  // The dialog is filled with the three entries the core remembers for this kind of search.
  std::array<QString, 3> remembered;
  for (int k = 0; k < 3; ++k)
    remembered[static_cast<std::size_t>(k)] =
        TextFromBytes(core_.LastEntries(kind)[static_cast<std::size_t>(k)]);
  // When the dialog is not confirmed, no search runs and the last search's kind and entries stay
  // as they were.
  if (!form->Execute(remembered)) return;
  kerrowr4::SearchEntries entries;
  for (int k = 1; k <= 3; ++k)
    entries[static_cast<std::size_t>(k - 1)] = BytesFromEntry(form->Entry(k));
  const kerrowr4::CommandStatus status = core_.RunSearch(kind, entries);
  // The kind and entries are recorded whatever the status the search returned.
  lastSearchKind_ = kind;
  lastSearchEntries_ = entries;
  // The searches that convert their entries to upper case show them so.
  for (int k = 1; k <= 3; ++k)
    form->EditOf(k)->setText(TextFromBytes(entries[static_cast<std::size_t>(k - 1)]));
  Mirror();
  if (!status.Ok()) ShowCommandError(status.Error);
}

void TForm1::Content1Click() {
  FormHelp->exec();
}
void TForm1::About1Click() {
  AboutBox->exec();
}

void TForm1::Memo1KeyDown(int virtualKey) {
  // While a dialog of ours is up the window gets no keys (only synthetic
  // input could bring one).
  if (virtualKey == 0 || QApplication::activeModalWidget()) return;
  Guarded([this, virtualKey] {
    // KeyDown returns the search whose dialog the key opens, or kSearchNone when there is none.
    const int kind = core_.KeyDown(virtualKey);
    Mirror();
    if (kind != kerrowr4::kSearchNone) RunSearchDialog(kind);
  });
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Records held in memory only are saved or the user is asked first.
  if (Recorder && !Recorder->MayClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window itself (the memo keeps its own).
  Memo1KeyDown(VirtualKeyOf(*event));
  // The event is accepted even for keys the map ignores, so none of them propagate further.
  event->accept();
}

void TForm1::PaintBox1MouseMove(int x, int y) {
  core_.MouseMove(x, y);
}

void TForm1::PaintBox1MouseDown(Qt::MouseButton button, int x, int y) {
  // Buttons other than left, right and middle return before any core call.
  kerrowr4::MouseButton b;
  switch (button) {
    case Qt::LeftButton:
      b = kerrowr4::MouseButton::Left;
      break;
    case Qt::RightButton:
      b = kerrowr4::MouseButton::Right;
      break;
    case Qt::MiddleButton:
      b = kerrowr4::MouseButton::Middle;
      break;
    default:
      return;
  }
  Guarded([this, b, x, y] {
    core_.MouseDown(b, x, y);
    Mirror();
  });
}

void TForm1::PaintBox1Click() {
  Guarded([this] {
    core_.Click();
    Mirror();
  });
}

void TForm1::PaintBox1DblClick() {
  Guarded([this] {
    core_.DoubleClick();
    Mirror();
  });
}

void TForm1::PaintBox1Paint() {
  Guarded([this] {
    core_.Repaint();
    // Drawn inside the paint event: the picture is shown right after.
    mirroredRevision_ = core_.CanvasRevision();
    Mirror();
  });
  // Opening is deferred with a zero timer so the board does not load inside the paint event. The
  // path is read and cleared inside the lambda, so when two paints queue a lambda, only the first
  // one opens the board; the second finds an empty path.
  if (!pendingOpen_.isEmpty()) {
    // The window is laid out and exposed: open the command line's board.
    QTimer::singleShot(0, this, [this] {
      const QString path = pendingOpen_;
      pendingOpen_.clear();
      if (!path.isEmpty()) OpenPath(path);
      OpenPendingRepairList();
    });
  }
}

void TForm1::PaintBox1StartDrag() {
  Guarded([this] {
    // The paint box shows a cross cursor while a drag runs, and EndDrag removes it again.
    PaintBox1->setCursor(Qt::CrossCursor);
    core_.StartDrag();
    Mirror();
  });
}

void TForm1::PaintBox1DragOver(int x, int y) {
  Guarded([this, x, y] {
    core_.DragOver(x, y);
    Mirror();
  });
}

void TForm1::PaintBox1EndDrag(int x, int y) {
  Guarded([this, x, y] {
    PaintBox1->unsetCursor();
    core_.EndDrag(x, y);
    Mirror();
  });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only a single local file whose path IsBrdPath accepts may be dropped; anything else is refused
  // at the drag stage.
  if (urls.size() == 1 && urls.first().isLocalFile() &&
      kerrowr4::IsBrdPath(urls.first().toLocalFile().toStdString()))
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return;
  const QString path = urls.first().toLocalFile();
  if (!kerrowr4::IsBrdPath(path.toStdString())) return;
  event->acceptProposedAction();
  // Let the drag source finish before the board loads.
  QTimer::singleShot(0, this, [this, path] {
    // A loaded board is closed first through Close1Click, so the close runs exactly as it does
    // from the menu, including the repair update, before the new board opens.
    if (core_.Loaded()) Close1Click();
    OpenPath(path);
  });
}

}  // namespace kerrowr4::ui
