// Language switching. The core fills the texts and rewrites status panels
// 0 and 1; ApplyLanguage puts the texts on the menus, tool-button hints and
// caption.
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
using canvas::ExportText;
using canvas::ExportTextOf;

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
  core_->SetLanguage(kLanguageEnglish);
  ApplyLanguageToWindow(kLanguageEnglish);
}

void TGraphicForm::ChineseItemClick() {
  core_->SetLanguage(kLanguageChinese);
  ApplyLanguageToWindow(kLanguageChinese);
}

void TGraphicForm::ApplyLanguage(int language) {
  core_->ApplyLanguage(language);
  ApplyLanguageToWindow(language);
}

void TGraphicForm::ApplyLanguageToWindow(int language) {
  const KerrowState& s = *state_;
  if (language == kLanguageEnglish || language == kLanguageChinese) {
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

  if (repair_) repair_->ApplyLanguage();
  if (recorder_) recorder_->ApplyLanguage();
  ApplyCadLanguage();
  ApplyMarkSetLanguage();
  MirrorState();
  update();
}

}  // namespace kerrow::ui
