// Memo1KeyDown: every key of the map, from the memo and from the window.
#include "brd_view.h"
#include "form_help.h"
#include "memo.h"
#include "search_entry_form.h"
#include "ui_fixture.h"
#include "virtual_keys.h"

using namespace kerrowr4_ui_test;

// Each row gives a Qt key, whether it comes from the keypad, and the code VirtualKeyOf must
// return. The keypad flag splits Plus and Minus: keypad Plus gives 107, while main-keyboard Plus
// and Equal share 187. Keys outside the map, such as F1 and PageUp, give 0.
TEST(R4UiKeys, VirtualKeyCodesOfQtKeys) {
  const struct {
    int qtKey;
    bool keypad;
    int vk;
  } cases[] = {
      {Qt::Key_Return, false, 13}, {Qt::Key_Enter, true, 13},   {Qt::Key_Escape, false, 27},
      {Qt::Key_Space, false, 32},  {Qt::Key_Home, false, 36},   {Qt::Key_Left, false, 37},
      {Qt::Key_Up, false, 38},     {Qt::Key_Right, false, 39},  {Qt::Key_Down, false, 40},
      {Qt::Key_Delete, false, 46}, {Qt::Key_A, false, 65},      {Qt::Key_W, false, 87},
      {Qt::Key_Plus, true, 107},   {Qt::Key_Plus, false, 187},  {Qt::Key_Equal, false, 187},
      {Qt::Key_Minus, true, 109},  {Qt::Key_Minus, false, 189}, {Qt::Key_Underscore, false, 189},
      {Qt::Key_F1, false, 0},      {Qt::Key_PageUp, false, 0},
  };
  for (const auto& c : cases) {
    // All rows share one EXPECT_EQ, so the trace tags a failure with the Qt key's value.
    SCOPED_TRACE(c.qtKey);
    EXPECT_EQ(kerrowr4::ui::VirtualKeyOf(c.qtKey, c.keypad), c.vk);
  }
}

TEST_F(R4UiTest, MemoHasTheFocusAndKeysRunOnce) {
  OpenSmallBoard();
  EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
  // The key goes to the focused memo. Handling it an even number of times would leave
  // ShowAllPartNames false, so a true value shows it ran exactly once.
  Key(Qt::Key_U);
  EXPECT_TRUE(View().ShowAllPartNames);  // toggled once, not twice
  EXPECT_TRUE(form->ShowAllPartsName1->isChecked());
}

TEST_F(R4UiTest, KeysReachingTheWindowItselfWorkToo) {
  OpenSmallBoard();
  // With the memo unfocused, the click lands on the form itself. Two L presses check the toggle
  // both ways, and the menu check mark must follow the view state each time.
  form->Memo1->clearFocus();
  QTest::keyClick(form.get(), Qt::Key_L);
  EXPECT_TRUE(View().ShowAllNailNumbers);
  EXPECT_TRUE(form->ShowAllNailNumber1->isChecked());
  QTest::keyClick(form.get(), Qt::Key_L);
  EXPECT_FALSE(View().ShowAllNailNumbers);
  EXPECT_FALSE(form->ShowAllNailNumber1->isChecked());
}

TEST_F(R4UiTest, EnterAfterOpeningRunsTheOpenSearch) {
  OpenSmallBoard();
  // The load leaves the open search as the stored kind, which is what Return repeats.
  EXPECT_EQ(View().SearchKind, kerrowr4::kSearchOpen);
  QString caption;
  // KeyWithDialogs returns how many modal dialogs appeared. The script records the caption and
  // rejects the dialog so the modal loop ends and the key call returns.
  EXPECT_EQ(KeyWithDialogs(Qt::Key_Return, {[&](QWidget* w) {
                             caption = w->windowTitle();
                             Reject(w);
                           }}),
            1);
  EXPECT_EQ(caption, "OPEN");
}

TEST_F(R4UiTest, SearchKeysShowTheirDialogAndStoreTheKind) {
  OpenSmallBoard();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* caption;
    int kind;
    const char* objectName;
  } cases[] = {
      {Qt::Key_O, Qt::NoModifier, "OPEN", 1, "FormSignal"},
      {Qt::Key_S, Qt::NoModifier, "SHORT", 2, "FormSignal"},
      {Qt::Key_C, Qt::NoModifier, "COMPONENT PIN", 3, "FormSignal"},
      {Qt::Key_N, Qt::NoModifier, "NET NAME", 4, "FormSignal"},
      {Qt::Key_D, Qt::NoModifier, "Search Device", 5, "FormDevice"},
      // Shift and Ctrl make no difference.
      {Qt::Key_N, Qt::ShiftModifier, "NET NAME", 4, "FormSignal"},
      {Qt::Key_S, Qt::ControlModifier, "SHORT", 2, "FormSignal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QString caption, name;
    // The object name tells the shared FormSignal, used by the four signal searches, from the
    // FormDevice used by D.
    EXPECT_EQ(KeyWithDialogs(c.key, {[&](QWidget* w) {
                               caption = w->windowTitle();
                               name = w->objectName();
                               Reject(w);
                             }},
                             c.mods),
              1);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(name, c.objectName);
    EXPECT_EQ(View().SearchKind, c.kind);
    // Cancel changes nothing: the load's lines stay.
    EXPECT_EQ(MemoLines().size(), 2);
    // Enter now repeats this kind.
    QString repeated;
    // KeypadModifier makes this the keypad Enter. It reopens the kind just stored, even though
    // that dialog was cancelled.
    KeyWithDialogs(Qt::Key_Enter, {[&](QWidget* w) {
                     repeated = w->windowTitle();
                     Reject(w);
                   }},
                   Qt::KeypadModifier);
    EXPECT_EQ(repeated, c.caption);
  }
}

