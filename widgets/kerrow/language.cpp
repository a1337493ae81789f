// Language switching. ApplyLanguage fills the texts and puts them
// on the menus, tool-button hints, caption and status panels 0 and 1.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "canvas/export_texts.h"
#include "graphic_form.h"
#include "image_widget.h"
#include "language_captions.h"
#include "repair_recorder.h"
#include "repair_session.h"

namespace kerrow::ui {

QString CompanyPrefix(int language) {
  return language == kLanguageChinese ? QString::fromUtf8("澄岳 ") : QString("Tavira ");
}

QString OpenCaptionText(int language) {
  return CompanyPrefix(language) + "Kerrow    ";
}

QString RewriteSidePanel(const QString& s, const LanguageTexts& texts) {
  const qsizetype open = s.indexOf(" (");
  const QString suffix = open >= 0 ? s.mid(open) : QString();
  if (s.contains("Bottom") || s.contains(QString::fromUtf8("下視圖")))
    return texts[kTextBottomView] + suffix;
  if (s.contains("Top") || s.contains(QString::fromUtf8("上視圖")))
    return texts[kTextTopView] + suffix;
  return s;
}

QString RewriteModifierPanel(QString s, const LanguageTexts& texts) {
  QString t;
  auto dropThroughComma = [&s] {
    const qsizetype comma = s.indexOf(',');
    s = comma >= 0 ? s.mid(comma + 1) : QString();
  };
  if (s.contains("Mirror") || s.contains(QString::fromUtf8("左右鏡射"))) {
    t += texts[kTextMirror] + ",";
    dropThroughComma();
  }
  if (s.contains("Flip") || s.contains(QString::fromUtf8("上下翻轉"))) {
    t += texts[kTextFlip] + ",";
    dropThroughComma();
  }
  if (s.contains("Rotate") || s.contains(QString::fromUtf8("旋轉"))) {
    const qsizetype space = s.indexOf(' ');
    if (space >= 0) s = s.mid(space);
    const qsizetype comma = s.indexOf(',');
    t += texts[kTextRotate] + (comma >= 0 ? s.left(comma + 1) : s);
    dropThroughComma();
  }
  if (s.contains("Rate") || s.contains(QString::fromUtf8("比率"))) {
    const qsizetype eq = s.indexOf('=');
    if (eq >= 0) s = s.mid(eq);
    t += texts[kTextRate] + s;
  }
  return t;
}

namespace {

// Every caption of the window comes from the language texts: the menus and
// items are made without one and get theirs here, at start and on each switch.
struct MenuText {
  QMenu* TGraphicForm::*Menu;
  int Slot;
};
struct ItemText {
  QAction* TGraphicForm::*Item;
  int Slot;
};
// A tool button's hint: its command's text and the key that runs it.
struct ButtonHint {
  QToolButton* TGraphicForm::*Button;
  int Slot;
  const char* Key;
};

using F = TGraphicForm;
using platform::ExportText;
using platform::ExportTextOf;

const MenuText kMenuTexts[] = {
    {&F::FileMenuItem, kTextFile},   {&F::ViewMenuItem, kTextView},
    {&F::FindMenuItem, kTextFind},   {&F::MotionMenuItem, kTextMotion},
    {&F::SetupMenuItem, kTextSetup}, {&F::LanguageMenuItem, kTextLanguage},
};

const ItemText kItemTexts[] = {
    {&F::OpenItem, kTextOpen},
    {&F::SavetobeInitialStateItem, kTextSaveToBeInitialState},
    {&F::ExitItem, kTextExit},
    {&F::ShowPinMapItem, kTextShowPinMap},
    {&F::ShowNailMapItem, kTextShowNailMap},
    {&F::ShowPinNailMapItem, kTextShowPinNailMap},
    {&F::ShowHidePartNameItem, kTextShowHidePartName},
    {&F::ShowHideNailNumberItem, kTextShowHideNailNumber},
    {&F::ClearSelectItem, kTextClearSelect},
    {&F::FindNailByNailNumberItem, kTextFindNailByNailNumber},
    {&F::FindNailByNetNameItem, kTextFindNailByNetName},
    {&F::FindComponentPartItem, kTextFindComponentPart},
    {&F::FindComponentPinItem, kTextFindComponentPin},
    {&F::FindNetByNetNameItem, kTextFindNetByNetName},
    {&F::FindNetByNailNumberItem, kTextFindNetByNailNumber},
    {&F::MirrorItem, kTextMirror},
    {&F::RotateRightItem, kTextRotateRight},
    {&F::RotateLeftItem, kTextRotateLeft},
    {&F::FlipItem, kTextFlip},
    {&F::TopItem, kTextTop},
    {&F::BottomItem, kTextBottom},
    {&F::FitItem, kTextFit},
    {&F::ZoomInItem, kTextZoomIn},
    {&F::ZoomOutItem, kTextZoomOut},
    {&F::MoveUpItem, kTextMoveUp},
    {&F::MoveDownItem, kTextMoveDown},
    {&F::MoveLeftItem, kTextMoveLeft},
    {&F::MoveRightItem, kTextMoveRight},
    {&F::ClearInformationItem, kTextClearInformation},
    {&F::SetColorItem, kTextSetColor},
    {&F::ChineseItem, kTextChinese},
    {&F::EnglishItem, kTextEnglish},
};

const ButtonHint kButtonHints[] = {
    {&F::OpenTB, kTextOpen, "(Alt+O)"},
    {&F::ExitTB, kTextExit, "(Esc)"},
    {&F::MirrorTB, kTextMirror, "(M)"},
    {&F::RotateRightTB, kTextRotateRight, "(R)"},
    {&F::RotateTB, kTextRotateLeft, "(L)"},
    {&F::FlipTB, kTextFlip, "(F)"},
    {&F::TopTB, kTextTop, "(T)"},
    {&F::BottomTB, kTextBottom, "(B)"},
    {&F::FitTB, kTextFit, "(Home)"},
    {&F::IncreaseTB, kTextZoomIn, "(+)"},
    {&F::DecreaseTB, kTextZoomOut, "(-)"},
    {&F::MoveUpTB, kTextMoveUp, "(Up)"},
    {&F::MoveDownTB, kTextMoveDown, "(Down)"},
    {&F::MoveLeftTB, kTextMoveLeft, "(Left)"},
    {&F::MoveRightTB, kTextMoveRight, "(Right)"},
};

}  // namespace

void TGraphicForm::EnglishItemClick() {
  state_->Checks.EnglishItem = true;
  state_->Checks.ChineseItem = false;
  ApplyLanguage(kLanguageEnglish);
}

void TGraphicForm::ChineseItemClick() {
  state_->Checks.ChineseItem = true;
  state_->Checks.EnglishItem = false;
  ApplyLanguage(kLanguageChinese);
}

void TGraphicForm::ApplyLanguage(int language) {
  KerrowState& s = *state_;
  if (language == kLanguageEnglish || language == kLanguageChinese) {
    SetLanguageTexts(s.Texts, language);
    QString caption = windowTitle();
    const QString en = CompanyPrefix(kLanguageEnglish);
    const QString zh = CompanyPrefix(kLanguageChinese);
    if (caption.startsWith(en))
      caption = CompanyPrefix(language) + caption.mid(en.size());
    else if (caption.startsWith(zh))
      caption = CompanyPrefix(language) + caption.mid(zh.size());
    else
      caption = CompanyPrefix(language) + caption;
    setWindowTitle(caption);
  }
  const LanguageTexts& t = s.Texts;

  for (const MenuText& m : kMenuTexts) (this->*m.Menu)->setTitle(t[m.Slot]);
  for (const ItemText& i : kItemTexts) (this->*i.Item)->setText(t[i.Slot]);
  for (const ButtonHint& b : kButtonHints) (this->*b.Button)->setToolTip(t[b.Slot] + b.Key);
  const int shown = t.CurrentLanguage;
  ExportPictureItem->setText(ExportTextOf(shown, ExportText::ExportPicture));
  PrintItem->setText(ExportTextOf(shown, ExportText::Print));
  PaperColorsItem->setText(ExportTextOf(shown, ExportText::PaperColors));
  CaptionOnPngItem->setText(ExportTextOf(shown, ExportText::CaptionOnPng));

  s.StatusPanels[0] = RewriteSidePanel(s.StatusPanels[0], t);
  s.StatusPanels[1] = RewriteModifierPanel(s.StatusPanels[1], t);
  if (repair_) repair_->ApplyLanguage();
  if (recorder_) recorder_->ApplyLanguage();
  ApplyCadLanguage();
  ApplyMarkSetLanguage();
  MirrorState();
  update();
}

}  // namespace kerrow::ui
