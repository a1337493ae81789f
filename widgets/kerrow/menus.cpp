// The window's menus and tool bar: each item and button made once, named
// after its control and connected to its handler; their captions come from
// ApplyLanguage.
#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "graphic_form.h"
#include "tool_icons.h"
#include "widgets/platform/menu_bar.h"

namespace kerrow::ui {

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

}  // namespace kerrow::ui