TEST_F(R4UiTest, SpaceChangesSide) {
  OpenSmallBoard();
  EXPECT_EQ(Panel(0), "TOP");
  // One Space sets ViewSide to 2 and panel 0 to BOTTOM; a second Space returns it to TOP.
  Key(Qt::Key_Space);
  EXPECT_EQ(View().ViewSide, 2);
  EXPECT_EQ(Panel(0), "BOTTOM");
  Key(Qt::Key_Space);
  EXPECT_EQ(Panel(0), "TOP");
}

TEST_F(R4UiTest, PlusAndMinusOnBothKeyboardsZoomAndHomeResets) {
  // Opening with "10" starts at ZoomLevel 10 and Scale 0.1. Each plus form raises the level by one
  // and each minus form lowers it, down to 10 at the lowest.
  OpenSmallBoard("10");
  const float s0 = View().Scale;
  EXPECT_FLOAT_EQ(s0, 0.1f);
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int level;
  } steps[] = {
      {Qt::Key_Plus, Qt::KeypadModifier, 11}, {Qt::Key_Equal, Qt::NoModifier, 12},
      {Qt::Key_Plus, Qt::ShiftModifier, 13},  {Qt::Key_Minus, Qt::KeypadModifier, 12},
      {Qt::Key_Minus, Qt::NoModifier, 11},    {Qt::Key_Underscore, Qt::ShiftModifier, 10},
      {Qt::Key_Minus, Qt::NoModifier, 10},  // never below the default size
  };
  for (const auto& s : steps) {
    Key(s.key, s.mods);
    EXPECT_EQ(View().ZoomLevel, s.level);
  }
  // Back at level 10 the scale matches the start again, within float rounding.
  EXPECT_NEAR(View().Scale, s0, 1e-6);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_GT(View().Scale, s0);
  // Home restores both the start scale and level 10 from level 12.
  Key(Qt::Key_Home);
  EXPECT_FLOAT_EQ(View().Scale, s0);
  EXPECT_EQ(View().ZoomLevel, 10);
}

TEST_F(R4UiTest, ArrowsClearTheMemoAndPanByAQuarterBoard) {
  OpenSmallBoard("10");
  // XO -/+ trunc(quarter(W) * S), YO likewise with H, truncated toward zero.
  auto moved = [&](int offset, int quarter, int sign) {
    return static_cast<int>(offset + sign * quarter * static_cast<double>(View().Scale));
  };
  ASSERT_FALSE(MemoLines().isEmpty());
  const struct {
    Qt::Key key;
    bool horizontal;
    int sign;
  } steps[] = {{Qt::Key_Left, true, -1}, {Qt::Key_Right, true, 1}, {Qt::Key_Right, true, 1},
               {Qt::Key_Up, false, -1},  {Qt::Key_Down, false, 1}, {Qt::Key_Down, false, 1}};
  for (const auto& s : steps) {
    // The offsets are read again before every key because each step starts from where the last one
    // left off. The axis that does not match the arrow must stay unchanged.
    const int x = View().XOffset, y = View().YOffset;
    Key(s.key);
    EXPECT_TRUE(MemoLines().isEmpty());
    // 250 and 200 are the width and height quarters used for horizontal and vertical steps.
    EXPECT_EQ(View().XOffset, s.horizontal ? moved(x, 250, s.sign) : x);
    EXPECT_EQ(View().YOffset, s.horizontal ? y : moved(y, 200, s.sign));
  }
}

TEST_F(R4UiTest, DeleteClearsAllSelected) {
  OpenSmallBoard();
  // U and L turn both marks on first, so Delete's clearing of them can be seen.
  Key(Qt::Key_U);
  Key(Qt::Key_L);
  Key(Qt::Key_Delete);
  EXPECT_EQ(MemoLines(), QStringList({"Clear all selected."}));
  EXPECT_FALSE(form->ShowAllPartsName1->isChecked());
  EXPECT_FALSE(form->ShowAllNailNumber1->isChecked());
}

TEST_F(R4UiTest, RTurnsAQuarter) {
  OpenSmallBoard();
  // One R gives RotateStep 1 and swaps the board's extents, with the new height negative. Four
  // presses wrap RotateStep back to 0.
  Key(Qt::Key_R);
  EXPECT_EQ(View().RotateStep, 1);
  EXPECT_NEAR(Board().BoardWidth, 800, 1);
  EXPECT_NEAR(Board().BoardHeight, -1000, 1);
  Key(Qt::Key_R);
  Key(Qt::Key_R);
  Key(Qt::Key_R);
  EXPECT_EQ(View().RotateStep, 0);
}

TEST_F(R4UiTest, AEntersPanModeAndEscLeavesIt) {
  OpenSmallBoard();
  // Pan mode shows its text in panel 3 and a cross cursor; Esc must restore the arrow cursor.
  Key(Qt::Key_A);
  EXPECT_TRUE(View().PanMode);
  EXPECT_EQ(Panel(3), "Select view center");
  EXPECT_EQ(form->cursor().shape(), Qt::CrossCursor);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(View().PanMode);
  EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
  // Esc without pan mode does nothing.
  const int x0 = View().XOffset;
  Key(Qt::Key_Escape);
  EXPECT_EQ(View().XOffset, x0);
}

TEST_F(R4UiTest, WArmsTheRubberBand) {
  OpenSmallBoard();
  // Automatic drag stays off until W sets DragZoom and arms it on PaintBox1.
  EXPECT_FALSE(form->PaintBox1->AutomaticDrag());
  Key(Qt::Key_W);
  EXPECT_TRUE(View().DragZoom);
  EXPECT_TRUE(form->PaintBox1->AutomaticDrag());
}

TEST_F(R4UiTest, UAndLToggleTheCheckMarks) {
  OpenSmallBoard();
  Key(Qt::Key_U);
  EXPECT_TRUE(form->ShowAllPartsName1->isChecked());
  // Shift+U toggles just like U, so the mark goes back off.
  Key(Qt::Key_U, Qt::ShiftModifier);
  EXPECT_FALSE(form->ShowAllPartsName1->isChecked());
  Key(Qt::Key_L);
  EXPECT_TRUE(form->ShowAllNailNumber1->isChecked());
  // The menu items do the same.
  form->ShowAllNailNumber1->trigger();
  EXPECT_FALSE(View().ShowAllNailNumbers);
  EXPECT_FALSE(form->ShowAllNailNumber1->isChecked());
  form->ShowAllPartsName1->trigger();
  EXPECT_TRUE(View().ShowAllPartNames);
  EXPECT_TRUE(form->ShowAllPartsName1->isChecked());
}

TEST_F(R4UiTest, OtherKeysDoNothing) {
  OpenSmallBoard();
  // This copy of the view state is compared after all the keys have been pressed.
  const auto before = View();
  for (Qt::Key k : {Qt::Key_B, Qt::Key_F1, Qt::Key_PageDown, Qt::Key_1, Qt::Key_Tab}) {
    // Each key gets its own script; Seen() of 0 means no modal dialog opened.
    ModalScript script({Reject});
    script.Run([&] { Key(k); });
    EXPECT_EQ(script.Seen(), 0);
  }
  EXPECT_EQ(View().XOffset, before.XOffset);
  EXPECT_EQ(View().Scale, before.Scale);
  // The memo still holds the two lines from the load.
  EXPECT_EQ(MemoLines().size(), 2);
}

TEST_F(R4UiTest, MenuItemsRunTheirCommands) {
  OpenSmallBoard();
  // Pan2 starts pan mode the same way A does. Redraw1 then clears the selection, as Delete does.
  form->Pan2->trigger();
  EXPECT_TRUE(View().PanMode);
  EXPECT_EQ(Panel(3), "Select view center");
  form->Redraw1->trigger();
  EXPECT_EQ(MemoLines(), QStringList({"Clear all selected."}));
  const struct {
    QAction* action;
    const char* caption;
    int kind;
  } searches[] = {{form->Open2, "OPEN", 1},
                  {form->Short1, "SHORT", 2},
                  {form->Comp1, "COMPONENT PIN", 3},
                  {form->Net1, "NET NAME", 4},
                  {form->Part1, "Search Device", 5}};
  // Each search action opens one dialog with its caption. The dialog is rejected, yet the kind is
  // still stored.
  for (const auto& s : searches) {
    ModalScript script({Reject});
    script.Run([&] { s.action->trigger(); });
    EXPECT_EQ(script.Titles(), QStringList({s.caption}));
    EXPECT_EQ(View().SearchKind, s.kind);
  }
  // The help and about dialogs are accepted rather than rejected, and their captions are checked.
  ModalScript help({Accept});
  help.Run([&] { form->Content1->trigger(); });
  EXPECT_EQ(help.Titles(), QStringList({"HELP"}));
  ModalScript about({Accept});
  about.Run([&] { form->About1->trigger(); });
  EXPECT_EQ(about.Titles(), QStringList({"About"}));
}
